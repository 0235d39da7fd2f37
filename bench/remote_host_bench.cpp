// Typing speed of remote text: 2,000 characters typed into a line edit once through RemoteInput
// and once through `xdotool type`, each timed until the line edit holds all of it; target
// ours/xdotool at most 1.0. Two texts:
// - keymap text (letters, digits and the punctuation of the keyboard map): `--delay 0`;
// - mixed text (ASCII, accented letters, the euro sign, CJK and emoji). xdotool types a character
//   the keymap lacks by binding it to a spare keycode, and the receiving program reads the key
//   through the keymap as it stands when it gets there: with Qt's reader characters of this text
//   come out replaced or lost at every delay up to 8 ms. Its reference is the shortest of
//   --delay 0, 1, 2, 4, 8 that types the whole text; where none does, the run says so and how
//   many characters came out right, and gives ours alone.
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
#include <initializer_list>
#include <memory>
#include <vector>

namespace brimvale {
namespace {

QString repeatedTo2000(const std::vector<QString>& pieces) {
    QString text;
    for (std::size_t i = 0; text.toUcs4().size() < 2000; ++i) {
        text += pieces[i % pieces.size()];
    }
    const QList<uint> scalars = text.toUcs4().mid(0, 2000);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(scalars.data()), scalars.size());
}

QString mixedText() {
    return repeatedTo2000({QStringLiteral("Hello, World 42! "), QStringLiteral("café crème "), QStringLiteral("€5 "),
                           QStringLiteral("日本語の文章 "), QStringLiteral("\U0001F600\U0001F680 ")});
}

QString keymapText() {
    return repeatedTo2000({QStringLiteral("Hello, World 42! "), QStringLiteral("the quick brown fox; "),
                           QStringLiteral("(a+b)*c = [d/e] "), QStringLiteral("\"quoted\" & 'single' ~ `tick` ")});
}

// Milliseconds until the line edit holds `text`, after `type` started typing it; nothing when it
// never does. `typing` says whether the typist may still be at work: once it is not and the
// edit has not changed for a second, the text is taken as finished.
std::optional<double> timeTyping(QLineEdit& edit, const QString& text, const std::function<void()>& type,
                                 const std::function<bool()>& typing = [] { return true; }) {
    edit.clear();
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    type();
    QString last;
    QElapsedTimer unchanged;
    unchanged.start();
    while (edit.text() != text && timer.elapsed() < 120000) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (edit.text() != last) {
            last = edit.text();
            unchanged.restart();
        } else if (!typing() && unchanged.elapsed() > 1000) {
            break;
        }
    }
    if (edit.text() != text) {
        return std::nullopt;
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Characters of `typed` that match `text` position by position, in code points.
int matchingScalars(const QString& typed, const QString& text) {
    const QList<uint> a = typed.toUcs4();
    const QList<uint> b = text.toUcs4();
    int same = 0;
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
        same += a[i] == b[i] ? 1 : 0;
    }
    return same;
}

void typeBeside(benchmark::State& state, const QString& text, std::initializer_list<int> delays) {
    QLineEdit edit;
    edit.setMaxLength(100000);
    edit.setGeometry(100, 100, 800, 40);
    edit.show();
    edit.activateWindow();
    while (!edit.hasFocus()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    auto injector = makeInputInjector();
    RemoteInput input({.injector = injector.get()});
    for (auto _ : state) {
        const std::optional<double> ours = timeTyping(edit, text, [&] { input.typeText(text, std::nullopt); });
        if (!ours) {
            state.SkipWithError("RemoteInput did not type the whole text");
            break;
        }
        state.counters["ours_ms"] = *ours;
        std::optional<double> xdotool;
        int delay = 0;
        int bestRight = 0;
        for (const int tried : delays) {
            QProcess process;
            xdotool = timeTyping(
                edit, text,
                [&] {
                    process.start(QStringLiteral("xdotool"),
                                  {QStringLiteral("type"), QStringLiteral("--delay"), QString::number(tried), text});
                },
                [&] { return process.state() != QProcess::NotRunning; });
            process.waitForFinished(5000);
            if (xdotool) {
                delay = tried;
                break;
            }
            bestRight = std::max(bestRight, matchingScalars(edit.text(), text));
        }
        if (!xdotool) {
            std::printf("ours %.0f ms; xdotool typed the text wrong at every delay (at best %d of %d characters "
                        "right), so there is no ratio\n",
                        *ours, bestRight, int(text.toUcs4().size()));
            continue;
        }
        state.counters["xdotool_ms"] = *xdotool;
        state.counters["xdotool_delay_ms"] = delay;
        state.counters["ours_per_xdotool"] = *ours / *xdotool;
        std::printf("ours/xdotool = %.3f (%.0f ms / %.0f ms, xdotool --delay %d)\n", *ours / *xdotool, *ours,
                    *xdotool, delay);
    }
}

void BM_TypeKeymapText(benchmark::State& state) {
    typeBeside(state, keymapText(), {0});
}
BENCHMARK(BM_TypeKeymapText)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TypeMixedText(benchmark::State& state) {
    typeBeside(state, mixedText(), {0, 1, 2, 4, 8});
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
    // The host's packets post work that uses `input`, which goes with this function.
    if (host) {
        host->releaseCallbacks();
        host->cancel();
    }
    QCoreApplication::processEvents();
}
BENCHMARK(BM_PointerMoves)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brimvale
