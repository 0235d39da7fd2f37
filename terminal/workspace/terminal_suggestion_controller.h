#pragma once

#include "terminal/workspace/terminal_command_suggester.h"
#include "terminal/workspace/terminal_shell_event_parser.h"

#include <QObject>
#include <QRect>
#include <QTimer>

#include <functional>
#include <optional>
#include <set>
#include <vector>

class QKeyEvent;

namespace brimvale {

class TerminalCommandHistoryStore;
class TerminalCommandSpecLibrary;

// The command suggestions of one session: follows zsh's line editor through the shell's
// reports, computes completions a moment after the line changes, keeps the list with the cursor's
// place for the popup, takes the keys that move through it and types the chosen completion's
// missing text. Owned by its session. Main thread; only the scan of the PATH folders runs on the
// thread pool.
class TerminalSuggestionController : public QObject {
    Q_OBJECT

public:
    static constexpr int kLimit = 8;
    static constexpr int kDebounceMs = 35;
    static constexpr int kFocusLossMs = 500;

    // `history` may be absent: then only the specs are offered.
    TerminalSuggestionController(TerminalCommandHistoryStore* history, TerminalCommandSpecLibrary& library,
                                 QObject* parent = nullptr);

    // "terminal.commandSuggestions.enabled"; on unless it holds false.
    static bool suggestionsEnabled();
    static void setSuggestionsEnabled(bool enabled);

    const std::vector<TerminalSuggestion>& items() const { return items_; }
    std::optional<int> selection() const { return selection_; }
    std::optional<QRect> cursor() const { return cursor_; }
    const QString& line() const { return line_; }
    bool isShowingSuggestions() const { return !items_.empty() && cursor_.has_value(); }
    bool isEditing() const { return editing_; }
    const std::optional<std::set<QString>>& executables() const { return executables_; }

    // The terminal cursor's rectangle in the pane, if any.
    std::function<std::optional<QRect>()> cursorRect;
    // Deletes that many characters before the cursor, then types the text.
    std::function<void(int, const QString&)> apply;
    std::function<bool()> isEnabled = &TerminalSuggestionController::suggestionsEnabled;

    void handleLineChanged(const TerminalLineState& state);
    void handleLineStarted();
    void handleLineFinished();
    void handlePathReport(const QString& path);
    void handleSessionEnded();
    void hideSuggestions();
    void setFocused(bool focused);
    // True when the key was taken and must not reach the shell.
    bool handleKeyDown(const QKeyEvent& event);
    void acceptSuggestion(const QString& text, bool addsSpace);
    // Replaces the pending refresh; 0 runs it on the next turn of the event loop.
    void scheduleRefresh(int milliseconds);
    // Computes the list at once (the pending refresh is dropped).
    void refreshSuggestions();

Q_SIGNALS:
    // Items, selection or cursor changed.
    void changed();

private:
    void refreshExecutables();
    bool isLineCurrent() const;
    bool handleNavigationKey(int key);
    void setSelection(std::optional<int> selection);

    TerminalCommandHistoryStore* history_;
    TerminalCommandSpecLibrary& library_;
    std::vector<TerminalSuggestion> items_;
    std::optional<int> selection_;
    std::optional<QRect> cursor_;
    QString line_;
    std::optional<TerminalLineState> state_;
    bool editing_ = false;
    bool focused_ = false;
    bool dismissed_ = false;
    bool awaitingLine_ = false;
    std::optional<std::set<QString>> executables_;
    std::optional<QString> path_;
    QTimer refreshTimer_;
};

}  // namespace brimvale
