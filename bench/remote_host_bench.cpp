// Typing speed of remote text: the same 2,000 characters of mixed text (ASCII, accented
// letters, the euro sign, CJK and emoji) typed into a line edit once through RemoteInput and
// once through `xdotool type --delay 0`, each timed until the line edit holds all of it. The
// target is ours/xdotool at most 1.0.
//
// Pointer latency: "pointer" messages from a controller over a loopback TLS link, each timed from
// the send until the server reports the pointer at the sent place, beside `xdotool mousemove` per
// move timed the same way; the medians are compared in one run, target ours/xdotool at most 1.0.
// (xdotool warps the pointer, which makes no XI2 raw event, so both are watched by the pointer's
// place rather than by a raw-event listener.)
//
// Needs a desktop with a window manager:
//   testing/desktop/with-desktop build/default/bench/remote_host_bench
#include "link/connection/tolm_connection.h"
#include "link/wire/tolm_message.h"
#include "platform/input/input_injector.h"
#include "platform/net/psk_network.h"
#include "remote/host/remote_input.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace brimvale {
namespace {

QString mixedText() {
    const QString pieces[] = {QStringLiteral("Hello, World 42! "), QStringLiteral("café crème "),
                              QStringLiteral("€5 "), QStringLiteral("日本語の文章 "),
                              QStringLiteral("\U0001F600\U0001F680 ")};
    QString text;
    for (int i = 0; text.toUcs4().size() < 2000; ++i) {
        text += pieces[i % 5];
    }
    const QList<uint> scalars = text.toUcs4().mid(0, 2000);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(scalars.data()), scalars.size());
}

QApplication& application() {
    static int argc = 1;
    static char name[] = "remote_host_bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// Milliseconds until the line edit holds `text`, after `type` started typing it.
double timeTyping(QLineEdit& edit, const QString& text, const std::function<void()>& type) {
    edit.clear();
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    type();
    while (edit.text() != text && timer.elapsed() < 120000) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    if (edit.text() != text) {
        std::fprintf(stderr, "typed text differs: %d of %d characters\n", int(edit.text().size()),
                     int(text.size()));
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

void BM_TypeMixedText(benchmark::State& state) {
    application();
    QLineEdit edit;
    edit.setMaxLength(100000);
    edit.setGeometry(100, 100, 800, 40);
    edit.show();
    edit.activateWindow();
    while (!edit.hasFocus()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    const QString text = mixedText();
    auto injector = makeInputInjector();
    RemoteInput input({.injector = injector.get()});
    for (auto _ : state) {
        const double ours = timeTyping(edit, text, [&] { input.typeText(text, std::nullopt); });
        const double xdotool = timeTyping(edit, text, [&] {
            QProcess::startDetached(
                QStringLiteral("xdotool"),
                {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("0"), text});
        });
        state.counters["ours_ms"] = ours;
        state.counters["xdotool_ms"] = xdotool;
        state.counters["ours_per_xdotool"] = ours / xdotool;
        std::printf("ours/xdotool = %.3f (%.0f ms / %.0f ms)\n", ours / xdotool, ours, xdotool);
    }
}
BENCHMARK(BM_TypeMixedText)->Iterations(1)->Unit(benchmark::kMillisecond);

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Milliseconds from `move` until the server has the pointer at `target`.
double timeMove(InputInjector& injector, QPoint target, const std::function<void()>& move) {
    QElapsedTimer timer;
    timer.start();
    move();
    while (timer.elapsed() < 10000) {
        QApplication::processEvents(QEventLoop::AllEvents, 0);
        const std::optional<QPointF> at = injector.cursorLocation();
        if (at && at->toPoint() == target) {
            break;
        }
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

void BM_PointerMoves(benchmark::State& state) {
    application();
    constexpr int kMoves = 100;
    const QString code = QStringLiteral("481516");
    auto injector = makeInputInjector();
    RemoteInput input({.injector = injector.get()});

    // The host's end: every "pointer" message is posted through RemoteInput on the main thread.
    std::shared_ptr<TolmConnection> host;
    const auto listener = PskNetwork::system().listen(
        QHostAddress::LocalHost, 0, TolmConnection::makeParameters(code), [&](PskConnectionPtr accepted) {
            host = TolmConnection::make(std::move(accepted));
            host->onPacket = [&input](const TolmPacket& packet) {
                const TolmMessage message = TolmMessage::decoded(packet.payload);
                QMetaObject::invokeMethod(
                    qApp,
                    [&input, message] {
                        input.pointer(QStringLiteral("move"), std::nullopt, 0, QPointF(*message.x, *message.y));
                    },
                    Qt::QueuedConnection);
            };
            host->start();
        });
    auto controller = TolmConnection::make(
        PskNetwork::system().connect(QStringLiteral("127.0.0.1"), listener->port(), TolmConnection::makeParameters(code)));
    std::atomic<bool> ready{false};
    controller->onReady = [&ready] { ready = true; };
    controller->start();
    while (!ready) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }

    for (auto _ : state) {
        std::vector<double> ours;
        std::vector<double> xdotool;
        for (int i = 0; i < kMoves; ++i) {
            const int x = 200 + (i % 2) * 300 + i;
            const int y = 200 + (i % 3) * 50;
            ours.push_back(timeMove(*injector, QPoint(x, y), [&] {
                TolmMessage move{QString(tolm_types::kPointer)};
                move.phase = QStringLiteral("move");
                move.x = x;
                move.y = y;
                controller->send(move);
            }));
            xdotool.push_back(timeMove(*injector, QPoint(x + 7, y + 7), [&] {
                QProcess::startDetached(QStringLiteral("xdotool"),
                                        {QStringLiteral("mousemove"), QString::number(x + 7), QString::number(y + 7)});
            }));
        }
        const double oursMedian = median(ours);
        const double xdotoolMedian = median(xdotool);
        state.counters["ours_median_ms"] = oursMedian;
        state.counters["xdotool_median_ms"] = xdotoolMedian;
        state.counters["ours_per_xdotool"] = oursMedian / xdotoolMedian;
        std::printf("pointer ours/xdotool = %.3f (median %.2f ms / %.2f ms)\n", oursMedian / xdotoolMedian, oursMedian,
                    xdotoolMedian);
    }
    controller->cancel();
}
BENCHMARK(BM_PointerMoves)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brimvale
