#pragma once

#include <QPoint>
#include <chrono>
#include <optional>

#include <gtest/gtest.h>

class QWidget;

namespace brimvale::testing {

// Moves the X server's pointer to `at` in `widget` (its middle when not given), as a mouse
// would, and runs the event loop until the server reports the pointer there, in the widget's
// own window, and Qt has told the widget under it that the pointer came in. The move is made
// relative to the window the X server has, not to where Qt last heard the window was, and the
// wait is for the enter itself: two moves Qt reads at once reach it as the last alone, so a
// move that is to enter a widget from elsewhere must wait for the one before. Fails, saying
// where the pointer is and what Qt has under it, when that is not reached within `timeout`.
::testing::AssertionResult movePointerOnto(QWidget& widget, std::optional<QPoint> at = std::nullopt,
                                           std::chrono::milliseconds timeout = std::chrono::seconds(20));

}  // namespace brimvale::testing
