/*
 * Checks that a message logged through lcCore reaches Qt's message handler with the right category
 * and text. The handler is a plain function and cannot capture, so it writes through a global
 * pointer.
 */
#include "core/logging.h"

#include <QString>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

struct Captured {
    QString category;
    QString message;
};

// Must point at a live object whenever capture is installed, since capture does not check it.
Captured* captured = nullptr;

void capture(QtMsgType, const QMessageLogContext& context, const QString& message) {
    captured->category = QString::fromUtf8(context.category);
    captured->message = message;
}

TEST(Logging, CoreMessagesCarryTheirCategory) {
    Captured seen;
    captured = &seen;
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    qCWarning(lcCore) << "settings not saved";
    // Restored before the pointer is cleared, so no later message reaches capture with a null
    // target.
    qInstallMessageHandler(previous);
    captured = nullptr;
    EXPECT_EQ(seen.category, QStringLiteral("brimvale.Core"));
    EXPECT_EQ(seen.message, QStringLiteral("settings not saved"));
}

}  // namespace
}  // namespace brimvale
