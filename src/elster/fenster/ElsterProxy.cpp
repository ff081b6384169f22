/*
 * Lets the user edit the proxy server, port, user and password used for sending. The constructor
 * builds four line edits in a form, fills them from ElsterProxyLesen and warns when the stored
 * password could not be read back. speichern writes the values with ElsterProxySpeichern, reads
 * them back and closes with accept only if all four match. Abbruch closes with reject and writes
 * nothing.
 */
#include "elster/fenster/ElsterProxy.h"
#include "elster/ElsterEinstellungen.h"
#include "elster/Geheimnisse.h"
#include "plattform/dialoge/Dialoge.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace elster::fenster {

mElsterProxy::mElsterProxy(QWidget* eltern)
    : Fensterbasis(eltern, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(u"mElsterProxy"_s);
    setWindowTitle(u"Proxy-Einstellungen"_s);
    setzePlatzSpeichern(false);
    setModal(true);

    hinweis_ = new QLabel(u"Falls Proxy-Angaben benötigt werden, können Sie diese hier eingeben. Die Einstellungen werden "
                          u"für den Sendevorgang verwendet."_s,
                          this);
    hinweis_->setWordWrap(true);
    // The three arrays run parallel to felder_, so index 3 must stay the password field masked
    // below; the accessors in the header also rely on these fixed indexes.
    const QString namen[4] = {u"Server"_s, u"Port"_s, u"User"_s, u"Pwd"_s};
    const QString beschriftung[4] = {u"Server:"_s, u"Port:"_s, u"Benutzer:"_s, u"Passwort:"_s};
    const QString tipps[4] = {u"Name oder IP-Adresse eines Proxys"_s, u"Nummer des anzusprechenden Ports"_s,
                              u"Benutzername für die Proxyauthentifizierung"_s, u"Passwort für die Proxyauthentifizierung"_s};
    auto* form = new QFormLayout;
    for (int i = 0; i < 4; ++i) {
        felder_[i] = new QLineEdit(this);
        felder_[i]->setObjectName(namen[i]);
        felder_[i]->setToolTip(tipps[i]);
        felder_[i]->setProperty("Tag", tipps[i]);
        form->addRow(beschriftung[i], felder_[i]);
    }
    felder_[3]->setEchoMode(QLineEdit::Password);

    speichern_ = new QPushButton(u"Speichern"_s, this);
    speichern_->setObjectName(u"Speichern"_s);
    abbruch_ = new QPushButton(u"Abbruch"_s, this);
    abbruch_->setObjectName(u"Abbruch"_s);
    connect(speichern_, &QPushButton::clicked, this, &mElsterProxy::speichern);
    connect(abbruch_, &QPushButton::clicked, this, &QDialog::reject);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(speichern_);
    knoepfe->addWidget(abbruch_);
    auto* l = new QVBoxLayout(this);
    l->addWidget(hinweis_);
    l->addLayout(form);
    l->addLayout(knoepfe);
    resize(420, 220);

    QString s, p, u, pwd;
    // pwdOk starts true, so the warning appears only when ElsterProxyLesen reports failure through
    // it.
    bool pwdOk = true;
    ElsterProxyLesen(s, p, u, pwd, &pwdOk);
    felder_[0]->setText(s);
    felder_[1]->setText(p);
    felder_[2]->setText(u);
    felder_[3]->setText(pwd);
    // The fields are filled before this check, so the other three values still show even when the
    // password could not be decrypted.
    if (!pwdOk)
        dialoge::MsgBox(u"Das gespeicherte Proxy-Passwort kann auf diesem Rechner nicht entschlüsselt werden."_s + u"\r"_s
                            + u"Bitte geben Sie es neu ein."_s,
                        dialoge::vbAusruf, windowTitle());
}

void mElsterProxy::speichern()
{
    const QString s = felder_[0]->text(), p = felder_[1]->text(), u = felder_[2]->text(), pwd = felder_[3]->text();
    bool ok = ElsterProxySpeichern(s, p, u, pwd);
    if (ok) {
        // Read back: a settings file that cannot be written must not pass for saved.
        QString s2, p2, u2, pwd2;
        // pwdOk starts false here, so a read that does not confirm the password counts as a failed
        // save.
        bool pwdOk = false;
        ElsterProxyLesen(s2, p2, u2, pwd2, &pwdOk);
        // All four values must match exactly; for example, port "8080" entered but "" read back
        // makes the save fail.
        ok = pwdOk && s2 == s && p2 == p && u2 == u && pwd2 == pwd;
    }
    if (!ok) {
        // The dialog stays open with the entered values, so the user can try again or cancel.
        dialoge::MsgBox(EinstellungNichtGespeichertText(u"ElsterLohnProxy"_s), dialoge::vbAusruf, windowTitle());
        return;
    }
    accept();
}

} // namespace elster::fenster
