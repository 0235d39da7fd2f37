/*
 * Keeps two texts, compares them on a background queue and turns the result into the list of rows
 * and folds to display. Changed texts, new options and swaps go through scheduleComparison, which
 * cancels the comparison in progress, takes a new generation number and starts at once or after a
 * timer. A finished result returns to the main thread and is applied only if its number is still
 * the latest. Files are read on a second queue, and finishLoad passes their text down the same
 * path as replaceText. Sets of sides record what is being read, awaited or shown, and swapSides
 * exchanges them along with the texts.
 */
#include "diff/text_diff_model.h"

#include "core/error.h"
#include "diff/text_diff_discard.h"
#include "platform/dispatch/main_thread.h"

#include <QPointer>

#include <algorithm>
#include <utility>

namespace brimvale {

TextDiffModel::TextDiffModel(std::chrono::milliseconds typingDelay, QObject* parent)
    : QObject(parent),
      typingDelay_(typingDelay),
      compareQueue_(std::make_unique<SerialQueue>(QStringLiteral("Brimvale.diff.compare"))),
      readQueue_(std::make_unique<SerialQueue>(QStringLiteral("Brimvale.diff.files"))) {
    delay_.setSingleShot(true);
    // The request leaves pending_ before it starts, so a set pending_ means a comparison still
    // waiting for the timer. leavePair relies on that.
    connect(&delay_, &QTimer::timeout, this, [this] {
        if (pending_) {
            auto pending = std::move(*pending_);
            pending_.reset();
            startComparison(std::move(pending));
        }
    });
}

// Only asks the comparison to stop. A result already posted to the main thread finds its QPointer
// null and is dropped.
TextDiffModel::~TextDiffModel() {
    if (comparison_) {
        comparison_->cancel();
    }
}

// ---- Texts and settings ------------------------------------------------------------------------

void TextDiffModel::setText(const QString& text, Side side) {
    QString& stored = side == Side::original ? originalText_ : changedText_;
    // Code-unit equality is byte equality of the UTF-8 forms: no canonical equivalence.
    if (stored == text) {
        // The same text neither emits nor schedules anything. Callers that need a comparison
        // regardless, such as replaceText, schedule one themselves.
        return;
    }
    stored = text;
    // The texts are no longer the pair that was left incomplete: what they are now was made here.
    unpaired_.reset();
    // finishLoad stores its product before it sets the text, so a product made from this very text
    // survives here and one made from another text goes.
    if (const auto kept = prepared_.find(side); kept != prepared_.end() && kept->second.text != text) {
        prepared_.erase(kept);
    }
    Q_EMIT textsChanged();
    scheduleComparison(typingDelay_);
}

void TextDiffModel::setName(const std::optional<QString>& name, Side side) {
    auto& stored = side == Side::original ? originalName_ : changedName_;
    if (stored != name) {
        stored = name;
        Q_EMIT namesChanged();
    }
}

void TextDiffModel::setOptions(const TextDiffOptions& options) {
    if (options_ == options) {
        return;
    }
    options_ = options;
    Q_EMIT optionsChanged();
    scheduleComparison(std::chrono::milliseconds(0));
}

void TextDiffModel::setCollapsesUnchanged(bool collapses) {
    if (collapsesUnchanged_ != collapses) {
        collapsesUnchanged_ = collapses;
        Q_EMIT collapsesUnchangedChanged();
    }
    // The opened folds stay in expandedFolds_, so turning collapsing off and on again over the
    // same result shows them open as before.
    rebuildItems();
}

void TextDiffModel::setMode(Mode mode) {
    if (mode_ != mode) {
        mode_ = mode;
        Q_EMIT modeChanged();
    }
}

void TextDiffModel::setMessage(const std::optional<QString>& message) {
    if (message_ != message) {
        message_ = message;
        Q_EMIT messageChanged();
    }
}

void TextDiffModel::clearFileErrors() {
    if (!fileErrors_.empty()) {
        fileErrors_.clear();
        Q_EMIT fileErrorsChanged();
    }
}

void TextDiffModel::removeFileError(Side side) {
    if (fileErrors_.erase(side) > 0) {
        Q_EMIT fileErrorsChanged();
    }
}

void TextDiffModel::setIsComparing(bool comparing) {
    if (isComparing_ != comparing) {
        isComparing_ = comparing;
        Q_EMIT isComparingChanged();
    }
}

// A fold is known by its first row, a number that means something only within the result in hand;
// applyResult therefore empties the set.
void TextDiffModel::expandFold(int firstRow) {
    expandedFolds_.insert(firstRow);
    rebuildItems();
}

// ---- Side operations ---------------------------------------------------------------------------

void TextDiffModel::cancelLoad(Side side) {
    // The read itself is not stopped. With its request number gone from loadRequests_, finishLoad
    // finds no side for it and drops what it read.
    const bool removed = loadRequests_.erase(side) > 0;
    // While finishLoad hands over a text, arriving_ names its side, and this method runs on the
    // way. Without the test that arrival would count as the side giving up its place in the pair.
    if (pairReading_.count(side) > 0 && arriving_ != side) {
        leavePair(side, false, false);
    }
    showing_.erase(side);
    if (arriving_ != side) {
        awaitingResult_.erase(side);
    }
    // The erase must stay the first operand: with `removed` in front, short-circuiting would skip
    // it and leave the side marked as loading.
    if (loading_.erase(side) > 0 || removed) {
        Q_EMIT loadingChanged();
    }
}

void TextDiffModel::loadShown(Side side) {
    // A newer load of the side may be reading by now; it still runs.
    if (showing_.erase(side) > 0 && loadRequests_.count(side) == 0 && loading_.erase(side) > 0) {
        Q_EMIT loadingChanged();
    }
}

// Ends the wait of each side whose partner is not still being read. If the original has arrived
// while the changed side is in pairReading_, the original goes on waiting until the partner leaves
// the pair.
void TextDiffModel::settleAwaitingSides() {
    bool settled = false;
    for (auto each = awaitingResult_.begin(); each != awaitingResult_.end();) {
        if (pairReading_.count(other(*each)) > 0) {
            ++each;
            continue;
        }
        each = awaitingResult_.erase(each);
        settled = true;
    }
    if (settled) {
        Q_EMIT loadingChanged();
    }
}

// Takes one side out of the pair being read and draws the conclusion when the last one leaves. If
// the original arrives and the changed file then fails, pairArrived_ holds one side and unpaired_
// becomes the original. Two arrivals, two failures or a mere cancellation leave unpaired_ as it
// was.
void TextDiffModel::leavePair(Side side, bool arrived, bool failed) {
    if (pairReading_.erase(side) == 0) {
        return;
    }
    if (arrived) {
        pairArrived_.insert(side);
    }
    pairFailed_ = pairFailed_ || failed;
    if (!pairReading_.empty()) {
        return;
    }
    // A file of the two was not read: what the result says is true of the other's text beside
    // the side's text of before, a pair nobody chose.
    if (pairFailed_ && pairArrived_.size() == 1) {
        unpaired_ = *pairArrived_.begin();
    }
    pairArrived_.clear();
    pairFailed_ = false;
    // The text that came first waited for this one; with no comparison to come it waits no more.
    if (!isComparing_ && !pending_) {
        settleAwaitingSides();
    }
}

// Unlike replaceText, this lets the comparison wait for the typing delay and keeps the mode and
// any message. The name goes only when the text becomes empty.
void TextDiffModel::updateText(const QString& text, Side side) {
    cancelLoad(side);
    setText(text, side);
    if (text.isEmpty()) {
        setName(std::nullopt, side);
    }
}

void TextDiffModel::replaceText(const QString& text, const std::optional<QString>& name, Side side) {
    cancelLoad(side);
    setText(text, side);
    setName(name, side);
    setMessage(std::nullopt);
    removeFileError(side);
    // Needed even if setText found the text unchanged: finishLoad has marked the side as awaiting
    // a result, and a comparison, or the both-empty path, settles that. It also replaces the
    // delayed one setText may have scheduled.
    scheduleComparison(std::chrono::milliseconds(0));
    if (hasBothTexts()) {
        setMode(Mode::compare);
    } else if (mode_ == Mode::compare && text.isEmpty()) {
        setMode(Mode::edit);
    }
}

// Takes no text and compares what the two sides hold at the call, so the new text has to be in the
// model by then.
void TextDiffModel::editorTextReplaced(Side side) {
    cancelLoad(side);
    setName(std::nullopt, side);
    setMessage(std::nullopt);
    removeFileError(side);
    scheduleComparison(std::chrono::milliseconds(0));
    if (hasBothTexts()) {
        setMode(Mode::compare);
    }
}

void TextDiffModel::clear(std::optional<Side> side) {
    const std::vector<Side> sides =
        side ? std::vector<Side>{*side} : std::vector<Side>{Side::original, Side::changed};
    for (const Side each : sides) {
        cancelLoad(each);
        setText(QString(), each);
        setName(std::nullopt, each);
        removeFileError(each);
    }
    setMessage(std::nullopt);
    if (!hasBothTexts()) {
        setMode(Mode::edit);
    }
    // setText scheduled with the typing delay; this starts over without it, or drops the result at
    // once when both sides are empty.
    scheduleComparison(std::chrono::milliseconds(0));
}

void TextDiffModel::swapSides() {
    // Both at once: between two single changes both sides held the same text, and an editor
    // was given one it was not going to keep (a 10 MB text set anew for nothing).
    if (originalText_ != changedText_) {
        std::swap(originalText_, changedText_);
        Q_EMIT textsChanged();
    }
    std::swap(originalName_, changedName_);
    Q_EMIT namesChanged();
    const auto swapped = [](Side side) { return other(side); };
    // A read in progress knows its request number but not its side. If request 7 was for the
    // original, it is found under the changed side after this, and its text lands there.
    std::map<Side, int> requests;
    for (const auto& [side, request] : loadRequests_) {
        requests[swapped(side)] = request;
    }
    loadRequests_ = std::move(requests);
    const auto swappedSet = [&swapped](const std::set<Side>& sides) {
        std::set<Side> result;
        for (const Side side : sides) {
            result.insert(swapped(side));
        }
        return result;
    };
    loading_ = swappedSet(loading_);
    pairReading_ = swappedSet(pairReading_);
    pairArrived_ = swappedSet(pairArrived_);
    if (unpaired_) {
        unpaired_ = swapped(*unpaired_);
    }
    showing_ = swappedSet(showing_);
    awaitingResult_ = swappedSet(awaitingResult_);
    // Until the next comparison arrives, the result in hand describes the sides the other way
    // round. A second swap before then makes it right again.
    resultSwapped_ = result_ != nullptr && !resultSwapped_;
    std::map<Side, FileError> errors;
    for (const auto& [side, error] : fileErrors_) {
        errors[swapped(side)] = error;
    }
    fileErrors_ = std::move(errors);
    Q_EMIT loadingChanged();
    Q_EMIT fileErrorsChanged();
    scheduleComparison(std::chrono::milliseconds(0));
}

// ---- Files -------------------------------------------------------------------------------------

void TextDiffModel::openFiles(const QList<QUrl>& urls, Side side) {
    // Only local files count. One goes to `side`; of several, the first becomes the original and
    // the second the changed text, whatever `side` is, and the rest are ignored.
    QList<QUrl> files;
    for (const QUrl& url : urls) {
        if (url.isLocalFile()) {
            files.append(url);
        }
    }
    if (files.isEmpty()) {
        return;
    }
    if (files.size() == 1) {
        loadFile(files.front(), side);
        return;
    }
    loadFile(files[0], Side::original);
    loadFile(files[1], Side::changed);
    // A pair chosen again replaces any still being read.
    pairReading_ = {Side::original, Side::changed};
    pairArrived_.clear();
    pairFailed_ = false;
}

void TextDiffModel::loadFile(const QUrl& url, Side side) {
    // Numbers are not reused, so a newer load of the same side overwrites the entry and the older
    // one no longer matches when it finishes.
    const int request = ++loadCount_;
    loadRequests_[side] = request;
    loading_.insert(side);
    Q_EMIT loadingChanged();
    const QString path = url.toLocalFile();
    const QString name = url.fileName();
    // The factory is called here, on the calling thread, but the work it returns runs on the read
    // queue and must not touch the model.
    LoadWork prepare = loadPreparation_ ? loadPreparation_(side) : LoadWork();
    readQueue_->async(
        [self = QPointer<TextDiffModel>(this), request, path, name, prepare = std::move(prepare)] {
            std::optional<QString> text;
            std::optional<TextDiffFileError> error;
            std::shared_ptr<void> prepared;
            try {
                text = loadComparisonText(path);
            } catch (const TextDiffFileFailure& failure) {
                error = failure.error();
            } catch (...) {
                error = TextDiffFileError::unreadable;
            }
            if (text && prepare) {
                // Without it the text still loads; the page then builds what it needs itself.
                try {
                    prepared = prepare(*text);
                } catch (...) {
                    prepared.reset();
                }
            }
            runOnMain([self, request, name, text = std::move(text), error, prepared = std::move(prepared)] {
                if (self) {
                    self->finishLoad(request, name, text, error, prepared);
                }
            });
        });
}

void TextDiffModel::finishLoad(int request, const QString& name, const std::optional<QString>& text,
                               std::optional<TextDiffFileError> error, std::shared_ptr<void> prepared) {
    const auto found = std::find_if(loadRequests_.begin(), loadRequests_.end(),
                                    [request](const auto& entry) { return entry.second == request; });
    if (found == loadRequests_.end()) {
        return;
    }
    const Side side = found->first;
    if (!text) {
        // Must come before cancelLoad, which would take the side out of the pair as merely
        // cancelled and lose the failure.
        leavePair(side, false, true);
    }
    if (text) {
        // Its arrival is no change of the user's: the pair it belongs to still waits for it.
        arriving_ = side;
    }
    cancelLoad(side);
    if (text) {
        // Stored before replaceText so that whoever handles its signals can fetch the product with
        // takePrepared; the entry is erased soon afterwards.
        prepared_[side] = Prepared{*text, std::move(prepared)};
        // Until its text is compared the result in hand says nothing true of the side ("0 lines",
        // every line of the other side removed); with both sides empty no comparison comes and
        // the state ends at once.
        awaitingResult_.insert(side);
        replaceText(*text, name, side);
        // The comparison the text scheduled settles what waited for it.
        leavePair(side, true, false);
        arriving_.reset();
        // Kept only for the text it was made from.
        prepared_.erase(side);
        // The text is in the model but may not be on screen yet. The side then counts as loading
        // until loadShown is called for it.
        if (loadShowing_ && loadShowing_(side)) {
            showing_.insert(side);
            loading_.insert(side);
        }
        if (!awaitingResult_.empty() || !showing_.empty()) {
            Q_EMIT loadingChanged();
        }
        return;
    }
    fileErrors_[side] = FileError{name, error.value_or(TextDiffFileError::unreadable)};
    Q_EMIT fileErrorsChanged();
}

// Accepts a product only while the side still holds the text it was made from, so a late one is
// ignored.
void TextDiffModel::keepPrepared(Side side, const QString& text, std::shared_ptr<void> product) {
    if (product && text == this->text(side)) {
        prepared_[side] = Prepared{text, std::move(product)};
    }
}

// Hands the product out once: the entry stays with a null product, and a second call for the same
// text returns null.
std::shared_ptr<void> TextDiffModel::takePrepared(Side side, const QString& text) {
    const auto found = prepared_.find(side);
    if (found == prepared_.end() || found->second.text != text) {
        return nullptr;
    }
    return std::exchange(found->second.product, nullptr);
}

// ---- Comparison --------------------------------------------------------------------------------

void TextDiffModel::scheduleComparison(std::chrono::milliseconds delay) {
    delay_.stop();
    pending_.reset();
    if (comparison_) {
        comparison_->cancel();
        comparison_.reset();
    }
    // Cancelling is not enough, since a finished result may already be queued for the main thread.
    // If number 4 is on its way and an edit makes the generation 5, number 4 is discarded on
    // arrival.
    const int number = ++generation_;
    // One empty side is still compared with the other; only two empty ones mean there is no
    // result.
    if (originalText_.isEmpty() && changedText_.isEmpty()) {
        setIsComparing(false);
        applyResult(nullptr);
        settleAwaitingSides();
        return;
    }
    // The request carries its own copies of the texts and options, so the members can change while
    // the queue works.
    PendingComparison pending{number, originalText_, changedText_, options_};
    if (delay.count() <= 0) {
        startComparison(std::move(pending));
        return;
    }
    pending_ = std::move(pending);
    delay_.start(delay);
}

void TextDiffModel::startComparison(PendingComparison pending) {
    setIsComparing(true);
    CancellationSource source;
    comparison_ = source;
    compareQueue_->async([self = QPointer<TextDiffModel>(this), token = source.token(), pending = std::move(pending),
                          collapses = collapsesUnchanged_] {
        std::shared_ptr<const TextDiffResult> result;
        try {
            result = std::make_shared<const TextDiffResult>(
                TextDiffResult::compare(pending.left, pending.right, pending.options, token));
        } catch (const CancellationError&) {
            // Nothing is posted: scheduleComparison has already replaced this request with a newer
            // one or with the empty state.
            return;
        }
        // Here rather than on the main thread: two million rows' items took it a while.
        auto items = std::make_shared<const std::vector<TextDiffDisplayItem>>(
            displayItems(result.get(), collapses, {}));
        runOnMain([self, number = pending.number, result = std::move(result), items = std::move(items), collapses] {
            if (!self || self->generation_ != number) {
                return;
            }
            self->comparison_.reset();
            self->setIsComparing(false);
            self->applyResult(result, items, collapses);
            // Comes after applyResult, so that listeners told the wait is over already see the new
            // result.
            self->settleAwaitingSides();
        });
    });
}

void TextDiffModel::applyResult(std::shared_ptr<const TextDiffResult> result,
                                std::shared_ptr<const std::vector<TextDiffDisplayItem>> items, bool collapses) {
    // Freeing the rows and lines of two 10 MB texts held the window for tens of milliseconds.
    releaseElsewhere(std::exchange(result_, std::move(result)));
    resultSwapped_ = false;
    // The current hunk, the focus and the opened folds are positions in the former result and
    // would point at the wrong rows in this one.
    currentHunk_.reset();
    focus_.reset();
    expandedFolds_.clear();
    Q_EMIT resultChanged();
    Q_EMIT focusChanged();
    // The items were built with no fold opened and with the collapse setting at the start of the
    // comparison. If the setting has changed since, they are built again here.
    if (items && collapses == collapsesUnchanged_) {
        releaseElsewhere(std::exchange(items_, std::move(items)));
        Q_EMIT itemsChanged();
        return;
    }
    rebuildItems();
}

// Uses no state of the model, which lets it run on the compare queue as well as the main thread.
std::vector<TextDiffDisplayItem> TextDiffModel::displayItems(const TextDiffResult* result, bool collapses,
                                                             const QSet<int>& expanded) {
    std::vector<TextDiffDisplayItem> items;
    if (result == nullptr) {
        return items;
    }
    const int n = static_cast<int>(result->rows.size());
    // A fold stands for several rows, so there are rarely more items than rows: growing the
    // list item by item copied two million of them again and again.
    items.reserve(static_cast<std::size_t>(n));
    if (!collapses) {
        for (int i = 0; i < n; ++i) {
            items.push_back(TextDiffDisplayItem::row(i));
        }
        return items;
    }
    int cursor = 0;
    for (const auto& hunk : result->hunks) {
        // Starting no earlier than the cursor keeps rows from appearing twice. With a context of 3
        // rows, a hunk over rows 10 and 11 shows 7 to 14 and leaves the cursor at 15; a next hunk
        // at row 16 would begin its context at 13 but starts at 15.
        const int start = std::max(cursor, hunk.rows.lowerBound - kContextRows);
        TextDiffDisplayItem::appendUnchangedRun(cursor, start, kMinimumFold, expanded, items);
        const int end = std::min(hunk.rows.upperBound + kContextRows, n);
        for (int i = start; i < end; ++i) {
            items.push_back(TextDiffDisplayItem::row(i));
        }
        cursor = std::max(cursor, end);
    }
    // Covers the rows after the last hunk, or all of them when there are no hunks.
    TextDiffDisplayItem::appendUnchangedRun(cursor, n, kMinimumFold, expanded, items);
    if (items.size() < items.capacity() / 2) {
        // Mostly folded: the room reserved for every row would stay taken while it lives.
        items.shrink_to_fit();
    }
    return items;
}

// Builds a new list instead of changing the old one, which is shared as const: a holder of the
// former pointer keeps a consistent list.
void TextDiffModel::rebuildItems() {
    releaseElsewhere(
        std::exchange(items_, std::make_shared<const std::vector<TextDiffDisplayItem>>(
                                  displayItems(result_.get(), collapsesUnchanged_, expandedFolds_))));
    Q_EMIT itemsChanged();
}

// ---- Navigation --------------------------------------------------------------------------------

namespace {
int hunkCount(const TextDiffResult* result) {
    return result ? static_cast<int>(result->hunks.size()) : 0;
}
}  // namespace

// With no hunk focused yet, both directions are open as long as there is a hunk.
bool TextDiffModel::canGoToPreviousChange() const {
    return hunkCount(result()) > 0 && (!currentHunk_ || *currentHunk_ != 0);
}

bool TextDiffModel::canGoToNextChange() const {
    const int h = hunkCount(result());
    return h > 0 && (!currentHunk_ || *currentHunk_ < h - 1);
}

void TextDiffModel::goToNextChange() {
    const int h = hunkCount(result());
    if (h == 0) {
        return;
    }
    // With 3 hunks, no focus leads to 0, then 1, then 2, and a further call stays at 2.
    focusHunk(currentHunk_ ? std::min(h - 1, *currentHunk_ + 1) : 0);
}

void TextDiffModel::goToPreviousChange() {
    const int h = hunkCount(result());
    if (h == 0) {
        return;
    }
    // Going backwards without a current hunk begins at the last one.
    focusHunk(currentHunk_ ? std::max(0, *currentHunk_ - 1) : h - 1);
}

void TextDiffModel::focusHunk(int index) {
    if (index < 0 || index >= hunkCount(result())) {
        return;
    }
    currentHunk_ = index;
    // The request number grows with each call, so asking for the same hunk again still gives a
    // different Focus. It restarts at 1 after a new result.
    focus_ = Focus{index, focus_ ? focus_->request + 1 : 1};
    Q_EMIT focusChanged();
}

}  // namespace brimvale
