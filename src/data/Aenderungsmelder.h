#pragma once
// The change notifier of the open client: whoever stored, renumbered or deleted a record says so
// here once the change is committed ("table, key changed"); open windows and lists that show that
// table read it again instead of being refreshed by hand. A window opened from another one is thus
// current without being reopened.
#include <QObject>
#include <QString>
#include <QVariant>

namespace data {

class Aenderungsmelder : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // After the commit: table `tabelle` changed at key `schluessel` (Null: several or unknown rows).
    // `quelle` is the window that made the change; it may skip its own notice.
    void melden(const QString& tabelle, const QVariant& schluessel = QVariant(), const QObject* quelle = nullptr);

signals:
    void geaendert(const QString& tabelle, const QVariant& schluessel, const QObject* quelle);
};

} // namespace data
