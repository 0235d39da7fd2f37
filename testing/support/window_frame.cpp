/*
 * Asks two X command-line tools about one window and turns their text into rectangles. Both tools
 * must succeed, but when the second reports no frame extents the frame equals the contents and the
 * call still gives a result.
 */
#include "testing/support/window_frame.h"

#include <QMargins>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <string>

namespace brimvale::testing {
namespace {

std::optional<QString> run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // A tool that cannot start, runs past five seconds, crashes or exits non-zero gives none,
    // which stays distinct from empty output.
    if (!process.waitForFinished(5000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

std::optional<WindowOnScreen> windowOnScreen(const QWidget& window) {
    const QString id = QString::number(window.winId());
    const std::optional<QString> info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    const std::optional<QString> extents =
        run(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")});
    if (!info || !extents || !info->contains(QLatin1String("IsViewable"))) {
        return std::nullopt;
    }
    // The search is case-sensitive, so "Width" does not pick up xwininfo's "Border width" line.
    const auto field = [&](const char* name) {
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("%1:\\s+(-?\\d+)").arg(QLatin1String(name))).match(*info);
        return match.hasMatch() ? std::optional<int>(match.captured(1).toInt()) : std::nullopt;
    };
    const auto x = field("Absolute upper-left X");
    const auto y = field("Absolute upper-left Y");
    const auto width = field("Width");
    const auto height = field("Height");
    if (!x || !y || !width || !height) {
        return std::nullopt;
    }
    const QRect contents(*x, *y, *width, *height);
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"; absent without a window manager.
    const QRegularExpressionMatch margins =
        QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(*extents);
    if (!margins.hasMatch()) {
        return WindowOnScreen{contents, contents};
    }
    // xprop orders the extents left, right, top, bottom while QMargins takes left, top, right,
    // bottom, hence captures 1, 3, 2, 4. Extents 2, 2, 30, 2 around contents 100,130 400x300 give
    // a frame 98,100 404x332.
    return WindowOnScreen{
        contents.marginsAdded(QMargins(margins.captured(1).toInt(), margins.captured(3).toInt(),
                                       margins.captured(2).toInt(), margins.captured(4).toInt())),
        contents};
}

std::string describeRect(const QRect& rect) {
    return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " + std::to_string(rect.width()) +
           "x" + std::to_string(rect.height());
}

}  // namespace brimvale::testing
