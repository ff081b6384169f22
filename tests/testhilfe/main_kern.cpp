/*
 * Runs every test in one run folder whose environment is prepared before QCoreApplication exists,
 * so Qt sees it from the start.
 */
#include <QCoreApplication>
#include <gtest/gtest.h>

namespace testhilfe { void laufVorbereiten(); void laufBeenden(); }

int main(int argc, char** argv)
{
    testhilfe::laufVorbereiten();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    testhilfe::laufBeenden();
    return rc;
}
