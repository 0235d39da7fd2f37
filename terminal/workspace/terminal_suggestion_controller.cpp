/*
 * Turns zsh's line reports into a list of completions and the user's keys into moves through it. A
 * line report either hides the list or starts a single-shot timer, whose refresh builds the items
 * from history, specs and executable names and emits changed(). Keys move through the list only
 * while the last reported line is the one it was computed for. Executable names come from a
 * process-wide cache that is filled by the thread pool but read and written on the main thread.
 */
#include "terminal/workspace/terminal_suggestion_controller.h"

#include "core/user_defaults.h"
#include "terminal/workspace/terminal_command_history_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <map>

namespace brimvale {

namespace {

const QString kSuggestionsEnabledKey = QStringLiteral("terminal.commandSuggestions.enabled");
// Names older than this are still offered while a new scan runs.
constexpr qint64 kExecutablesFreshMs = 60'000;

// Names in the PATH folders, shared by every session of the process.
struct ExecutableScan {
    std::set<QString> names;
    QElapsedTimer age;
};

// Keyed by the whole PATH text, so sessions with the same PATH share one entry. There is no lock:
// use it on the main thread only.
std::map<QString, ExecutableScan>& executablesCache() {
    static std::map<QString, ExecutableScan> cache;
    return cache;
}

std::set<QString>& executableScansInFlight() {
    static std::set<QString> scans;
    return scans;
}

// Every entry's name, not only executable files: checking each would cost a stat per name.
std::set<QString> scanPathDirectories(const QString& path) {
    std::set<QString> names;
    for (const QString& part : path.split(u':', Qt::SkipEmptyParts)) {
        // QDir would resolve a relative part against the app's own working folder, not the
        // shell's.
        if (!part.startsWith(u'/')) {
            continue;
        }
        // A folder that does not exist simply lists no entries.
        const QDir folder(part);
        for (const QString& name : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                    QDir::NoDotAndDotDot)) {
            names.insert(name);
        }
    }
    return names;
}

// Shift is left out because it belongs to ordinary typing, such as a capital letter.
bool hasCommandModifier(Qt::KeyboardModifiers modifiers) {
    return (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
}

// An empty line counts as blank too, since all_of is true for an empty range.
bool isBlankLine(const QString& line) {
    return std::all_of(line.begin(), line.end(), [](QChar c) { return c == u' ' || c == u'\t'; });
}

bool shouldSuggest(const TerminalLineState& state) {
    return state.isAtCommandPrompt() && state.cursorAtEnd && state.isTypingWidget() && !isBlankLine(state.buffer);
}

}  // namespace

TerminalSuggestionController::TerminalSuggestionController(TerminalCommandHistoryStore* history,
                                                           TerminalCommandSpecLibrary& library, QObject* parent)
    : QObject(parent), history_(history), library_(library) {
    // Starting a running timer restarts it, so a burst of line reports ends in one refresh.
    refreshTimer_.setSingleShot(true);
    connect(&refreshTimer_, &QTimer::timeout, this, &TerminalSuggestionController::refreshSuggestions);
}

bool TerminalSuggestionController::suggestionsEnabled() {
    return UserDefaults::standard().boolValue(kSuggestionsEnabledKey, true);
}

void TerminalSuggestionController::setSuggestionsEnabled(bool enabled) {
    UserDefaults::standard().setBool(kSuggestionsEnabledKey, enabled);
}

void TerminalSuggestionController::hideSuggestions() {
    refreshTimer_.stop();
    // Many paths end here with nothing on show; returning early spares the listeners an empty
    // changed().
    if (items_.empty() && !selection_ && !cursor_) {
        return;
    }
    items_.clear();
    selection_.reset();
    cursor_.reset();
    Q_EMIT changed();
}

void TerminalSuggestionController::handleLineChanged(const TerminalLineState& state) {
    editing_ = true;
    awaitingLine_ = false;
    // Emptying the line lifts an earlier Escape. After Escape at "git st" the list stays away at
    // "git sta", but may return once the line was empty.
    if (state.buffer.isEmpty()) {
        dismissed_ = false;
    }
    state_ = state;
    if (shouldSuggest(state)) {
        // The old list stays visible until the timer fires, while a line that does not qualify
        // hides it at once.
        scheduleRefresh(kDebounceMs);
    } else {
        hideSuggestions();
    }
}

void TerminalSuggestionController::handleLineStarted() {
    editing_ = true;
    dismissed_ = false;
    awaitingLine_ = false;
    state_.reset();
    hideSuggestions();
    refreshExecutables();
}

void TerminalSuggestionController::handleLineFinished() {
    editing_ = false;
    awaitingLine_ = false;
    state_.reset();
    hideSuggestions();
}

void TerminalSuggestionController::handleSessionEnded() {
    state_.reset();
    editing_ = false;
    dismissed_ = false;
    awaitingLine_ = false;
    hideSuggestions();
}

void TerminalSuggestionController::handlePathReport(const QString& path) {
    if (path_ == path) {
        return;
    }
    // Stored before the scan starts, because the finished scan is compared with path_ to see
    // whether it still applies.
    path_ = path;
    refreshExecutables();
}

void TerminalSuggestionController::setFocused(bool focused) {
    focused_ = focused;
    // The popup stays a moment after the focus leaves, so that a click on a row still lands.
    scheduleRefresh(focused ? kDebounceMs : kFocusLossMs);
}

void TerminalSuggestionController::scheduleRefresh(int milliseconds) {
    refreshTimer_.start(std::max(0, milliseconds));
}

void TerminalSuggestionController::refreshSuggestions() {
    refreshTimer_.stop();
    // Everything is checked again here, since the switch, the focus or the line may have changed
    // while the timer ran. isEnabled is tested first because calling an empty std::function
    // throws.
    if (!(isEnabled && isEnabled()) || !editing_ || !focused_ || dismissed_ || !state_ || !shouldSuggest(*state_)) {
        hideSuggestions();
        return;
    }
    std::vector<TerminalHistoryEntry> entries;
    if (history_ != nullptr) {
        entries = history_->list().entries;
    }
    const TerminalCommandSuggester suggester(library_, std::move(entries), executables_, kLimit,
                                             QDateTime::currentDateTimeUtc());
    std::vector<TerminalSuggestion> list = suggester.suggest(state_->buffer);
    const std::optional<QRect> rect = cursorRect ? cursorRect() : std::nullopt;
    if (list.empty() || !rect) {
        hideSuggestions();
        return;
    }
    // An equal list keeps its selection, because the index still means the same row. In a
    // different list it could point to another command or past the end.
    if (list != items_) {
        selection_.reset();
    }
    // Remembers which text the list belongs to; isLineCurrent and acceptSuggestion compare against
    // it.
    line_ = state_->buffer;
    items_ = std::move(list);
    cursor_ = rect;
    Q_EMIT changed();
}

// False between a new report and its refresh: with a list for "git st" and "git sta" just
// reported, Down goes to the shell.
bool TerminalSuggestionController::isLineCurrent() const {
    return editing_ && !awaitingLine_ && state_ && state_->buffer == line_;
}

void TerminalSuggestionController::setSelection(std::optional<int> selection) {
    if (selection != selection_) {
        selection_ = selection;
        Q_EMIT changed();
    }
}

bool TerminalSuggestionController::handleKeyDown(const QKeyEvent& event) {
    if (!isShowingSuggestions()) {
        return false;
    }
    // The keypad flag is masked out, so Enter on the number pad still counts as unmodified.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                                                  Qt::AltModifier | Qt::MetaModifier);
    const bool navigable = modifiers == Qt::NoModifier && isLineCurrent();
    if (event.isAutoRepeat()) {
        return navigable && handleNavigationKey(event.key());
    }
    if (navigable && handleNavigationKey(event.key())) {
        return true;
    }
    // The key goes on to the shell and may change the line, so the list takes no navigation keys
    // until the next report.
    awaitingLine_ = true;
    setSelection(std::nullopt);
    // An Escape that reaches this point closes the list and is still passed to the shell.
    if (event.key() == Qt::Key_Escape) {
        dismissed_ = true;
        hideSuggestions();
    } else if (hasCommandModifier(modifiers)) {
        hideSuggestions();
    }
    return false;
}

bool TerminalSuggestionController::handleNavigationKey(int key) {
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
            if (!selection_) {
                return false;
            }
            if (*selection_ >= 0 && *selection_ < static_cast<int>(items_.size())) {
                // A copy, not a reference: acceptSuggestion hides the list, which clears items_
                // while the text would still be in use.
                const TerminalSuggestion chosen = items_[static_cast<std::size_t>(*selection_)];
                acceptSuggestion(chosen.text, chosen.addsSpace);
            }
            return true;
        case Qt::Key_Escape:
            if (!selection_) {
                return false;
            }
            dismissed_ = true;
            hideSuggestions();
            return true;
        case Qt::Key_Down:
            // Starts at row 0 and stops at the last row: with two items the selection goes none,
            // 0, 1, 1.
            setSelection(selection_ ? std::min(*selection_ + 1, static_cast<int>(items_.size()) - 1) : 0);
            return true;
        case Qt::Key_Up:
            if (!selection_) {
                return false;
            }
            // Up on row 0 gives up the selection, which hands Return, Tab, Escape and Up back to
            // the shell.
            setSelection(*selection_ == 0 ? std::nullopt : std::optional<int>(*selection_ - 1));
            return true;
        default:
            return false;
    }
}

void TerminalSuggestionController::acceptSuggestion(const QString& text, bool addsSpace) {
    // Repeats the checks because callers can come here without passing through handleKeyDown.
    if (!editing_ || awaitingLine_ || !state_ || state_->buffer != line_ || !state_->isAtCommandPrompt() ||
        !state_->cursorAtEnd) {
        return;
    }
    const auto [deleteCount, insert] = TerminalCommandSuggester::insertionEdit(state_->buffer, text, addsSpace);
    // Only pure additions are typed. "git status" after "git st" deletes nothing and adds "atus",
    // whereas "git commit" would have to remove typed letters.
    if (deleteCount != 0) {
        return;
    }
    hideSuggestions();
    if (apply) {
        apply(0, insert);
    }
}

void TerminalSuggestionController::refreshExecutables() {
    if (!path_) {
        return;
    }
    const QString path = *path_;
    auto& cache = executablesCache();
    if (const auto cached = cache.find(path); cached != cache.end()) {
        // Even outdated names are taken at once, so suggestions need not wait for the new scan.
        executables_ = cached->second.names;
        if (cached->second.age.elapsed() < kExecutablesFreshMs) {
            return;
        }
    }
    // insert() reports false when this PATH is already being scanned, which avoids doing the same
    // work twice.
    if (!executableScansInFlight().insert(path).second) {
        return;
    }
    // The controller may be destroyed during the scan. The guarded pointer is tested and followed
    // only back on the main thread.
    QPointer<TerminalSuggestionController> self = this;
    QThreadPool::globalInstance()->start([self, path] {
        std::set<QString> names = scanPathDirectories(path);
        // Posting to the application object runs this on the main thread and works even when the
        // controller is gone, so the cache is still filled and the in-flight mark removed.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self, path, names = std::move(names)] {
            executableScansInFlight().erase(path);
            ExecutableScan& scan = executablesCache()[path];
            scan.names = names;
            scan.age.start();
            // PATH may have changed meanwhile; the names then stay in the cache but are not used
            // by this controller.
            if (self && self->path_ == path) {
                self->executables_ = names;
                self->scheduleRefresh(kDebounceMs);
            }
        });
    });
}

}  // namespace brimvale
