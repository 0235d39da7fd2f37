#pragma once

// How the canvas tests ask a tool page for a value. Every answer has a bound of its own: a page
// that stops answering fails the test at once, saying what the page had, instead of holding the
// run silently to ctest's limit.
#include "canvas/canvas_web_tool_host.h"
#include "core/launch.h"
#include "platform/web/web_message_bridge.h"
#include "testing/support/wait_until.h"

#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace brimvale::canvas_testing {

// Not an Error: the tests' polling loops retry on those, and a page that stopped answering
// should end the test instead.
class PageSilent : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {

inline QCoro::Task<> answerInto(WebMessageBridge& bridge, QString expression,
                                std::shared_ptr<std::optional<std::pair<bool, QString>>> answer) {
    try {
        *answer = std::pair{true, co_await bridge.evaluate(std::move(expression))};
    } catch (const WebScriptError& error) {
        *answer = std::pair{false, error.message()};
    }
}

}  // namespace detail

// What the page had, asked of the web engine itself without the message channel.
inline std::string pageState(CanvasWebToolHost& host) {
    QWebEnginePage* page = host.webView()->page();
    auto seen = std::make_shared<std::optional<QVariant>>();
    page->runJavaScript(
        QStringLiteral("JSON.stringify({document: document.readyState, channel: typeof window.brimvale, "
                       "ready: window.BV?.ready ?? null, status: "
                       "document.getElementById('status')?.textContent ?? null})"),
        [seen](const QVariant& value) { *seen = value; });
    const bool answered = testing::waitUntil([&] { return seen->has_value(); }, std::chrono::seconds(10));
    return "loaded " + std::string(host.ready() ? "yes" : "no") + ", page process " +
           std::to_string(page->renderProcessPid()) + ", page " +
           (answered ? (*seen)->toString().toStdString() : std::string("ran no script in 10 s either"));
}

// The expression's value as JSON text; WebScriptError when the page says it failed, PageSilent
// (after a failure that says what the page had) when no answer came within the bound. The
// evaluation still pending then ends with the page.
inline QString pageAnswer(CanvasWebToolHost& host, const QString& expression,
                          std::chrono::milliseconds bound = std::chrono::seconds(60)) {
    auto answer = std::make_shared<std::optional<std::pair<bool, QString>>>();
    launch(detail::answerInto(host.bridge(), expression, answer), [](std::exception_ptr) {});
    if (!testing::waitUntil([&] { return answer->has_value(); }, bound)) {
        const std::string what = "the page answered nothing in " + std::to_string(bound.count()) + " ms to " +
                                 expression.toStdString() + "; " + pageState(host);
        ADD_FAILURE() << what;
        throw PageSilent(what);
    }
    if (!(*answer)->first) {
        throw WebScriptError((*answer)->second);
    }
    return (*answer)->second;
}

}  // namespace brimvale::canvas_testing
