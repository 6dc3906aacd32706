// Test entry point: one QApplication for every test of the binary, so widget
// tests and Qt timers work. The default locale is Brazilian, as the gadget's
// number and date formats are pinned to it in the tests.
#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Test discovery runs the binary without the test's environment: with no
    // display at all, fall back to the offscreen platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A local database opens with the embedded engine in the tests (and in the
    // programs they start), whether or not a Firebird server runs on this
    // machine; the tests of the way through the server set it themselves.
    if (!qEnvironmentVariableIsSet("RANK_FB_SERVIDOR_LOCAL")) qputenv("RANK_FB_SERVIDOR_LOCAL", "");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    return RUN_ALL_TESTS();
}
