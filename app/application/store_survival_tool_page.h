#pragma once

// A web tool's page as the store rows read it (app/application/store_survival_itest.cpp). Every
// answer the rows wait for from the page has a bound of its own: a page that stops answering
// fails the row at once, saying what it had, instead of holding it silently to ctest's limit.
#include "canvas/canvas_tool_view.h"
#include "canvas/canvas_web_tool_host.h"
#include "core/json.h"
#include "core/launch.h"
#include "platform/pasteboard/fake_pasteboard.h"
#include "platform/web/web_message_bridge.h"
#include "testing/support/wait_until.h"

#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

namespace brimvale::store_survival {

struct ToolPage {
    FakePasteboard pasteboard;
    std::unique_ptr<CanvasWebToolHost> host;
    std::unique_ptr<CanvasToolView> view;

    // The value of an expression the page evaluates through its message channel, as the tool's
    // own code asks it. No answer within the bound fails the row; the evaluation still pending
    // ends with the page.
    nlohmann::json evaluate(const QString& expression,
                            std::chrono::milliseconds bound = std::chrono::seconds(60)) const {
        using Answer = std::optional<std::pair<bool, QString>>;
        auto answer = std::make_shared<Answer>();
        launch(answerInto(host->bridge(), expression, answer), [](std::exception_ptr) {});
        if (!testing::waitUntil([&] { return answer->has_value(); }, bound)) {
            ADD_FAILURE() << "the page answered nothing in " << bound.count() << " ms to "
                          << expression.toStdString() << "; " << state();
            return nullptr;
        }
        if (!(*answer)->first) {
            ADD_FAILURE() << expression.toStdString() << " failed: " << (*answer)->second.toStdString();
            return nullptr;
        }
        return json::parse((*answer)->second.toUtf8());
    }

    // The value of a script asked of the page by the web engine itself, without its message
    // channel; nothing when none came within the bound.
    std::optional<QVariant> plainAnswer(const QString& script, std::chrono::milliseconds bound) const {
        auto answer = std::make_shared<std::optional<QVariant>>();
        host->webView()->page()->runJavaScript(script, [answer](const QVariant& value) { *answer = value; });
        if (!testing::waitUntil([&] { return answer->has_value(); }, bound)) {
            return std::nullopt;
        }
        return *answer;
    }

    // What the page had, for a failure: whether its document loaded, its channel was made, the
    // tool said it was ready, and its status line.
    std::string state() const {
        const std::optional<QVariant> seen = plainAnswer(
            QStringLiteral("JSON.stringify({document: document.readyState, channel: typeof window.brimvale, "
                           "ready: window.BV?.ready ?? null, status: "
                           "document.getElementById('status')?.textContent ?? null})"),
            std::chrono::seconds(10));
        return "loaded " + std::string(host->ready() ? "yes" : "no") + ", page " +
               (seen ? seen->toString().toStdString() : std::string("ran no script in 10 s either"));
    }

private:
    static QCoro::Task<> answerInto(WebMessageBridge& bridge, QString expression,
                                    std::shared_ptr<std::optional<std::pair<bool, QString>>> answer) {
        try {
            *answer = std::pair{true, co_await bridge.evaluate(std::move(expression))};
        } catch (const WebScriptError& error) {
            *answer = std::pair{false, error.message()};
        }
    }
};

}  // namespace brimvale::store_survival
