// An office page made anew for the next document once its renderer holds far more than it did at
// its start: Chromium gives back only part of what a large document cost a renderer, so the page
// that showed it kept that memory for every document after it. The page left has saved its
// document when it asks; the new page, in a renderer of its own, opens the document the old one
// was about to, and is handed the keys the old one held meanwhile, before those the view held
// while the new page started.
#include "canvas/canvas_web_tool_host.h"

#include "platform/process/resident_memory.h"
#include "platform/web/web_view.h"

#include <QApplication>
#include <QTimer>
#include <QWebEnginePage>

namespace brimvale {
namespace {

// The keys typed while the page is made anew wait at most this long for it.
constexpr int kMostFreshPageHoldMs = 20000;

}  // namespace

bool CanvasWebToolHost::wantsFreshPage() const {
    if (!freshPages_ || !startResident_ || !view_ || !canvasLibraryExtension(kind())) {
        return false;
    }
    const std::optional<qint64> now = residentBytes(view_->page()->renderProcessPid());
    return now && *now - *startResident_ > kFreshPageAboveBytes;
}

bool CanvasWebToolHost::answerFreshPage(const nlohmann::json& message,
                                        const std::function<void(bool, const QString&)>& reply) {
    const std::string type = message.is_object() ? message.value("type", std::string()) : std::string();
    if (type == "office.freshPage") {
        const bool fresh = !carried_ && wantsFreshPage();
        if (fresh) {
            // From the moment the page is told, keys wait in the view for the next page; those
            // the page held before come with its next message.
            if (auto* web = qobject_cast<WebView*>(view_.data())) {
                if (releaseHeldKeys_) {
                    releaseHeldKeys_();
                }
                releaseHeldKeys_ = web->holdKeys(kMostFreshPageHoldMs);
            }
        }
        reply(true, QString::fromStdString(nlohmann::json{{"fresh", fresh}}.dump()));
        return true;
    }
    if (type == "office.toFreshPage") {
        nlohmann::json carried = {{"open", message.value("open", nlohmann::json())},
                                  {"keys", message.value("keys", nlohmann::json::array())}};
        if (!carried["keys"].is_array()) {
            carried["keys"] = nlohmann::json::array();
        }
        carried_ = std::move(carried);
        reply(true, QStringLiteral("true"));
        // After the answer: the page asking is still answering through its bridge.
        QTimer::singleShot(0, this, [this] { startFreshPage(); });
        return true;
    }
    if (type == "office.carried") {
        // The page's empty document is shown: the mark a fresh page is measured against.
        startResident_ = residentBytes(view_->page()->renderProcessPid());
        const nlohmann::json carried = carried_.value_or(nlohmann::json::object());
        carried_.reset();
        reply(true, QString::fromStdString(carried.dump()));
        // The page holds keys from before it asked: those the view held go to it after them.
        if (releaseHeldKeys_) {
            const std::function<void()> release = std::move(releaseHeldKeys_);
            releaseHeldKeys_ = nullptr;
            release();
        }
        return true;
    }
    return false;
}

void CanvasWebToolHost::startFreshPage() {
    if (!view_ || !carried_) {
        return;
    }
    QWebEnginePage* left = view_->page();
    const QWidget* focused = QApplication::focusWidget();
    const bool hadKeyboard = focused != nullptr && (focused == view_ || view_->isAncestorOf(focused));
    startResident_.reset();
    makePage();
    // With its bridge; nothing of it is answered any more, and its renderer ends with it.
    left->deleteLater();
    loadPage();
    if (hadKeyboard) {
        view_->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace brimvale
