/*
 * Implements the frame's client-context environment by passing each call on to frame functions,
 * the program-wide year constants or the registered main frame. The main frame is held in a
 * file-local pointer set through setzeRahmen. The status panel, help line and hourglass calls do
 * nothing while that pointer is null, so they can be made before a frame is registered.
 */
#include "frame/Umgebung.h"
#include "konstanten/JahresKonstanten.h"
#include "frame/Listendefinition.h"
#include "frame/Passwort.h"
#include "frame/Programm.h"
#include "frame/Rahmen.h"

namespace frame {

namespace {
// Starts null and changes only through setzeRahmen, so rahmen() returns null until a frame has
// been registered.
Rahmen* g_rahmen = nullptr;
}

Rahmen* rahmen() { return g_rahmen; }
void setzeRahmen(Rahmen* r) { g_rahmen = r; }

RahmenUmgebung& rahmenUmgebung()
{
    // A function-local static: one instance for the whole program, built on the first call and
    // returned by reference every time after.
    static RahmenUmgebung u;
    return u;
}

bool RahmenUmgebung::BereichsPasswort(data::Mandant& m, int bereich) { return frame::BereichsPasswort(m, bereich); }

void RahmenUmgebung::JahresParameterSetzen(data::Mandant& m, bool mitWaehrung)
{
    // The program-wide constants take the client's currency too (their DM amounts become euro for a
    // converted client before 2002); the client row and its values follow.
    konstanten::JahresParameterSetzen(m.AbrJahr, m.AbrMonat, m.MandantBundesland, m.InsolvenzgeldUmlageBefreit, mitWaehrung);
    // Without mitWaehrung only the constants are set, and the client's own currency stays as it
    // was.
    if (mitWaehrung)
        m.WaehrungSetzen(m.AbrJahr, m.AbrMonat);
}

void RahmenUmgebung::StatusPanel(int panel, const QString& text, const QString& tooltip)
{
    // Each frame call below is guarded the same way, so a missing frame just drops the text
    // instead of failing.
    if (g_rahmen)
        g_rahmen->statusPanel(panel, text, tooltip);
}

void RahmenUmgebung::Hilfe(const QString& text)
{
    if (g_rahmen)
        g_rahmen->hilfe(text);
}

void RahmenUmgebung::Sanduhr(bool an)
{
    if (g_rahmen)
        g_rahmen->sanduhr(an);
}

void RahmenUmgebung::ListenZustand(data::Mandant& m, bool laden) { frame::ListenZustand(m, laden); }

QString RahmenUmgebung::AnwendungsTitel() const { return ProgrammTitel; }
QString RahmenUmgebung::ProduktName() const { return frame::ProduktName; }
int RahmenUmgebung::VersionHaupt() const { return frame::VersionHaupt; }
int RahmenUmgebung::VersionNeben() const { return frame::VersionNeben; }
int RahmenUmgebung::VersionRevision() const { return frame::VersionRevision; }

} // namespace frame
