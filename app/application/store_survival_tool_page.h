#pragma once

// A web tool's page as the store rows read it (app/application/store_survival_itest.cpp). Every
// answer the rows wait for from the page has a bound of its own: a page that stops answering
// fails the row at once, saying what it had, instead of holding it silently to ctest's limit.
#include "canvas/canvas_page_answer_test_support.h"
#include "canvas/canvas_tool_view.h"
#include "canvas/canvas_web_tool_host.h"
#include "core/json.h"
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
    // own code asks it. No answer within the bound fails the row, saying what the page had; the
    // evaluation still pending ends with the page.
    nlohmann::json evaluate(const QString& expression,
                            std::chrono::milliseconds bound = std::chrono::seconds(60)) const {
        try {
            return json::parse(canvas_testing::pageAnswer(*host, expression, bound).toUtf8());
        } catch (const canvas_testing::PageSilent&) {
            return nullptr;  // its failure said so
        } catch (const WebScriptError& error) {
            ADD_FAILURE() << expression.toStdString() << " failed: " << error.message().toStdString();
            return nullptr;
        }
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

    // What the page had, for a failure.
    std::string state() const { return canvas_testing::pageState(*host); }
};

}  // namespace brimvale::store_survival
