// The main window's size and place over a restart, with the real `brimvale` on a desktop with
// icewm: the window is resized and moved through the X server, the application quits as a
// signal asks it to, and the next start is read from the X server.
#include "app/application/main_window_frame.h"
#include "core/user_defaults.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"
#include "testing/support/window_on_screen.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace brimvale {
namespace {

using testing::waitUntil;
using testing::WindowOnScreen;

constexpr std::chrono::seconds kPatience{60};

std::optional<QString> run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The desktop's work area as the window manager states it (_NET_WORKAREA of the first desktop).
QRect workArea() {
    const std::optional<QString> text =
        run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")});
    const QRegularExpressionMatch found =
        QRegularExpression(QStringLiteral(R"(= (\d+), (\d+), (\d+), (\d+))")).match(text.value_or(QString()));
    return found.hasMatch() ? QRect(found.captured(1).toInt(), found.captured(2).toInt(),
                                    found.captured(3).toInt(), found.captured(4).toInt())
                            : QRect();
}

// `brimvale` as a user starts it, in the test's home and on its desktop, with its service on a
// loopback port where nothing listens.
class Application {
public:
    Application() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // Only this test's own process goes without OpenGL (see its test's command); the
        // application draws as a user's does.
        environment.remove(QStringLiteral("QT_XCB_GL_INTEGRATION"));
        environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        environment.insert(QStringLiteral("BRIMVALE_SERVICE_ORIGIN"), QStringLiteral("https://127.0.0.1:9"));
        process_.setProcessEnvironment(environment);
        process_.start(QStringLiteral(BRIMVALE_EXECUTABLE), {});
    }
    ~Application() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    // The main window once the window manager framed it and it stopped moving.
    std::optional<WindowOnScreen> mainWindow() {
        std::optional<WindowOnScreen> last;
        std::optional<WindowOnScreen> settled;
        waitUntil(
            [&] {
                const std::optional<QString> ids = run(
                    QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                QStringLiteral("--pid"), QString::number(process_.processId()),
                                                QStringLiteral("--name"), QStringLiteral("^Brimvale$")});
                std::optional<WindowOnScreen> now;
                for (const QString& id : ids.value_or(QString()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                    now = testing::windowOnScreen(id.toULong());
                    if (now) {
                        break;
                    }
                }
                if (now && last && now->frame == last->frame && now->contents == last->contents &&
                    now->frame.height() > now->contents.height()) {
                    settled = now;
                    return true;
                }
                last = now;
                return false;
            },
            kPatience);
        return settled;
    }
    // Quits as a signal asks it to (the session ending), and waits for the end.
    bool quit() {
        process_.terminate();
        return process_.waitForFinished(60000) && process_.exitStatus() == QProcess::NormalExit &&
               process_.exitCode() == 0;
    }

private:
    QProcess process_;
};

bool xdotool(const QStringList& arguments) {
    return run(QStringLiteral("xdotool"), arguments).has_value();
}

class MainWindowFrameTest : public ::testing::Test {
protected:
    // Starts the application, has the window manager frame its window, sizes its contents to
    // `size` and moves its frame to `place`, quits, and says where the frame stood at the quit.
    std::optional<WindowOnScreen> leaveAt(const QSize& size, const QPoint& place) {
        Application app;
        const std::optional<WindowOnScreen> shown = app.mainWindow();
        if (!shown) {
            ADD_FAILURE() << "the main window did not show";
            return std::nullopt;
        }
        const QString id = QString::number(shown->id);
        EXPECT_TRUE(xdotool({QStringLiteral("windowsize"), id, QString::number(size.width()),
                             QString::number(size.height())}));
        EXPECT_TRUE(waitUntil([&] {
            const auto now = testing::windowOnScreen(shown->id);
            return now && now->contents.size() == size;
        }, kPatience)) << "the window was not resized";
        // xdotool places the contents; the frame stands around them.
        const QPoint offset = shown->contents.topLeft() - shown->frame.topLeft();
        EXPECT_TRUE(xdotool({QStringLiteral("windowmove"), id, QString::number(place.x() + offset.x()),
                             QString::number(place.y() + offset.y())}));
        waitUntil([&] {
            const auto now = testing::windowOnScreen(shown->id);
            return now && now->frame.topLeft() == place;
        }, std::chrono::seconds(10));
        const std::optional<WindowOnScreen> left = app.mainWindow();
        EXPECT_TRUE(app.quit()) << "the application did not quit cleanly";
        return left;
    }

    testing::TemporaryHome home_;
};

// A fresh home starts as before; a size and place left at a quit come back exactly at the next
// start, also at the smallest size and at the work area's edge.
TEST_F(MainWindowFrameTest, TheMainWindowComesBackWhereItWasLeft) {
    const QRect area = workArea();
    ASSERT_FALSE(area.isEmpty());
    {
        Application first;
        const std::optional<WindowOnScreen> shown = first.mainWindow();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->contents.width(), 1080) << "a home without a kept frame starts at the first size";
        EXPECT_TRUE(area.contains(shown->frame)) << testing::describeRect(shown->frame).c_str();
        EXPECT_TRUE(first.quit());
    }
    const struct {
        QSize size;
        QPoint place;
        const char* why;
    } cases[] = {
        {QSize(880, 620), area.topLeft() + QPoint(37, 45), "the smallest size, moved"},
        {QSize(1000, 700), area.topLeft(), "at the work area's corner"},
        {QSize(900, 640), area.topLeft() + QPoint(300, 60), "moved right"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const std::optional<WindowOnScreen> left = leaveAt(c.size, c.place);
        ASSERT_TRUE(left);
        ASSERT_EQ(left->contents.size(), c.size);
        Application again;
        const std::optional<WindowOnScreen> shown = again.mainWindow();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->contents.size(), c.size);
        UserDefaults::standard().reload();
        EXPECT_EQ(shown->frame, left->frame)
            << "left at " << testing::describeRect(left->frame) << ", came back at "
            << testing::describeRect(shown->frame) << ", kept as "
            << UserDefaults::standard().stringValue(MainWindowFrame::kKey).toStdString();
        if (&c != &cases[std::size(cases) - 1]) {
            EXPECT_TRUE(again.quit());
            continue;
        }
        // Maximised at the quit, it comes back maximised, and un-maximised it goes back to the size
        // and place it had before.
        const auto maximise = [&](unsigned long window, const char* how) {
            return run(QStringLiteral("wmctrl"),
                       {QStringLiteral("-i"), QStringLiteral("-r"), QString::number(window), QStringLiteral("-b"),
                        QLatin1String(how) + QStringLiteral(",maximized_vert,maximized_horz")})
                .has_value();
        };
        const auto filling = [&](unsigned long window) {
            const auto now = testing::windowOnScreen(window);
            return now && now->frame.width() >= area.width() - 4 && now->frame.height() >= area.height() - 4;
        };
        ASSERT_TRUE(maximise(shown->id, "add"));
        ASSERT_TRUE(waitUntil([&] { return filling(shown->id); }, kPatience));
        EXPECT_TRUE(again.quit());
        UserDefaults::standard().reload();
        Application maximised;
        const std::optional<WindowOnScreen> back = maximised.mainWindow();
        ASSERT_TRUE(back);
        EXPECT_TRUE(waitUntil([&] { return filling(back->id); }, kPatience))
            << "came back as " << testing::describeRect(back->frame) << ", kept as "
            << UserDefaults::standard().stringValue(MainWindowFrame::kKey).toStdString();
        ASSERT_TRUE(maximise(back->id, "remove"));
        EXPECT_TRUE(waitUntil([&] {
            const auto now = testing::windowOnScreen(back->id);
            return now && now->contents.size() == c.size && now->frame == left->frame;
        }, kPatience)) << "un-maximised at " << testing::describeRect(testing::windowOnScreen(back->id)->frame)
                       << ", kept as " << UserDefaults::standard().stringValue(MainWindowFrame::kKey).toStdString();
        EXPECT_TRUE(maximised.quit());
    }
}

// A frame kept on a screen that is gone comes back centred on the work area; one larger than the
// work area comes back within it.
TEST_F(MainWindowFrameTest, AFrameThatNoLongerFitsComesBackWithinTheWorkArea) {
    const QRect area = workArea();
    ASSERT_FALSE(area.isEmpty());
    // The first start's window is centred and fitted by the work area's keeper for a moment
    // after the window manager framed it; a user's resize in that moment may be undone. Later
    // starts show the kept frame as it is.
    {
        Application first;
        ASSERT_TRUE(first.mainWindow());
        ASSERT_TRUE(first.quit());
    }
    ASSERT_TRUE(leaveAt(QSize(900, 640), area.topLeft() + QPoint(200, 40)));
    UserDefaults& defaults = UserDefaults::standard();
    defaults.reload();
    QJsonObject kept = QJsonDocument::fromJson(defaults.stringValue(MainWindowFrame::kKey).toUtf8()).object();
    ASSERT_FALSE(kept.isEmpty()) << "no frame was kept";
    const struct {
        const char* key;
        QJsonValue value;
        const char* why;
        bool centred;
    } cases[] = {
        {"screen", QStringLiteral("a screen unplugged since"), "its screen gone", true},
        {"width", 4000, "wider than the screen", false},
        {"x", -3000, "left of the screen", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        QJsonObject changed = kept;
        changed.insert(QLatin1String(c.key), c.value);
        defaults.setString(MainWindowFrame::kKey,
                           QString::fromUtf8(QJsonDocument(changed).toJson(QJsonDocument::Compact)));
        Application app;
        const std::optional<WindowOnScreen> shown = app.mainWindow();
        ASSERT_TRUE(shown);
        EXPECT_TRUE(area.contains(shown->frame)) << testing::describeRect(shown->frame) << " outside "
                                                 << testing::describeRect(area);
        if (c.centred) {
            EXPECT_LE((shown->frame.center() - area.center()).manhattanLength(), 4)
                << testing::describeRect(shown->frame);
            EXPECT_EQ(shown->contents.size(), QSize(900, 640)) << "the size is kept";
        }
        EXPECT_TRUE(app.quit());
        defaults.reload();
    }
}

}  // namespace
}  // namespace brimvale
