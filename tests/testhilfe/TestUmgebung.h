#pragma once
// Test support: every test runs in a temporary folder with its own settings store and the scripted
// dialog service. A dialog the test did not script fails the test.
#include "plattform/dialoge/SkriptDialoge.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace testhilfe {

// The folder the whole test program runs in (removed at the end).
QString laufOrdner();

class TestMitDialogen : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A fresh temporary folder for this test.
    QString ordner() const { return tmp_.path(); }
    dialoge::SkriptDialoge dialoge_;

private:
    QTemporaryDir tmp_;
    dialoge::DialogDienst* vorher_ = nullptr;
};

} // namespace testhilfe
