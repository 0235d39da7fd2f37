#include "app/shell/main_window.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(MainWindow, IsTitledAfterTheProduct) {
    MainWindow window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Brimvale"));
}

}  // namespace
}  // namespace brimvale
