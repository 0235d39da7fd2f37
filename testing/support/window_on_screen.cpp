/*
 * Learns where windows stand, how they are stacked and which is active by running xwininfo and
 * xprop and parsing their text. A single window is read into a WindowOnScreen; overlap is found by
 * climbing from a widget's window to the root's child that holds it and testing the children
 * listed above; stacking and focus come from properties of the root window. Queries start new
 * processes and no window state is kept between them, so a caller waiting for a change has to ask
 * again.
 */
#include "testing/support/window_on_screen.h"

#include <QMargins>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace brimvale::testing {
namespace {

std::optional<QString> output(const QString& program, const QStringList& arguments) {
    QProcess process;
    // Names outside ASCII as UTF-8, not as xprop's octal escapes.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // A missing program, a crash and a non-zero exit all become none. On a timeout the QProcess
    // destructor kills the tool.
    if (!process.waitForFinished(5000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The sign is read too, as a window partly off the screen has negative coordinates. `name` goes
// into the pattern unescaped, so it must hold no regular expression characters.
std::optional<int> field(const QString& text, const char* name) {
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("%1:\\s+(-?\\d+)").arg(QLatin1String(name))).match(text);
    return match.hasMatch() ? std::optional<int>(match.captured(1).toInt()) : std::nullopt;
}

// "0x2000f0 "Frame": ()  1034x729+95+4  +95+4": a line of xwininfo's -children and -tree lists.
struct ListedWindow {
    unsigned long id = 0;
    QString name;
    QRect area;  // in root coordinates
};

std::vector<ListedWindow> listedWindows(const QString& listing) {
    // Header lines such as "Root window id:" do not match, since an entry begins with its id. The
    // first offset pair is relative to the parent and is skipped; the last is absolute. The sample
    // line above gives id 0x2000f0, name "Frame" with its quotes, and area 95,4 1034x729.
    static const QRegularExpression line(
        QStringLiteral(
            R"(^\s*0x([0-9a-fA-F]+) (.*?): \((.*?)\)\s+(\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+\+(-?\d+)\+(-?\d+)\s*$)"),
        QRegularExpression::MultilineOption);
    std::vector<ListedWindow> windows;
    for (auto match = line.globalMatch(listing); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        QString name = found.captured(2) == u"(has no name)" ? QString() : found.captured(2);
        // Appended only when the parentheses hold a class; clientName() relies on the closing
        // parenthesis.
        if (!found.captured(3).isEmpty()) {
            name += QStringLiteral(" (%1)").arg(found.captured(3));
        }
        windows.push_back({found.captured(1).toULong(nullptr, 16), name,
                           QRect(found.captured(6).toInt(), found.captured(7).toInt(),
                                 found.captured(4).toInt(), found.captured(5).toInt())});
    }
    return windows;
}

// `root` is written only on success, so on failure the caller's value stays as it was.
std::optional<unsigned long> parentOf(unsigned long id, unsigned long* root) {
    const std::optional<QString> tree = output(
        QStringLiteral("xwininfo"), {QStringLiteral("-tree"), QStringLiteral("-id"), QString::number(id)});
    if (!tree) {
        return std::nullopt;
    }
    const auto read = [&](const char* label) -> std::optional<unsigned long> {
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("%1 window id: 0x([0-9a-fA-F]+)").arg(QLatin1String(label)))
                .match(*tree);
        return match.hasMatch() ? std::optional(match.captured(1).toULong(nullptr, 16)) : std::nullopt;
    };
    const auto rootId = read("Root");
    const auto parent = read("Parent");
    if (!rootId || !parent) {
        return std::nullopt;
    }
    *root = *rootId;
    return parent;
}

// The client a root window's child stands for: the first named window in its tree with a
// WM_CLASS, else the child itself.
QString clientName(const ListedWindow& child) {
    const std::optional<QString> tree =
        output(QStringLiteral("xwininfo"),
               {QStringLiteral("-tree"), QStringLiteral("-id"), QString::number(child.id)});
    if (tree) {
        for (const ListedWindow& window : listedWindows(*tree)) {
            // xwininfo puts a title in quotes, so a listed name ends in a parenthesis only when a
            // WM_CLASS was appended.
            if (window.name.endsWith(u')')) {
                return window.name;
            }
        }
    }
    return child.name.isEmpty() ? QStringLiteral("an unnamed window") : child.name;
}

}  // namespace

QString WindowInTheWay::describe() const {
    return QStringLiteral("0x%1 %2 at %3,%4 %5x%6")
        .arg(id, 0, 16)
        .arg(name)
        .arg(area.x())
        .arg(area.y())
        .arg(area.width())
        .arg(area.height());
}

// A failed tool gives an empty result too, so empty alone does not prove that nothing covers the
// window.
std::vector<WindowInTheWay> windowsInTheWayOf(const QWidget& window) {
    // The window's top-level X window: itself, or the frame the window manager put it in.
    unsigned long topLevel = window.winId();
    unsigned long root = 0;
    // A window in one frame takes two rounds: the first moves to the frame, the second finds that
    // its parent is the root and stops. The limit bounds the processes started; a window nested
    // deeper is not found among the root's children below.
    for (int depth = 0; depth < 8; ++depth) {
        const std::optional<unsigned long> parent = parentOf(topLevel, &root);
        if (!parent) {
            return {};
        }
        if (*parent == root) {
            break;
        }
        topLevel = *parent;
    }
    const std::optional<QString> children =
        output(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")});
    if (!children) {
        return {};
    }
    // xwininfo lists the root's children topmost first.
    const std::vector<ListedWindow> stacked = listedWindows(*children);
    const auto own = std::find_if(stacked.begin(), stacked.end(),
                                  [topLevel](const ListedWindow& child) { return child.id == topLevel; });
    if (own == stacked.end()) {
        return {};
    }
    std::vector<WindowInTheWay> inTheWay;
    for (auto above = stacked.begin(); above != own; ++above) {
        if (!above->area.intersects(own->area)) {
            continue;
        }
        // The list holds unmapped children without telling their map state, so each overlapping
        // one is asked on its own. Testing the overlap first saves a process for the others.
        const std::optional<QString> info =
            output(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(above->id)});
        if (info && info->contains(QStringLiteral("IsViewable"))) {
            // The area is cut to the covered part: a panel 450,360 200x120 over a frame 100,100
            // 400x300 gives 450,360 50x40.
            inTheWay.push_back({above->id, above->area.intersected(own->area), clientName(*above)});
        }
    }
    return inTheWay;
}

std::string describeWindows(const std::vector<WindowInTheWay>& windows) {
    QStringList described;
    for (const WindowInTheWay& window : windows) {
        described << window.describe();
    }
    return described.join(QStringLiteral("; ")).toStdString();
}

// QRect::center() rounds to whole pixels, so sizes of different parity can shift it by one: a
// frame 200 wide at x 200 has its centre at 299, one 201 wide at 300.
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
    return windowOnScreen(static_cast<unsigned long>(window.winId()));
}

QPoint shownAt(const QWidget& widget, QPoint local) {
    if (const std::optional<WindowOnScreen> on = windowOnScreen(*widget.window())) {
        // The contents' corner is the base because mapTo() measures inside the window, without its
        // decorations. Contents at 102,130 and a widget at 10,20 within them put local 5,5 at
        // 117,155.
        return on->contents.topLeft() + widget.mapTo(widget.window(), local);
    }
    return widget.mapToGlobal(local);
}

std::optional<WindowOnScreen> windowOnScreen(unsigned long windowId) {
    WindowOnScreen shown;
    shown.id = windowId;
    const QString id = QString::number(shown.id);
    const std::optional<QString> info = output(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    const std::optional<QString> properties =
        output(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS"),
                                         QStringLiteral("WM_TRANSIENT_FOR"), QStringLiteral("_NET_WM_NAME")});
    // xprop exits with success for a property the window lacks and says so in its text, so absence
    // shows below as a pattern that does not match.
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
    // The geometry and frame extents are required, while a missing WM_TRANSIENT_FOR or title just
    // leaves its member at the default.
    if (!x || !y || !width || !height || !extents.hasMatch()) {
        return std::nullopt;
    }
    shown.contents = QRect(*x, *y, *width, *height);
    // Captures 2 and 3 trade places because QMargins takes the top before the right.
    shown.frame =
        shown.contents.marginsAdded(QMargins(extents.captured(1).toInt(), extents.captured(3).toInt(),
                                             extents.captured(2).toInt(), extents.captured(4).toInt()));
    const QRegularExpressionMatch transient =
        QRegularExpression(QStringLiteral("WM_TRANSIENT_FOR\\(WINDOW\\): window id # 0x([0-9a-fA-F]+)"))
            .match(*properties);
    if (transient.hasMatch()) {
        shown.transientFor = transient.captured(1).toULong(nullptr, 16);
    }
    // _NET_WM_NAME(UTF8_STRING) = "New task", with quotes and backslashes escaped.
    const QRegularExpressionMatch title =
        QRegularExpression(QStringLiteral(R"re(_NET_WM_NAME\(UTF8_STRING\) = "((?:[^"\\]|\\.)*)")re"))
            .match(*properties);
    if (title.hasMatch()) {
        // Each backslash is dropped and the character after it kept, so Say \"hi\" becomes Say
        // "hi".
        shown.title =
            title.captured(1).replace(QRegularExpression(QStringLiteral(R"(\\(.))")), QStringLiteral("\\1"));
    }
    return shown;
}

namespace {

// The ids of the root window's WINDOW property `name`: "_NET_ACTIVE_WINDOW(WINDOW): window id #
// 0x1a00007" or "… window id # 0x1a00007, 0x1c00003".
std::vector<unsigned long> rootWindowIds(const QString& name) {
    const std::optional<QString> text =
        output(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("-notype"), name});
    std::vector<unsigned long> ids;
    // The text for an unset property has no such label, which gives an empty list, the same as a
    // failed xprop.
    if (!text || !text->contains(QStringLiteral("window id #"))) {
        return ids;
    }
    static const QRegularExpression id(QStringLiteral("0x([0-9a-fA-F]+)"));
    // Only the part after the first # is searched, and the ids keep the property's order.
    for (auto match = id.globalMatch(text->section(QLatin1Char('#'), 1)); match.hasNext();) {
        ids.push_back(match.next().captured(1).toULong(nullptr, 16));
    }
    return ids;
}

}  // namespace

std::vector<unsigned long> stackingOrder() {
    return rootWindowIds(QStringLiteral("_NET_CLIENT_LIST_STACKING"));
}

// The order comes from the window manager and `windows` serves as a set: with 1, 2, 3 stacked,
// asking for 3, 1, 9 gives 1, 3.
std::vector<unsigned long> stackedAmong(const std::vector<unsigned long>& windows) {
    std::vector<unsigned long> among;
    for (const unsigned long id : stackingOrder()) {
        if (std::find(windows.begin(), windows.end(), id) != windows.end()) {
            among.push_back(id);
        }
    }
    return among;
}

unsigned long activeWindow() {
    const std::vector<unsigned long> ids = rootWindowIds(QStringLiteral("_NET_ACTIVE_WINDOW"));
    // A property that holds the id 0 and an unset one both come out as 0.
    return ids.empty() ? 0 : ids.front();
}

std::string describeIds(const std::vector<unsigned long>& ids) {
    QStringList described;
    for (const unsigned long id : ids) {
        described << QStringLiteral("0x%1").arg(id, 0, 16);
    }
    return described.join(QLatin1Char(' ')).toStdString();
}

std::string describeRect(const QRect& rect) {
    return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " + std::to_string(rect.width()) +
           "x" + std::to_string(rect.height());
}

}  // namespace brimvale::testing
