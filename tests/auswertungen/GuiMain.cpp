// Reports are painted with fonts, which need the GUI application object; this folder's program
// therefore starts one (on the offscreen platform) instead of the plain core application.
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace testhilfe { void laufVorbereiten(); void laufBeenden(); }

int main(int argc, char** argv)
{
    testhilfe::laufVorbereiten();
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    testhilfe::laufBeenden();
    return rc;
}
