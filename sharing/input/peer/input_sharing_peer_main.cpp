// One computer of the input-sharing desktop test, as a process of its own on its own display: it
// receives control over the local-network radio on loopback, shows its pairing code above the
// field typed keys go to, and reports on standard output what the test checks ("discovery PORT",
// "channel PORT", "pid PID", "code CODE" each time it shows one, "mode N", "status SENTENCE", "window X Y WIDTH HEIGHT",
// "text TEXT", "wheel DY", "keydown KEY" and "keyup KEY").
#include "core/user_defaults.h"
#include "platform/input/input_injector.h"
#include "sharing/input/capture/input_sharing_receiver.h"
#include "sharing/input/capture/unavailable_input_sharing_capture.h"
#include "sharing/input/protocol/lan_input_radio.h"
#include "sharing/input/session/input_sharing_session.h"
#include "sharing/input/ui/shared_input_sharing_session.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cstdio>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <unistd.h>

namespace brimvale {
namespace {

void say(const QString& line) {
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

class MemoryItem : public SecureDataStore {
public:
    std::optional<QByteArray> read() override { return data_; }
    void write(const QByteArray& bytes) override { data_ = bytes; }
    void remove() override { data_.reset(); }

private:
    std::optional<QByteArray> data_;
};

class WheelReporter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Wheel && watched->isWidgetType()) {
            say(QStringLiteral("wheel %1").arg(static_cast<QWheelEvent*>(event)->angleDelta().y()));
        }
        return false;
    }
};

// Every key press and release that reaches this computer's windows, as its key log: the test
// checks that a key the controlling computer kept for itself never arrives.
class KeyReporter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && watched->isWidgetType()) {
            const auto* key = static_cast<QKeyEvent*>(event);
            say(QStringLiteral("%1 %2")
                    .arg(event->type() == QEvent::KeyPress ? QStringLiteral("keydown") : QStringLiteral("keyup"))
                    .arg(QKeySequence(key->key()).toString(QKeySequence::PortableText)));
        }
        return false;
    }
};

// Where the window is, as the window manager placed it: wheel clicks reach it only where it is.
class GeometryReporter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move) {
            const QRect frame = static_cast<QWidget*>(watched)->frameGeometry();
            say(QStringLiteral("window %1 %2 %3 %4")
                    .arg(frame.x())
                    .arg(frame.y())
                    .arg(frame.width())
                    .arg(frame.height()));
        }
        return false;
    }
};

int run(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir home;
    UserDefaults defaults(home.filePath(QStringLiteral("defaults.ini")));

    auto injector = makeInputInjector();
    LanInputRadio::Options options;
    options.instance = QUuid::createUuid();
    options.computerName = QStringLiteral("Studio");
    options.listenAddress = QHostAddress::LocalHost;
    // A port of the test's choosing stays the same each time this computer receives control
    // again; without one the system picks a new one each time.
    options.discoveryPort = argc > 1 ? QString::fromLocal8Bit(argv[1]).toUShort() : 0;
    LanInputRadio radio(options);
    InputSharingReceiver receiver({injector.get(), desktopSharingDisplays});

    InputSharingSession::Dependencies dependencies;
    dependencies.radio = &radio;
    dependencies.receiver = &receiver;
    dependencies.capture = std::make_unique<UnavailableInputSharingCapture>();
    InputInjector* posting = injector.get();
    dependencies.eventAccess = {[posting] { return posting->mechanism() == QLatin1String("x11-xtest"); },
                                [] { return true; }, [] {}, [] {}};
    dependencies.codes = std::make_shared<InputSharingCodeStore>(std::make_shared<MemoryItem>(),
                                                                 std::make_shared<MemoryItem>(), [] {});
    // The pairing lockout's clock and timer: real time, which the test may move on ("advance
    // SECONDS") so that the one-minute lockout ends without a minute's wait.
    QElapsedTimer clock;
    clock.start();
    double skipped = 0;
    const auto uptime = [&clock, &skipped] {
        return static_cast<double>(clock.nsecsElapsed()) / 1e9 + skipped;
    };
    struct Pending {
        double due = 0;
        std::function<void()> action;
    };
    std::vector<std::shared_ptr<Pending>> pending;
    const auto runDue = [&pending, &uptime] {
        // Taken out first: an action may schedule another.
        std::vector<std::function<void()>> due;
        for (auto& timer : pending) {
            if (timer->action && timer->due <= uptime()) {
                due.push_back(std::exchange(timer->action, nullptr));
            }
        }
        std::erase_if(pending, [](const auto& timer) { return !timer->action; });
        for (auto& action : due) {
            action();
        }
    };
    dependencies.uptime = uptime;
    dependencies.after = [&pending, &uptime](int milliseconds, std::function<void()> action) {
        auto timer = std::make_shared<Pending>(Pending{uptime() + milliseconds / 1000.0, std::move(action)});
        pending.push_back(timer);
        QTimer::singleShot(milliseconds, [timer] {
            if (auto run = std::exchange(timer->action, nullptr)) {
                run();
            }
        });
    };
    dependencies.defaults = &defaults;
    dependencies.currentDisplays = desktopSharingDisplays;
    InputSharingSession session(std::move(dependencies));

    // The whole screen, so the pointer is over this window wherever it enters: the pairing code
    // as this computer shows it, and the field the typed keys go to.
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* shown = new QLabel(&window);
    shown->setObjectName(QStringLiteral("code"));
    shown->setStyleSheet(QStringLiteral("font-size: 28px; font-weight: 600;"));
    column->addWidget(shown);
    auto* field = new QLineEdit(&window);
    field->setObjectName(QStringLiteral("typed"));
    column->addWidget(field);
    column->addStretch();
    QObject::connect(field, &QLineEdit::textChanged,
                     [](const QString& text) { say(QStringLiteral("text ") + text); });
    WheelReporter wheels;
    app.installEventFilter(&wheels);
    KeyReporter keys;
    window.installEventFilter(&keys);
    field->installEventFilter(&keys);
    GeometryReporter geometry;
    window.installEventFilter(&geometry);
    // As large as the screen, without a frame, rather than full screen: the window manager gives a
    // full-screen window its normal size back when the test lays out this screen's monitors,
    // and the wheel clicks then land beside the window.
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.setGeometry(QGuiApplication::primaryScreen()->virtualGeometry());
    window.show();
    window.activateWindow();
    field->setFocus();

    std::optional<QString> shownCode;
    int shownMode = -1;
    QString shownStatus;
    QObject::connect(&session, &InputSharingSession::changed, [&] {
        // Each time a code is shown, also the same one again after a pairing.
        if (!session.pairingCode()) {
            shownCode.reset();
        } else if (shownCode != session.pairingCode()->text()) {
            shownCode = session.pairingCode()->text();
            shown->setText(QStringLiteral("Pairing code ") + *shownCode);
            say(QStringLiteral("code ") + *shownCode);
        }
        if (static_cast<int>(session.mode()) != shownMode) {
            shownMode = static_cast<int>(session.mode());
            say(QStringLiteral("mode %1").arg(shownMode));
        }
        // Why the mode changed, for the test to show when a step fails.
        if (session.status() != shownStatus) {
            shownStatus = session.status();
            say(QStringLiteral("status ") + shownStatus);
        }
    });
    QTimer announce;
    QObject::connect(&announce, &QTimer::timeout, [&] {
        if (radio.boundDiscoveryPort() != 0) {
            say(QStringLiteral("discovery %1").arg(radio.boundDiscoveryPort()));
            say(QStringLiteral("channel %1").arg(radio.channelPort()));
            say(QStringLiteral("display ") + qEnvironmentVariable("DISPLAY"));
            say(QStringLiteral("pid %1").arg(QCoreApplication::applicationPid()));
            announce.stop();
        }
    });
    announce.start(50);
    // The test ends this computer by closing our input (or writing "quit"); "host" receives
    // control again, as Receive Control does after a session ended; "renew" is Change Pairing
    // Code; "advance SECONDS" moves the lockout clock on and runs the timers that are due by then.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        const QByteArray said = got > 0 ? QByteArray(buffer, static_cast<qsizetype>(got)) : QByteArray();
        if (said.startsWith("advance ")) {
            skipped += said.mid(8).trimmed().toDouble();
            runDue();
            return;
        }
        if (said.contains("renew")) {
            session.renewPairingCode();
            return;
        }
        if (said.contains("host")) {
            session.begin(InputSharingSession::Mode::hosting);
            return;
        }
        if (got <= 0 || said.contains("quit")) {
            input.setEnabled(false);
            session.stop(InputSharingSession::chooseText());
            app.quit();
        }
    });
    session.begin(InputSharingSession::Mode::hosting);
    return app.exec();
}

}  // namespace
}  // namespace brimvale

int main(int argc, char** argv) {
    return brimvale::run(argc, argv);
}
