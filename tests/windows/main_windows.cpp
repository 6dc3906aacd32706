// Entry point of the test programs built for Windows: one QApplication for
// every test of the program, on the platform Wine gives (the Windows one, on
// the X display the test command started), the Brazilian locale as default.
#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    return RUN_ALL_TESTS();
}
