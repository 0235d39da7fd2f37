// GoogleTest entry point for every test executable: tests run inside a Qt application so that
// timers, signals and coroutines have an event loop. Listing tests needs no application and so
// no display.
#include <QApplication>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

#ifndef BRIMVALE_TEST_GUI
#define BRIMVALE_TEST_GUI 0
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) {
        return RUN_ALL_TESTS();
    }
    std::unique_ptr<QCoreApplication> app;
    if (BRIMVALE_TEST_GUI) {
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    return RUN_ALL_TESTS();
}
