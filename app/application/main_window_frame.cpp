#include "app/application/main_window_frame.h"

#include "core/user_defaults.h"
#include "foundation/controls/work_area_fit.h"
#include "foundation/controls/x11_frame_extents.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace brimvale {

const QString MainWindowFrame::kKey = QStringLiteral("mainWindow.frame");

namespace {

// A border wider than this is no window manager's frame but damage.
constexpr int kWidestBorder = 200;
// Nor is a window larger than this.
constexpr int kLargestSide = 100000;

// Hands the window to the work area's keeper once it has been shown, or maximises it then (so
// the window manager holds the size and place it goes back to), then goes.
class KeptUntilShown : public QObject {
public:
    KeptUntilShown(QWidget& window, bool maximise) : QObject(&window), window_(window), maximise_(maximise) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Show) {
            window_.removeEventFilter(this);
            QTimer::singleShot(0, &window_, [window = &window_, maximise = maximise_] {
                if (maximise) {
                    window->setWindowState(window->windowState() | Qt::WindowMaximized);
                } else {
                    WorkAreaFit::keepWithin(window, WorkAreaFit::Placement::asPlaced);
                }
            });
            deleteLater();
        }
        return false;
    }

private:
    QWidget& window_;
    bool maximise_;
};

// Notes the window's size and place while it is neither maximised nor full screen: X11 tells Qt
// nothing of the size a window manager's maximised window goes back to. The window's configure
// event may come before its new state, so a size that already fills the work area is not taken
// for the one to go back to.
class NormalGeometry : public QObject {
public:
    static constexpr const char* kProperty = "brimvale.normalGeometry";

    explicit NormalGeometry(QWidget& window) : QObject(&window), window_(window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == &window_ && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show) &&
            !(window_.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))) {
            const QRect geometry = window_.geometry();
            const QScreen* screen = window_.screen();
            const bool filling = screen != nullptr && geometry.width() >= screen->availableGeometry().width() - 20 &&
                                 geometry.height() >= screen->availableGeometry().height() - 60;
            if (!filling) {
                window_.setProperty(kProperty, geometry);
            }
        }
        return false;
    }

private:
    QWidget& window_;
};

}  // namespace

void MainWindowFrame::follow(QWidget& window) {
    new NormalGeometry(window);
}

std::optional<MainWindowFrame> MainWindowFrame::of(const QWidget& window) {
    if (!window.isVisible() || window.isMinimized() || window.screen() == nullptr) {
        return std::nullopt;
    }
    const QRect contents = x11ContentsRect(&window).value_or(window.geometry());
    const QRect frame = x11FrameRect(&window).value_or(window.frameGeometry());
    MainWindowFrame kept;
    kept.screen = window.screen()->name();
    kept.frame = frame;
    kept.border = QMargins(contents.left() - frame.left(), contents.top() - frame.top(),
                           frame.right() - contents.right(), frame.bottom() - contents.bottom());
    // A maximised window keeps the size and place it will go back to, framed as now.
    const bool maximized = x11Maximized(&window).value_or(window.isMaximized());
    if (const QRect normal = window.property(NormalGeometry::kProperty).toRect(); maximized && normal.isValid()) {
        kept.maximized = true;
        kept.frame = normal.marginsAdded(kept.border);
    }
    return kept;
}

std::optional<MainWindowFrame> MainWindowFrame::read(const UserDefaults& defaults) {
    const QJsonObject object = QJsonDocument::fromJson(defaults.stringValue(kKey).toUtf8()).object();
    const auto number = [&](const char* name) { return object.value(QLatin1String(name)).toInt(-1); };
    const auto coordinate = [&](const char* name) {
        return object.value(QLatin1String(name)).toInt(kLargestSide + 1);
    };
    MainWindowFrame kept;
    kept.screen = object.value(QLatin1String("screen")).toString();
    kept.frame = QRect(coordinate("x"), coordinate("y"), number("width"), number("height"));
    kept.border = QMargins(number("left"), number("top"), number("right"), number("bottom"));
    kept.maximized = object.value(QLatin1String("maximized")).toBool(false);
    const auto withinBounds = [](int value, int low, int high) { return value >= low && value <= high; };
    const bool usable =
        !kept.screen.isEmpty() && withinBounds(kept.frame.x(), -kLargestSide, kLargestSide) &&
        withinBounds(kept.frame.y(), -kLargestSide, kLargestSide) &&
        withinBounds(kept.frame.width(), 1, kLargestSide) && withinBounds(kept.frame.height(), 1, kLargestSide) &&
        withinBounds(kept.border.left(), 0, kWidestBorder) && withinBounds(kept.border.top(), 0, kWidestBorder) &&
        withinBounds(kept.border.right(), 0, kWidestBorder) &&
        withinBounds(kept.border.bottom(), 0, kWidestBorder) &&
        kept.frame.width() > kept.border.left() + kept.border.right() &&
        kept.frame.height() > kept.border.top() + kept.border.bottom();
    return usable ? std::optional(kept) : std::nullopt;
}

void MainWindowFrame::write(UserDefaults& defaults) const {
    const QJsonObject object{
        {QStringLiteral("screen"), screen},        {QStringLiteral("x"), frame.x()},
        {QStringLiteral("y"), frame.y()},          {QStringLiteral("width"), frame.width()},
        {QStringLiteral("height"), frame.height()}, {QStringLiteral("left"), border.left()},
        {QStringLiteral("top"), border.top()},     {QStringLiteral("right"), border.right()},
        {QStringLiteral("bottom"), border.bottom()}, {QStringLiteral("maximized"), maximized},
    };
    defaults.setString(kKey, QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

bool MainWindowFrame::restore(QWidget& window, const UserDefaults& defaults) {
    const std::optional<MainWindowFrame> kept = read(defaults);
    if (!kept) {
        return false;
    }
    const QList<QScreen*> screens = QGuiApplication::screens();
    const auto found = std::find_if(screens.begin(), screens.end(),
                                    [&](const QScreen* screen) { return screen->name() == kept->screen; });
    QScreen* screen = found != screens.end() ? *found : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return false;
    }
    // No larger than the screen's free area, frame included, and no smaller than the window allows.
    const QRect area = screen->availableGeometry();
    const QSize contents = kept->frame.size()
                               .shrunkBy(kept->border)
                               .boundedTo(area.size().shrunkBy(kept->border))
                               .expandedTo(window.minimumSize());
    if (found == screens.end()) {
        window.resize(contents);
        WorkAreaFit::keepWithin(&window, WorkAreaFit::Placement::centred);
        if (kept->maximized) {
            new KeptUntilShown(window, true);
        }
        return true;
    }
    // The frame moved within the area as far as it reached out of it; the contents are placed
    // inside it (a window's geometry is its contents', the window manager adds the frame).
    const QSize outer = contents.grownBy(kept->border);
    const QPoint corner(
        std::clamp(kept->frame.x(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())),
        std::clamp(kept->frame.y(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())));
    window.setScreen(screen);
    window.setGeometry(QRect(corner + QPoint(kept->border.left(), kept->border.top()), contents));
    // Shown the first time where it was, by the frame this window manager drew; the work area's
    // keeper guesses a frame until the manager has drawn one and would nudge a window kept at
    // the area's edge. It keeps every later showing within the area.
    new KeptUntilShown(window, kept->maximized);
    return true;
}

}  // namespace brimvale
