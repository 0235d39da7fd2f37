// GoogleTest entry point for every test executable: tests run inside a Qt application so that
// timers, signals and coroutines have an event loop. Listing tests needs no application and so
// no display.
#ifndef BRIMVALE_TEST_GUI
#define BRIMVALE_TEST_GUI 0
#endif

#if BRIMVALE_TEST_GUI
#include "testing/window_manager_release.h"
#endif

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>

int main(int argc, char** argv) {
    // Into a pipe stdout is kept in blocks: a test stopped at its time limit would show nothing of
    // how far it got.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) {
        return RUN_ALL_TESTS();
    }
    // Each test program keeps its settings in a folder of its own unless its environment names
    // one: programs run side by side, and one that changes a setting (the app's language among
    // them) must not change what another reads as it starts, nor the settings of whoever runs the
    // tests. Child programs inherit the folder; a test with a home of its own still sets one.
    std::optional<QTemporaryDir> settings;
    if (qEnvironmentVariableIsEmpty("BRIMVALE_HOME") && qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME")) {
        settings.emplace();
        if (settings->isValid()) {
            qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings->path()));
        }
    }
    // On the heap: a test of the application's end deletes it itself (and then exits).
#if BRIMVALE_TEST_GUI
    auto app = std::make_unique<QApplication>(argc, argv);
    brimvale::testing::WindowManagerRelease release;
    app->installEventFilter(&release);
#else
    auto app = std::make_unique<QCoreApplication>(argc, argv);
#endif
    return RUN_ALL_TESTS();
}
