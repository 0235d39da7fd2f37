#include "platform/web/web_view.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWebEnginePage>

namespace brimvale {
namespace {

// How long a page just shown may take to take the keyboard it was given.
constexpr int kEntryCheckMs = 50;
constexpr int kEntryChecks = 40;
constexpr int kEntriesAgain = 10;
// A script that holds keys has this long to run (a page that is gone never answers), and at most
// this many keys are held meanwhile.
constexpr int kMostKeyHoldMs = 3000;
constexpr std::size_t kMostHeldKeys = 2000;

}  // namespace

WebView::WebView(QWidget* parent) : QWebEngineView(parent) {}

WebView::~WebView() {
    *open_ = false;
}

bool WebView::focusNextPrevChild(bool next) {
    // The window's focus widget, not the application's: a window in the background still knows
    // where its keyboard is and gets it back there.
    const QWidget* focused = window()->focusWidget();
    if (focused == nullptr || (focused != this && !isAncestorOf(focused))) {
        return true;  // the keyboard already left: the hand-back is answered, and moves nothing
    }
    return QWebEngineView::focusNextPrevChild(next);
}

void WebView::noteFocus(QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        ++entry_;
        return;
    }
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (event->type() != QEvent::FocusIn || page() == nullptr ||
        (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason)) {
        return;
    }
    if (!enteringAgain_) {
        entriesAgain_ = 0;
    } else if (entriesAgain_ >= kEntriesAgain) {
        return;
    }
    checkEntry(++entry_, reason, kEntryChecks);
}

void WebView::checkEntry(quint64 entry, Qt::FocusReason reason, int checksLeft) {
    if (page() == nullptr || entry != entry_) {
        return;
    }
    checking_ = entry;
    // Asked of the page once it has the keyboard: "element" when a control has it, "whole" when
    // the document as a whole does while a control could have it, "words" while nothing on it
    // could (yet: a page that builds its controls once loaded is asked again for a while, and
    // entering it before then would only take the keyboard away and give it back); nothing yet
    // while the page's process has not taken it.
    page()->runJavaScript(
        QStringLiteral(
            "!document.hasFocus() ? '' : "
            "(document.activeElement && document.activeElement !== document.body) ? 'element' : "
            "document.querySelector('a[href], area[href], button, input, select, textarea, iframe, "
            "summary, [tabindex]:not([tabindex=\"-1\"]), "
            "[contenteditable]:not([contenteditable=\"false\"])') "
            "? 'whole' : 'words'"),
        [this, open = open_, entry, reason, checksLeft](const QVariant& answer) {
            if (!*open || entry_ != entry) {
                return;
            }
            const QString where = answer.toString();
            if ((where.isEmpty() || where == u"words") && checksLeft > 1) {
                QTimer::singleShot(kEntryCheckMs, this, [this, entry, reason, checksLeft] {
                    checkEntry(entry, reason, checksLeft - 1);
                });
                return;
            }
            checking_ = ~quint64{0};
            QWidget* input = focusProxy() != nullptr ? focusProxy() : this;
            if (where == u"whole" && input->hasFocus()) {
                // Entered again, as a Tab enters a page that is ready for it. A few times at most:
                // a page that keeps the keyboard on its document all the same keeps it.
                ++entriesAgain_;
                enteringAgain_ = true;
                input->clearFocus();
                // Still the Tab's entry, to the page's first control, for the window's keeper.
                setProperty("brimvaleEnteredByTab", true);
                setFocus(reason);
                setProperty("brimvaleEnteredByTab", false);
                enteringAgain_ = false;
            }
        });
}

void WebView::enterDocument() {
    if (page() != nullptr) {
        page()->runJavaScript(QStringLiteral("window.enterDocument?.()"));
    }
}

void WebView::runHoldingKeys(const QString& script) {
    if (page() == nullptr) {
        return;
    }
    const std::function<void()> release = holdKeys(kMostKeyHoldMs);
    page()->runJavaScript(script, [release](const QVariant&) { release(); });
}

std::function<void()> WebView::holdKeys(int mostMs) {
    ++keyHolds_;
    auto released = std::make_shared<bool>(false);
    const auto release = [this, open = open_, released] {
        if (*open && !*released) {
            *released = true;
            releaseKeys();
        }
    };
    QTimer::singleShot(mostMs, this, release);
    return release;
}

void WebView::releaseKeys() {
    if (--keyHolds_ > 0) {
        return;
    }
    const std::vector<std::unique_ptr<QKeyEvent>> keys = std::move(heldKeys_);
    heldKeys_.clear();
    QWidget* input = focusProxy() != nullptr ? focusProxy() : this;
    for (const auto& key : keys) {
        QCoreApplication::sendEvent(input, key.get());
    }
}

bool WebView::event(QEvent* event) {
    // Between one page's widget and the next (a page made anew) keys reach the view itself.
    if (keyHolds_ > 0 && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        if (heldKeys_.size() < kMostHeldKeys) {
            heldKeys_.emplace_back(static_cast<QKeyEvent*>(event->clone()));
        }
        return true;
    }
    // The page's own widget, which takes the keyboard for the view, comes with the page.
    if (event->type() == QEvent::ChildAdded) {
        if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType()) {
            child->installEventFilter(this);
        }
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        noteFocus(event);
    }
    // Those who name the view name it anew as the language changes or as they show it; its
    // widget follows once that has gone round.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::Show) {
        QTimer::singleShot(0, this, [this] { carryNameTo(focusProxy()); });
    }
    return QWebEngineView::event(event);
}

void WebView::carryNameTo(QWidget* input) {
    // The page's own widget takes the keyboard for the view, and assistive tools announce it as it
    // does: it carries the view's name (in the language of the moment), not none.
    if (input != nullptr && input != this && input->accessibleName() != accessibleName()) {
        input->setAccessibleName(accessibleName());
    }
}

bool WebView::eventFilter(QObject* watched, QEvent* event) {
    if (keyHolds_ > 0 && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        if (heldKeys_.size() < kMostHeldKeys) {
            // Made here rather than by clone(), whose body is the toolkit's: a copy left unsent
            // then shows as ours in a leak report, not hidden among the toolkit's own.
            const auto& key = static_cast<const QKeyEvent&>(*event);
            heldKeys_.push_back(std::make_unique<QKeyEvent>(
                key.type(), key.key(), key.modifiers(), key.nativeScanCode(), key.nativeVirtualKey(),
                key.nativeModifiers(), key.text(), key.isAutoRepeat(), key.count()));
        }
        return true;
    }
    if (inputWatch_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress ||
                        event->type() == QEvent::InputMethod)) {
        inputWatch_(*event);
    }
    if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
        carryNameTo(static_cast<QWidget*>(watched));
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        noteFocus(event);
    }
    return QWebEngineView::eventFilter(watched, event);
}

}  // namespace brimvale
