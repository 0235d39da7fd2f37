// Under icewm on a 1280 × 800 screen (the test process's own desktop), whose panel takes the foot
// of the screen from the work area.
#include "foundation/controls/work_area_fit.h"

#include "testing/support/wait_until.h"

#include <QDialog>
#include <QMargins>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <optional>

namespace brimvale {
namespace {

using testing::waitUntil;

std::string describe(const QRect& rect) {
    return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " + std::to_string(rect.width()) +
           "x" + std::to_string(rect.height());
}

// The window manager's frame as the X server has it: the window's place grown by the extents the
// window manager gives it. Qt learns a frame's margins when the window is reparented and may keep
// none if the frame is sized only afterwards, so its own idea of the frame does not tell whether
// the title bar is on the screen.
std::optional<QRect> frameOnScreen(const QWidget& window) {
    const auto run = [&](const QString& program, const QStringList& arguments) -> std::optional<QString> {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(5000) || process.exitCode() != 0) {
            return std::nullopt;
        }
        return QString::fromUtf8(process.readAllStandardOutput());
    };
    const QString id = QString::number(window.winId());
    const std::optional<QString> info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    const std::optional<QString> extents =
        run(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")});
    if (!info || !extents) {
        return std::nullopt;
    }
    const auto field = [&](const char* name) {
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("%1:\\s+(-?\\d+)").arg(QLatin1String(name))).match(*info);
        return match.hasMatch() ? std::optional<int>(match.captured(1).toInt()) : std::nullopt;
    };
    const auto x = field("Absolute upper-left X");
    const auto y = field("Absolute upper-left Y");
    const auto width = field("Width");
    const auto height = field("Height");
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    const QRegularExpressionMatch margins =
        QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(*extents);
    if (!x || !y || !width || !height || !margins.hasMatch()) {
        return std::nullopt;
    }
    return QRect(*x, *y, *width, *height)
        .marginsAdded(QMargins(margins.captured(1).toInt(), margins.captured(3).toInt(),
                               margins.captured(2).toInt(), margins.captured(4).toInt()));
}

// A dialog larger than the work area, or placed beside it, is shown whole within it, frame and
// title bar included; one that fits where it is asked to be stays there.
TEST(WorkAreaFit, EveryDialogIsShownWholeWithinTheWorkArea) {
    const WorkAreaFit fitting;
    struct Case {
        const char* why;
        QRect asked;
        bool staysAsAsked;
    };
    const Case cases[] = {
        {"taller and wider than the screen", QRect(0, 0, 1600, 1200), false},
        {"above the top edge", QRect(200, -60, 600, 400), false},
        {"past the bottom right corner", QRect(1000, 600, 600, 400), false},
        {"already inside", QRect(300, 200, 500, 300), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        QDialog dialog;
        dialog.setWindowTitle(QStringLiteral("Sheet"));
        auto* layout = new QVBoxLayout(&dialog);
        layout->addStretch();
        dialog.setGeometry(c.asked);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        const QRect area = dialog.screen()->availableGeometry();
        std::optional<QRect> frame;
        EXPECT_TRUE(waitUntil([&] {
            frame = frameOnScreen(dialog);
            return frame && frame->height() > dialog.height() && area.contains(*frame);
        })) << "frame "
            << (frame ? describe(*frame) : std::string("unknown")) << " in " << describe(area);
        if (c.staysAsAsked) {
            EXPECT_EQ(dialog.size(), c.asked.size());
        }
    }
}

}  // namespace
}  // namespace brimvale
