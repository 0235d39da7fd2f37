#pragma once

#include "core/cancellation_token.h"
#include "diff/comparison_file_loader.h"
#include "diff/text_diff_display_item.h"
#include "diff/text_diff_options.h"
#include "diff/text_diff_result.h"
#include "platform/dispatch/serial_queue.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace brimvale {

// The model behind the text compare page: the two texts with the files they came from, the
// options, the mode, the latest result and its display list, the current change, file loads and
// their errors, and a message line. Lives on the main thread; comparisons and file reads run on
// queues of their own, and a result or read is applied only while the number issued for it is
// still current.
class TextDiffModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString originalText READ originalText WRITE setOriginalText NOTIFY textsChanged)
    Q_PROPERTY(QString changedText READ changedText WRITE setChangedText NOTIFY textsChanged)
    Q_PROPERTY(bool collapsesUnchanged READ collapsesUnchanged WRITE setCollapsesUnchanged NOTIFY
                   collapsesUnchangedChanged)
    Q_PROPERTY(bool isComparing READ isComparing NOTIFY isComparingChanged)

public:
    enum class Side { original, changed };
    enum class Mode { edit, compare };

    struct Focus {
        int hunk = 0;
        int request = 0;
        friend bool operator==(const Focus&, const Focus&) = default;
    };

    struct FileError {
        QString name;
        TextDiffFileError error = TextDiffFileError::unreadable;
        friend bool operator==(const FileError&, const FileError&) = default;
    };

    static constexpr int kContextRows = 3;
    static constexpr int kMinimumFold = 4;

    explicit TextDiffModel(std::chrono::milliseconds typingDelay, QObject* parent = nullptr);
    ~TextDiffModel() override;

    static Side other(Side side) { return side == Side::original ? Side::changed : Side::original; }

    // Texts and names.
    const QString& originalText() const { return originalText_; }
    const QString& changedText() const { return changedText_; }
    void setOriginalText(const QString& text) { setText(text, Side::original); }
    void setChangedText(const QString& text) { setText(text, Side::changed); }
    const QString& text(Side side) const { return side == Side::original ? originalText_ : changedText_; }
    const std::optional<QString>& name(Side side) const {
        return side == Side::original ? originalName_ : changedName_;
    }
    bool hasBothTexts() const { return !originalText_.isEmpty() && !changedText_.isEmpty(); }
    bool isEmpty() const { return originalText_.isEmpty() && changedText_.isEmpty(); }

    const TextDiffOptions& options() const { return options_; }
    void setOptions(const TextDiffOptions& options);
    bool collapsesUnchanged() const { return collapsesUnchanged_; }
    void setCollapsesUnchanged(bool collapses);

    Mode mode() const { return mode_; }
    void setMode(Mode mode);

    // The latest applied comparison; null before the first and when both texts are empty.
    const TextDiffResult* result() const { return result_.get(); }
    std::shared_ptr<const TextDiffResult> sharedResult() const { return result_; }
    const std::vector<TextDiffDisplayItem>& items() const { return *items_; }
    // The same list, shared: a view keeps it without copying millions of items.
    std::shared_ptr<const std::vector<TextDiffDisplayItem>> sharedItems() const { return items_; }
    bool isComparing() const { return isComparing_; }
    std::optional<int> currentHunk() const { return currentHunk_; }
    std::optional<Focus> focus() const { return focus_; }
    const std::set<Side>& loading() const { return loading_; }
    // Sides whose loaded text has arrived but is not compared yet: the page still says they
    // load (loadingChanged tells when this changes), and the result holds nothing true of them.
    const std::set<Side>& awaitingResult() const { return awaitingResult_; }
    // Whether the result is true of a pair the user did not choose: one file of two chosen
    // together arrived and the other was not read (its error says why). Ends as either side's
    // text changes.
    bool pairIncomplete() const { return unpaired_.has_value(); }
    // Whether the page is still putting a loaded text into a side's editor: the side does not
    // hold it on screen yet.
    bool showingLoad() const { return !showing_.empty(); }
    // Whether the sides were swapped since the result was made: its left document is then the
    // changed side's, and its rows and counts are true of neither side until the next result.
    bool resultSwapped() const { return resultSwapped_; }
    const std::optional<QString>& message() const { return message_; }
    void setMessage(const std::optional<QString>& message);
    const std::map<Side, FileError>& fileErrors() const { return fileErrors_; }
    void clearFileErrors();
    const QSet<int>& expandedFolds() const { return expandedFolds_; }
    // Opens the fold starting at `firstRow` until the next result.
    void expandFold(int firstRow);

    // The number of the latest scheduled comparison.
    int generation() const { return generation_; }

    // Text typed in an editor.
    void updateText(const QString& text, Side side);
    // A file's content arrived, or text was pasted in compare mode (no name).
    void replaceText(const QString& text, const std::optional<QString>& name, Side side);
    // The page has pasted over the whole text of the side's editor.
    void editorTextReplaced(Side side);
    // One side, or both when none is given.
    void clear(std::optional<Side> side);
    void swapSides();
    // Only local files count: one loads into `side`, two or more load the first two into
    // original and changed, whatever `side` says.
    void openFiles(const QList<QUrl>& urls, Side side);
    void loadFile(const QUrl& url, Side side);
    void cancelLoad(Side side);
    // Work done with each loaded text on the read queue, before the text reaches the main
    // thread (the page builds its editor's document there); a load counts as running until it
    // is done. Asked on the main thread when a load starts for the work of that load.
    using LoadWork = std::function<std::shared_ptr<void>(const QString& text)>;
    using LoadPreparation = std::function<LoadWork(Side side)>;
    void setLoadPreparation(LoadPreparation preparation) { loadPreparation_ = std::move(preparation); }
    // What the preparation made for the side's text while `text` is that text; handed out once.
    std::shared_ptr<void> takePrepared(Side side, const QString& text);
    // Keeps what a page made for the side's text `text` (its editor's document, when the page
    // goes) for the next page to take; dropped when the side's text changes.
    void keepPrepared(Side side, const QString& text, std::shared_ptr<void> product);
    // Whether the page is still putting a side's loaded text on screen once the text has arrived
    // (its editor filling the document a slice at a time); the load then runs until loadShown.
    void setLoadShowing(std::function<bool(Side)> showing) { loadShowing_ = std::move(showing); }
    void loadShown(Side side);

    bool canGoToPreviousChange() const;
    bool canGoToNextChange() const;
    void goToNextChange();
    void goToPreviousChange();
    void focusHunk(int index);

    void scheduleComparison(std::chrono::milliseconds delay);
    // `items`, when given, are the result's display items with no fold opened, made with
    // `collapses` as the collapse setting.
    void applyResult(std::shared_ptr<const TextDiffResult> result,
                     std::shared_ptr<const std::vector<TextDiffDisplayItem>> items = nullptr, bool collapses = true);
    void rebuildItems();
    // The display items of `result` (may be null) under the collapse setting and opened folds.
    static std::vector<TextDiffDisplayItem> displayItems(const TextDiffResult* result, bool collapses,
                                                         const QSet<int>& expanded);

Q_SIGNALS:
    void textsChanged();
    void namesChanged();
    void optionsChanged();
    void collapsesUnchangedChanged();
    void modeChanged();
    // The result, and with it the display list, the current hunk and the focus.
    void resultChanged();
    void itemsChanged();
    void isComparingChanged();
    void focusChanged();
    void loadingChanged();
    void messageChanged();
    void fileErrorsChanged();

private:
    struct PendingComparison {
        int number = 0;
        QString left;
        QString right;
        TextDiffOptions options;
    };

    void setText(const QString& text, Side side);
    void setName(const std::optional<QString>& name, Side side);
    void setIsComparing(bool comparing);
    // Ends the loading state of every side that waited only for a result, but for a side of a
    // pair whose other file is still being read.
    void settleAwaitingSides();
    // A side of two files chosen together is no longer read: its text arrived, it could not be
    // read (`failed`), or the user put another text there.
    void leavePair(Side side, bool arrived, bool failed);
    void removeFileError(Side side);
    void startComparison(PendingComparison pending);
    void finishLoad(int request, const QString& name, const std::optional<QString>& text,
                    std::optional<TextDiffFileError> error, std::shared_ptr<void> prepared);

    const std::chrono::milliseconds typingDelay_;
    QString originalText_;
    QString changedText_;
    std::optional<QString> originalName_;
    std::optional<QString> changedName_;
    TextDiffOptions options_;
    bool collapsesUnchanged_ = true;
    Mode mode_ = Mode::edit;
    std::shared_ptr<const TextDiffResult> result_;
    std::shared_ptr<const std::vector<TextDiffDisplayItem>> items_ =
        std::make_shared<const std::vector<TextDiffDisplayItem>>();
    bool isComparing_ = false;
    std::optional<int> currentHunk_;
    std::optional<Focus> focus_;
    std::set<Side> loading_;
    std::set<Side> awaitingResult_;
    // The sides of two files chosen together whose file is still being read: a text of the pair
    // that arrived first waits for the other's before any result is said to be true of it.
    std::set<Side> pairReading_;
    // The sides of that pair whose text arrived, and whether a file of it could not be read.
    std::set<Side> pairArrived_;
    bool pairFailed_ = false;
    // The side whose text came from a pair whose other file was not read.
    std::optional<Side> unpaired_;
    // The side whose loaded text is being put in: it awaits its result from the start, so that
    // the page already knows when the text turns it to the comparison.
    std::optional<Side> arriving_;
    bool resultSwapped_ = false;
    std::optional<QString> message_;
    std::map<Side, FileError> fileErrors_;

    // The waiting or running comparison: its delay timer, pending inputs and cancellation.
    QTimer delay_;
    std::optional<PendingComparison> pending_;
    std::optional<CancellationSource> comparison_;
    int generation_ = 0;
    std::map<Side, int> loadRequests_;
    // Sides whose loaded text the page is still showing.
    std::set<Side> showing_;
    std::function<bool(Side)> loadShowing_;
    int loadCount_ = 0;
    QSet<int> expandedFolds_;
    LoadPreparation loadPreparation_;
    struct Prepared {
        QString text;
        std::shared_ptr<void> product;
    };
    std::map<Side, Prepared> prepared_;
    // Comparisons one at a time (an overtaken one stops at its next cancellation check); reads
    // on their own queue so that a slow file never holds up a comparison.
    std::unique_ptr<SerialQueue> compareQueue_;
    std::unique_ptr<SerialQueue> readQueue_;
};

}  // namespace brimvale
