/*
 * Drives and observes programs from outside their process with command-line tools: an
 * accessibility tree reader, xdotool for windows, mouse and keys, and ffmpeg for pictures of the
 * screen. Every tool goes through run(), which gives it the environment passed to the constructor,
 * so the DISPLAY in it decides which screen is used. Nothing but that environment is kept, so each
 * query asks the tools afresh. Failures show in the return value and add no test failure.
 */
#include "testing/support/outside_driver.h"

#include "testing/support/wait_until.h"

#include <QHash>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>

namespace brimvale::testing {
namespace {

// `text` as a POSIX extended expression matching only itself, as xdotool's search reads it.
QString extendedRegexEscaped(const QString& text) {
    QString escaped;
    for (const QChar c : text) {
        // The backslash is in the set too, so one in the text is also taken literally. "Save (1)?"
        // becomes "Save \(1\)\?".
        if (QStringLiteral(".[]()*+?{}|^$\\").contains(c)) {
            escaped += QLatin1Char('\\');
        }
        escaped += c;
    }
    return escaped;
}

}  // namespace

OutsideDriver::OutsideDriver(QProcessEnvironment environment) : environment_(std::move(environment)) {}

bool OutsideDriver::run(const QString& program, const QStringList& arguments, QByteArray* output) const {
    QProcess process;
    process.setProcessEnvironment(environment_);
    // When the output is to be parsed, the tool's errors are kept out of it; otherwise both
    // channels pass through to the test's own.
    process.setProcessChannelMode(output ? QProcess::SeparateChannels : QProcess::ForwardedChannels);
    process.start(program, arguments);
    // The event loop keeps turning: the program driven may be this process's peer.
    if (!process.waitForStarted(30'000) ||
        !waitUntil([&] { return process.state() == QProcess::NotRunning; }, std::chrono::seconds(60))) {
        // Reached when the tool did not start within 30 seconds or was still running after a
        // further 60.
        process.kill();
        process.waitForFinished(10'000);
        return false;
    }
    if (output) {
        *output = process.readAllStandardOutput();
    }
    // The exit code means something only after a normal exit. The output has been filled in by now
    // even when the result is false.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QList<OutsideElement> OutsideDriver::tree(qint64 pid) const {
    QByteArray said;
    if (!run(QStringLiteral(BRIMVALE_ATSPI_TREE), {QString::number(pid)}, &said)) {
        return {};
    }
    QList<OutsideElement> elements;
    for (const QByteArray& line : said.split('\n')) {
        // role|name|x,y,width,height|visible|focused|multi-line; a name may hold '|'.
        const QList<QByteArray> fields = line.split('|');
        // Six fields are the least a full line has; this also drops the empty piece after the
        // final newline.
        if (fields.size() < 6) {
            continue;
        }
        const qsizetype last = fields.size();
        OutsideElement element;
        element.role = QString::fromUtf8(fields[0]);
        // The last four fields are counted from the end, and what lies between them and the role
        // is the name. For "button|A|B|1,2,30,40|1|0|0" there are 7 fields, so mid(1, 2) gives
        // "A|B" and the frame is field 3.
        element.name = QString::fromUtf8(fields.mid(1, last - 5).join('|'));
        const QList<QByteArray> frame = fields[last - 4].split(',');
        if (frame.size() == 4) {
            element.frame = QRect(frame[0].toInt(), frame[1].toInt(), frame[2].toInt(), frame[3].toInt());
        }
        element.visible = fields[last - 3] == "1";
        element.focused = fields[last - 2] == "1";
        elements.append(element);
    }
    return elements;
}

std::optional<OutsideElement> OutsideDriver::find(
    qint64 pid, const std::function<bool(const OutsideElement&)>& matches) const {
    for (const OutsideElement& element : tree(pid)) {
        // Hidden elements and those without an area are passed over before the caller's test, so
        // the result, the first match in the tree's order, has a place on the screen to aim at.
        if (element.visible && !element.frame.isEmpty() && matches(element)) {
            return element;
        }
    }
    return std::nullopt;
}

std::optional<OutsideElement> OutsideDriver::find(qint64 pid, const QString& role,
                                                  const QString& name) const {
    return find(pid,
                [&](const OutsideElement& element) { return element.role == role && element.name == name; });
}

std::optional<QRect> OutsideDriver::windowTitled(const QString& title) const {
    QByteArray said;
    // The anchors and the escaping make the whole title match: without them "Save" would also find
    // "Save As". The geometry command is chained to the search and works on the window it found.
    if (!run(QStringLiteral("xdotool"),
             {QStringLiteral("search"), QStringLiteral("--limit"), QStringLiteral("1"),
              QStringLiteral("--name"), QLatin1Char('^') + extendedRegexEscaped(title) + QLatin1Char('$'),
              QStringLiteral("getwindowgeometry"), QStringLiteral("--shell")},
             &said)) {
        return std::nullopt;
    }
    // "WINDOW=…\nX=…\nY=…\nWIDTH=…\nHEIGHT=…\nSCREEN=…"
    QHash<QByteArray, int> values;
    for (const QByteArray& line : said.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        // Skips lines with no name before an equals sign, among them the empty piece after the
        // last newline.
        if (equals > 0) {
            values.insert(line.left(equals), line.mid(equals + 1).toInt());
        }
    }
    if (!values.contains("X") || !values.contains("WIDTH")) {
        return std::nullopt;
    }
    return QRect(values.value("X"), values.value("Y"), values.value("WIDTH"), values.value("HEIGHT"));
}

// The offset to add to a position from the tree to reach its place on the screen. If xdotool puts
// the window at 100,80 and the tree has it at 0,0, the result is 100,80. A title that is not found
// gives 0,0, the same as a window with no offset.
QPoint OutsideDriver::misplacement(const OutsideElement& window, const QString& title) const {
    const std::optional<QRect> placed = windowTitled(title);
    return placed ? placed->topLeft() - window.frame.topLeft() : QPoint();
}

bool OutsideDriver::click(QPoint onScreen) const {
    // With --sync xdotool waits for the pointer to have moved before it clicks, so the click does
    // not land at the old place.
    return run(QStringLiteral("xdotool"),
               {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(onScreen.x()),
                QString::number(onScreen.y()), QStringLiteral("click"), QStringLiteral("1")});
}

bool OutsideDriver::type(const QString& text) const {
    return run(QStringLiteral("xdotool"),
               {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
}

// Each name is one stroke or a chord such as "ctrl+a"; they are pressed in the order given, with a
// 40 ms delay.
bool OutsideDriver::keys(const QStringList& names) const {
    return run(QStringLiteral("xdotool"),
               QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")} + names);
}

QImage OutsideDriver::grab(QSize size) const {
    QTemporaryDir folder;
    const QString file = folder.path() + QStringLiteral("/screen.png");
    const bool grabbed = run(QStringLiteral("ffmpeg"),
                             {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                              QStringLiteral("-f"), QStringLiteral("x11grab"), QStringLiteral("-video_size"),
                              QStringLiteral("%1x%2").arg(size.width()).arg(size.height()),
                              QStringLiteral("-i"), environment_.value(QStringLiteral("DISPLAY")),
                              QStringLiteral("-frames:v"), QStringLiteral("1"), file});
    // The picture is loaded here, before the temporary folder is removed with the file on return.
    // The fixed format lets callers read pixels one way whatever the PNG held; a failed grab gives
    // a null image.
    return grabbed ? QImage(file).convertToFormat(QImage::Format_RGB32) : QImage();
}

}  // namespace brimvale::testing
