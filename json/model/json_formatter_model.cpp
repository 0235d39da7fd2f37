/*
 * Carries a text change through a debounce wait, a background parse and one applying step on the
 * main thread. scheduleParse invalidates whatever is in flight, startParse builds document, rows,
 * summary and output from captured copies, and applyParseOutcome swaps them in together, calling
 * scheduleFormat if the options have changed meanwhile. Copy and save queue behind this through
 * waitForPendingWork, so a path that ends work must clear its job or flag first and then reach
 * settleIfIdle.
 */
#include "json/model/json_formatter_model.h"

#include "core/atomic_file.h"
#include "core/error.h"
#include "platform/dispatch/main_thread.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QThreadPool>

namespace brimvale {
namespace {

bool isBlank(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
    });
}

// Length first: most unequal texts differ in length.
bool sameText(const QString& a, const QString& b) {
    return a.size() == b.size() && a == b;
}

void putOnClipboard(QClipboard* clipboard, const QString& text) {
    if (clipboard == nullptr) {
        return;
    }
    clipboard->clear();
    clipboard->setText(text);
}

}  // namespace

// What one background parse produces.
struct JSONFormatterModel::ParseOutcome {
    // Either error is set or the other fields are, never both; a cancelled parse is passed on as a
    // null ParseOutcome pointer.
    std::shared_ptr<const JSONDocument> document;
    std::optional<JSONParseError> error;
    JSONExpansion expanded;
    std::vector<int> rows;
    std::optional<JSONDocumentSummary> summary;
    std::shared_ptr<const JSONFormattedOutput> output;
};

JSONFormatterModel::JSONFormatterModel(std::chrono::milliseconds debounce, QObject* parent)
    : JSONFormatterModel(debounce, JSONDebounceTimer::make(), parent) {}

JSONFormatterModel::JSONFormatterModel(std::chrono::milliseconds debounce, std::unique_ptr<JSONDebounceTimer> timer,
                                       QObject* parent)
    : QObject(parent), debounce_(debounce), timer_(std::move(timer)) {}

JSONFormatterModel::~JSONFormatterModel() {
    // The waiting callback holds a bare this, so it must not fire after the model is gone. Jobs
    // hold a QPointer instead: cancelling only spares them work, and a late result finds the
    // pointer null.
    timer_->stop();
    if (parseJob_) {
        parseJob_->cancel();
    }
    if (formatJob_) {
        formatJob_->cancel();
    }
}

// ---- Settings ----------------------------------------------------------------------------------

void JSONFormatterModel::setMode(Mode mode) {
    if (mode_ != mode) {
        mode_ = mode;
        Q_EMIT modeChanged();
    }
}

void JSONFormatterModel::setOptions(const JSONFormatOptions& options) {
    if (options_ == options) {
        return;
    }
    options_ = options;
    Q_EMIT optionsChanged();
    // Does nothing without a valid document; the next parse to start takes the new options itself.
    // One already running carries the old ones, which applyParseOutcome notices.
    scheduleFormat();
}

void JSONFormatterModel::setNotice(const std::optional<QString>& notice) {
    if (notice_ != notice) {
        notice_ = notice;
        Q_EMIT noticeChanged();
    }
}

void JSONFormatterModel::setIsLoadingFile(bool loading) {
    if (isLoadingFile_ != loading) {
        isLoadingFile_ = loading;
        Q_EMIT fileChanged();
    }
}

// ---- Text --------------------------------------------------------------------------------------

void JSONFormatterModel::updateText(const QString& text) {
    if (sameText(text, text_)) {
        return;
    }
    text_ = text;
    Q_EMIT textChanged();
    setNotice(std::nullopt);
    scheduleParse();
}

void JSONFormatterModel::replaceText(const QString& text, const std::optional<QString>& fileName) {
    // A read still running is superseded: its result will find a newer request number.
    ++loadRequest_;
    loading_ = false;
    setIsLoadingFile(false);
    if (fileName_ != fileName) {
        fileName_ = fileName;
        Q_EMIT fileChanged();
    }
    setNotice(std::nullopt);
    // Raised even when the text is equal, and never by updateText, so a view can tell a text set
    // from outside from its own editor's change.
    ++textRevision_;
    if (!sameText(text, text_)) {
        text_ = text;
        Q_EMIT textChanged();
        Q_EMIT textRevisionChanged();
        scheduleParse();
    } else {
        Q_EMIT textRevisionChanged();
    }
    // With an equal text nothing was scheduled, so waiters held back only by the superseded read
    // would otherwise be left waiting.
    settleIfIdle();
}

void JSONFormatterModel::scheduleParse() {
    timer_->stop();
    if (parseJob_) {
        parseJob_->cancel();
        parseJob_.reset();
    }
    if (formatJob_) {
        formatJob_->cancel();
        formatJob_.reset();
    }
    // Cancelling above only saves work; correctness rests on these two counters, because a result
    // already on its way to the main thread carries an old number and is dropped.
    const int generation = ++parseGeneration_;
    ++formatGeneration_;
    // Blank text needs no job, so this branch must settle the waiters itself. document_ and
    // expanded_ survive, which lets the next valid text inherit the open nodes.
    if (isBlank(text_)) {
        isValidating_ = false;
        status_ = Status{};
        summary_.reset();
        output_.reset();
        rows_.clear();
        ++treeRevision_;
        ++resultRevision_;
        Q_EMIT statusChanged();
        Q_EMIT outputChanged();
        Q_EMIT treeChanged();
        settleIfIdle();
        return;
    }
    // Announced once per burst of edits; the earlier status and results stay in place until the
    // new parse is applied.
    if (!isValidating_) {
        isValidating_ = true;
        Q_EMIT statusChanged();
    }
    const auto delay = text_.size() > kLongTextUnits ? debounce_ * 2 : debounce_;
    // The expansion revision is taken when the wait begins, but startParse copies expanded_ when
    // it ends. A node toggled in between costs a recomputation in applyParseOutcome, and no state
    // is lost.
    timer_->start(delay, [this, generation, revision = expansionRevision_] {
        if (generation == parseGeneration_) {
            startParse(text_, generation, revision);
        }
    });
}

void JSONFormatterModel::startParse(QString text, int generation, int expansionRevision) {
    ++parsesStarted_;
    CancellationSource source;
    parseJob_ = source;
    // The worker uses only captured copies, and previous keeps the old document alive even if the
    // model replaces it meanwhile. self is tested only back on the main thread, where the model
    // lives.
    QThreadPool::globalInstance()->start([self = QPointer<JSONFormatterModel>(this), source, text = std::move(text),
                                          previous = document_, previousExpanded = expanded_, options = options_,
                                          generation, expansionRevision] {
        const CancellationToken token = source.token();
        auto outcome = std::make_shared<ParseOutcome>();
        try {
            auto result = JSONDocument::parse(text, &token);
            if (auto* error = std::get_if<JSONParseError>(&result)) {
                outcome->error = std::move(*error);
            } else {
                // The expansion and row steps take no token, so a cancelled parse has to stop
                // before them.
                token.throwIfCancelled();
                auto document = std::make_shared<const JSONDocument>(std::get<JSONDocument>(std::move(result)));
                outcome->expanded = json_tree::expansionForNewDocument(previous.get(), previousExpanded, *document);
                outcome->rows = json_tree::visibleRows(*document, outcome->expanded);
                outcome->summary = JSONDocumentSummary::of(*document, text.toUtf8().size());
                outcome->output = JSONFormattedOutput::make(*document, options, &token);
                outcome->document = std::move(document);
            }
        } catch (const CancellationError&) {
            outcome.reset();
        }
        runOnMain([self, outcome = std::move(outcome), options, generation, expansionRevision] {
            if (!self || generation != self->parseGeneration_) {
                return;
            }
            self->parseJob_.reset();
            if (outcome) {
                self->applyParseOutcome(outcome, options, expansionRevision);
            }
            // Must follow applyParseOutcome, which may have started a format for changed options;
            // waiters then go on waiting for that output.
            self->settleIfIdle();
        });
    });
}

void JSONFormatterModel::applyParseOutcome(std::shared_ptr<ParseOutcome> outcome, const JSONFormatOptions& options,
                                           int expansionRevision) {
    isValidating_ = false;
    ++resultRevision_;
    // An invalid text replaces only the status: document, rows, summary and output stay as they
    // were, so users of output_ must also ask isValid().
    if (outcome->error) {
        status_ = Status{Status::Case::invalid, outcome->error};
        Q_EMIT statusChanged();
        return;
    }
    // A format still running works on the document about to be replaced. Raising its generation
    // also drops a result that is finished but not yet delivered.
    if (formatJob_) {
        formatJob_->cancel();
        formatJob_.reset();
    }
    ++formatGeneration_;
    if (expansionRevision != expansionRevision_ && document_) {
        // The user opened or closed nodes while this parse ran: carry that state instead.
        outcome->expanded = json_tree::expansionForNewDocument(document_.get(), expanded_, *outcome->document);
        outcome->rows = json_tree::visibleRows(*outcome->document, outcome->expanded);
    }
    // Replaced only now, since the step above maps the expansion from the old document. The fields
    // are all set before the first signal, so no slot sees rows of one document beside another's
    // nodes.
    document_ = outcome->document;
    ++documentRevision_;
    expanded_ = std::move(outcome->expanded);
    rows_ = std::move(outcome->rows);
    ++treeRevision_;
    summary_ = outcome->summary;
    output_ = outcome->output;
    status_ = Status{Status::Case::valid, std::nullopt};
    Q_EMIT treeChanged();
    Q_EMIT outputChanged();
    Q_EMIT statusChanged();
    // These are the options the worker formatted with; if minify was switched on during the parse,
    // say, a second format replaces the output just published.
    if (options != options_) {
        scheduleFormat();
    }
}

void JSONFormatterModel::scheduleFormat() {
    if (!status_.isValid() || !document_) {
        return;
    }
    if (formatJob_) {
        formatJob_->cancel();
    }
    const int generation = ++formatGeneration_;
    CancellationSource source;
    formatJob_ = source;
    QThreadPool::globalInstance()->start(
        [self = QPointer<JSONFormatterModel>(this), source, document = document_, options = options_, generation] {
            const CancellationToken token = source.token();
            std::shared_ptr<const JSONFormattedOutput> output;
            try {
                output = JSONFormattedOutput::make(*document, options, &token);
            } catch (const CancellationError&) {
            }
            runOnMain([self, output = std::move(output), generation] {
                if (!self || generation != self->formatGeneration_) {
                    return;
                }
                self->formatJob_.reset();
                // A cancelled format arrives as null and leaves the earlier output in place.
                if (output) {
                    self->output_ = output;
                    Q_EMIT self->outputChanged();
                }
                self->settleIfIdle();
            });
        });
}

// ---- Tree --------------------------------------------------------------------------------------

void JSONFormatterModel::setExpanded(const JSONExpansion& expanded) {
    if (!document_ || expanded == expanded_) {
        return;
    }
    // An arriving parse compares this number and, if it has moved, carries over the expansion set
    // here instead of the one it started from.
    ++expansionRevision_;
    expanded_ = expanded;
    rows_ = json_tree::visibleRows(*document_, expanded_);
    ++treeRevision_;
    Q_EMIT treeChanged();
}

void JSONFormatterModel::toggleExpansion(int node, bool recursive) {
    if (!status_.isValid() || !document_ || node < 0 || node >= document_->size() ||
        !document_->node(node).isContainer()) {
        return;
    }
    JSONExpansion next = expanded_;
    // The node's own state decides for the whole subtree: with node 3 open and a container 5 below
    // it closed, a recursive toggle leaves 5 closed and does not flip it.
    const bool isExpanded = expanded_.contains(node);
    if (!recursive) {
        if (isExpanded) {
            next.erase(node);
        } else {
            next.insert(node);
        }
    } else {
        for (const int each : json_tree::containerNodes(*document_, node)) {
            if (isExpanded) {
                next.erase(each);
            } else {
                next.insert(each);
            }
        }
    }
    setExpanded(next);
}

void JSONFormatterModel::expandNode(int node, bool recursive) {
    if (!status_.isValid() || !document_ || node < 0 || node >= document_->size() ||
        !document_->node(node).isContainer()) {
        return;
    }
    JSONExpansion next = expanded_;
    if (recursive) {
        const JSONExpansion below = json_tree::containerNodes(*document_, node);
        next.insert(below.begin(), below.end());
    } else {
        next.insert(node);
    }
    setExpanded(next);
}

void JSONFormatterModel::expandAll() {
    if (status_.isValid() && document_) {
        setExpanded(json_tree::containerNodes(*document_, 0));
    }
}

void JSONFormatterModel::collapseAll() {
    if (status_.isValid() && document_) {
        // A container root, node 0, stays open so that its direct children remain visible; a
        // scalar root has nothing to open.
        setExpanded(document_->node(0).isContainer() ? JSONExpansion{0} : JSONExpansion{});
    }
}

std::optional<QString> JSONFormatterModel::valueText(int node) const {
    if (!document_ || node < 0 || node >= document_->size()) {
        return std::nullopt;
    }
    // A container is formatted afresh with the current options, on the calling thread. The status
    // is not asked, so this also works on the document kept from the last valid text.
    if (document_->node(node).isContainer()) {
        return JSONFormatter::format(*document_, options_, node, false).text;
    }
    return document_->valueText(node);
}

void JSONFormatterModel::copyValue(int node, QClipboard* clipboard) const {
    if (const auto text = valueText(node)) {
        putOnClipboard(clipboard, *text);
    }
}

void JSONFormatterModel::copyKey(int node, QClipboard* clipboard) const {
    if (!document_ || node < 0 || node >= document_->size() || !document_->node(node).hasKey) {
        return;
    }
    putOnClipboard(clipboard, document_->keyText(node));
}

// ---- Files and clipboard -----------------------------------------------------------------------

void JSONFormatterModel::pasteText(QClipboard* clipboard) {
    const QMimeData* data = clipboard != nullptr ? clipboard->mimeData() : nullptr;
    if (data == nullptr || !data->hasText()) {
        setNotice(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "The clipboard does not contain text.")));
        return;
    }
    replaceText(data->text());
}

void JSONFormatterModel::loadFile(const QString& path) {
    const int request = ++loadRequest_;
    loading_ = true;
    setIsLoadingFile(true);
    setNotice(std::nullopt);
    QThreadPool::globalInstance()->start([self = QPointer<JSONFormatterModel>(this), request, path] {
        auto result = readJSONFile(path);
        runOnMain([self, request, path, result = std::move(result)]() mutable {
            if (self) {
                self->finishLoad(request, path, std::move(result));
            }
        });
    });
}

void JSONFormatterModel::refuseDrop() {
    setNotice(QStringLiteral(
        QT_TRANSLATE_NOOP("Localizable", "A folder can’t be opened here. Drop a .json file instead.")));
}

void JSONFormatterModel::finishLoad(int request, const QString& path, std::variant<QString, JSONFileFailure> result) {
    // If read 4 arrives after loadFile has issued 5, it ends here, and loading_ stays true for
    // read 5.
    if (request != loadRequest_) {
        return;
    }
    loading_ = false;
    if (auto* failure = std::get_if<JSONFileFailure>(&result)) {
        setIsLoadingFile(false);
        setNotice(failure->message);
        settleIfIdle();
        return;
    }
    // replaceText clears the loading state and settles; the failure branch does both itself and
    // leaves text and file name untouched.
    replaceText(std::get<QString>(result), QFileInfo(path).fileName());
}

void JSONFormatterModel::copyFormatted(QClipboard* clipboard, std::function<void()> done) {
    // Runs at once when nothing is pending, so done may be called before this method returns. done
    // also follows a notice, but is not called once the model is gone.
    waitForPendingWork([self = QPointer<JSONFormatterModel>(this), clipboard = QPointer<QClipboard>(clipboard),
                        done = std::move(done)] {
        if (!self) {
            return;
        }
        if (self->status_.isValid() && self->output_) {
            putOnClipboard(clipboard, self->output_->formatted().text);
        } else {
            self->setNotice(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "There is no valid JSON to copy.")));
        }
        if (done) {
            done();
        }
    });
}

void JSONFormatterModel::save(const QString& path, std::function<void()> done) {
    waitForPendingWork([self = QPointer<JSONFormatterModel>(this), path, done = std::move(done)] {
        if (!self) {
            return;
        }
        if (self->status_.isValid() && self->output_) {
            try {
                AtomicFile::write(path, self->output_->formatted().text.toUtf8());
                self->setNotice(std::nullopt);
            } catch (const Error&) {
                self->setNotice(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "The file could not be saved.")));
            }
        } else {
            self->setNotice(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "There is no valid JSON to save.")));
        }
        if (done) {
            done();
        }
    });
}

QString JSONFormatterModel::suggestedFileName() const {
    QString base = QStringLiteral("formatted");
    if (fileName_) {
        const qsizetype dot = fileName_->lastIndexOf(u'.');
        // Only the last suffix goes, and a leading dot starts no suffix: data.v2.json becomes
        // data.v2.min.json when minified, and .env becomes .env.json otherwise.
        base = dot > 0 ? fileName_->left(dot) : *fileName_;
    }
    if (options_.minify) {
        base += QStringLiteral(".min");
    }
    return base + QStringLiteral(".json");
}

bool JSONFormatterModel::hasPendingWork() const {
    // The step from wait to parse leaves no gap: the timer is inactive while its callback runs,
    // but that callback sets parseJob_ before control returns to the event loop.
    return loading_ || timer_->isActive() || parseJob_.has_value() || formatJob_.has_value();
}

void JSONFormatterModel::waitForPendingWork(std::function<void()> settled) {
    settledWaiters_.push_back(std::move(settled));
    settleIfIdle();
}

void JSONFormatterModel::settleIfIdle() {
    if (hasPendingWork() || settledWaiters_.empty()) {
        return;
    }
    // The list is emptied before the first waiter runs, because a waiter may call
    // waitForPendingWork and add to settledWaiters_ during the loop. The batch runs on even if one
    // of them starts new work.
    auto waiters = std::move(settledWaiters_);
    settledWaiters_.clear();
    for (auto& each : waiters) {
        each();
    }
}

}  // namespace brimvale
