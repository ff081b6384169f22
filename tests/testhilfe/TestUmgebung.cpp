/*
 * Gives each test a fresh temporary folder holding its own settings store and installs the
 * scripted dialog service; after the test it reports every unscripted dialog and restores the
 * previous state.
 */
#include "testhilfe/TestUmgebung.h"
#include "plattform/registry/Registry.h"

#include <QDir>

namespace testhilfe {

void TestMitDialogen::SetUp()
{
    ASSERT_TRUE(tmp_.isValid());
    registry::setzeOrdner(tmp_.path() + QStringLiteral("/config"));
    vorher_ = dialoge::setzeDienst(&dialoge_);
}

void TestMitDialogen::TearDown()
{
    for (const auto& a : dialoge_.unerwartet())
        ADD_FAILURE() << "Unerwarteter Dialog: \"" << a.text.toStdString() << "\" (Titel \"" << a.titel.toStdString() << "\")";
    dialoge::setzeDienst(vorher_);
    // Points the settings store back to the run folder, since this test's temporary folder goes
    // away with the fixture.
    registry::setzeOrdner(laufOrdner() + QStringLiteral("/config"));
}

} // namespace testhilfe
