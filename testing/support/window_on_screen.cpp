#include "testing/support/window_on_screen.h"

#include <QMargins>
#include <QProcess>
#include <QRegularExpression>
#include <QWidget>

#include <cstdlib>
#include <string>

namespace brimvale::testing {
namespace {

std::optional<QString> output(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(5000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

std::optional<int> field(const QString& text, const char* name) {
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("%1:\\s+(-?\\d+)").arg(QLatin1String(name))).match(text);
    return match.hasMatch() ? std::optional<int>(match.captured(1).toInt()) : std::nullopt;
}

}  // namespace

bool WindowOnScreen::centredOver(const WindowOnScreen& other, int slack) const {
    const QPoint offset = frame.center() - other.frame.center();
    return std::abs(offset.x()) <= slack && std::abs(offset.y()) <= slack;
}

QString WindowOnScreen::describe() const {
    return QStringLiteral("0x%1 contents %2,%3 %4x%5, frame %6,%7 %8x%9, transient for 0x%10")
        .arg(id, 0, 16)
        .arg(contents.x())
        .arg(contents.y())
        .arg(contents.width())
        .arg(contents.height())
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height())
        .arg(transientFor, 0, 16);
}

std::optional<WindowOnScreen> windowOnScreen(const QWidget& window) {
    WindowOnScreen shown;
    shown.id = window.winId();
    const QString id = QString::number(shown.id);
    const std::optional<QString> info = output(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    const std::optional<QString> properties =
        output(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS"),
                                         QStringLiteral("WM_TRANSIENT_FOR")});
    if (!info || !properties || !info->contains(QStringLiteral("IsViewable"))) {
        return std::nullopt;
    }
    const auto x = field(*info, "Absolute upper-left X");
    const auto y = field(*info, "Absolute upper-left Y");
    const auto width = field(*info, "Width");
    const auto height = field(*info, "Height");
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    const QRegularExpressionMatch extents =
        QRegularExpression(
            QStringLiteral("_NET_FRAME_EXTENTS\\(CARDINAL\\) = (\\d+), (\\d+), (\\d+), (\\d+)"))
            .match(*properties);
    if (!x || !y || !width || !height || !extents.hasMatch()) {
        return std::nullopt;
    }
    shown.contents = QRect(*x, *y, *width, *height);
    shown.frame =
        shown.contents.marginsAdded(QMargins(extents.captured(1).toInt(), extents.captured(3).toInt(),
                                             extents.captured(2).toInt(), extents.captured(4).toInt()));
    const QRegularExpressionMatch transient =
        QRegularExpression(QStringLiteral("WM_TRANSIENT_FOR\\(WINDOW\\): window id # 0x([0-9a-fA-F]+)"))
            .match(*properties);
    if (transient.hasMatch()) {
        shown.transientFor = transient.captured(1).toULong(nullptr, 16);
    }
    return shown;
}

std::string describeRect(const QRect& rect) {
    return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " + std::to_string(rect.width()) +
           "x" + std::to_string(rect.height());
}

}  // namespace brimvale::testing
