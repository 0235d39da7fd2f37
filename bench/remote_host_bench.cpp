// Typing speed of remote text: the same 2,000 characters of mixed text (ASCII, accented
// letters, the euro sign, CJK and emoji) typed into a line edit once through RemoteInput and
// once through `xdotool type --delay 0`, each timed until the line edit holds all of it. The
// target is ours/xdotool at most 1.0. Needs a desktop with a window manager:
//   testing/desktop/with-desktop build/default/bench/remote_host_bench
#include "platform/input/input_injector.h"
#include "remote/host/remote_input.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>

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

}  // namespace
}  // namespace brimvale
