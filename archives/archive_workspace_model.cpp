/*
 * Turns a selection of files and archives into one background compression or extraction at a time,
 * and reports state changes through a single signal. Added URLs are inspected on a pool thread;
 * the inspected inputs then decide the mode, the suggested name and which failed outcomes stay
 * listed. start() copies the options into a Job, and runJob() works through it on a pool thread
 * and posts progress, outcomes and the end to the main thread. Those posts carry a token that is
 * compared with inspection_ or generation_ on arrival. Members have no lock, so worker code
 * reaches them through runOnMain() alone.
 */
#include "archives/archive_workspace_model.h"

#include "archives/scoped_utf8_locale.h"
#include "platform/dispatch/main_thread.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QRunnable>
#include <QSet>
#include <QThreadPool>

#include <algorithm>
#include <chrono>

namespace brimvale {

namespace {

// Limits progress posts to about 12 a second (1000 / 80), so a fast archive does not flood the
// main thread's event queue.
constexpr auto kProgressInterval = std::chrono::milliseconds(80);

// The form in which URLs are stored and compared here: cleanPath() drops a trailing slash and
// resolves "..", so "/d/b.txt/" and "/d/b.txt" become equal.
QString localPath(const QUrl& url) {
    return QDir::cleanPath(url.toLocalFile());
}

// Needs the cleaned path: for "/d/photos/" QFileInfo would name "/d/photos" as the folder, while
// the cleaned form gives "/d".
QUrl folderOf(const QUrl& url) {
    return QUrl::fromLocalFile(QFileInfo(localPath(url)).path());
}

QString lastPathComponent(const QUrl& url) {
    return QFileInfo(localPath(url)).fileName();
}

// Builds the set that the duplicate, pruning and removal checks compare by; order and repeats are
// lost.
QSet<QUrl> urlsOf(const std::vector<ArchiveInput>& inputs) {
    QSet<QUrl> urls;
    for (const ArchiveInput& input : inputs) {
        urls.insert(input.url);
    }
    return urls;
}

// Whitespace that ends a name: spaces and tabs only, so a line break still counts as text.
QString trimSpacesAndTabs(const QString& text) {
    // For " \t " begin moves to 3 and meets end, the second loop does not run, and mid(3, 0) gives
    // an empty string.
    qsizetype begin = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (begin < end && blank(text[begin])) {
        ++begin;
    }
    while (end > begin && blank(text[end - 1])) {
        --end;
    }
    return text.mid(begin, end - begin);
}

void startInBackground(std::function<void()> work) {
    QThreadPool::globalInstance()->start(std::move(work));
}

}  // namespace

// A snapshot taken on the main thread, so the setters can change the next job while this one runs.
// The worker may copy the model pointer but must leave testing and using it to code posted to the
// main thread.
struct ArchiveWorkspaceModel::Job {
    QPointer<ArchiveWorkspaceModel> model;
    QUuid generation;
    Mode mode;
    std::vector<ArchiveInput> inputs;
    QString name;
    ArchiveFormat format;
    ArchiveZIPEncoding encoding;
    std::optional<QUrl> chosenDestination;
    std::optional<QUrl> compressionDestination;
    ArchiveService service;
    bool keepBoth;
    CancellationToken cancellation;
};

ArchiveWorkspaceModel::ArchiveWorkspaceModel(ArchiveService service, QObject* parent)
    : QObject(parent), service_(service) {}

// Does not wait for the worker. Results posted later find a null QPointer and are skipped.
ArchiveWorkspaceModel::~ArchiveWorkspaceModel() {
    if (operation_) {
        operation_->cancel();
    }
}

void ArchiveWorkspaceModel::setFormat(ArchiveFormat format) {
    format_ = format;
    Q_EMIT changed();
}

void ArchiveWorkspaceModel::setEncoding(ArchiveZIPEncoding encoding) {
    encoding_ = encoding;
    Q_EMIT changed();
}

void ArchiveWorkspaceModel::setName(const QString& name) {
    // An unchanged name sends no signal, which spares the listeners a full refresh.
    if (name_ == name) {
        return;
    }
    name_ = name;
    Q_EMIT changed();
}

void ArchiveWorkspaceModel::setChosenDestination(const std::optional<QUrl>& folder) {
    chosenDestination_ = folder;
    Q_EMIT changed();
}

// ---- Derived values ---------------------------------------------------------------------------

std::optional<QUrl> ArchiveWorkspaceModel::sharedParentFolder() const {
    // Without inputs there is no folder to share, and front() below would be invalid.
    if (inputs_.empty()) {
        return std::nullopt;
    }
    const QUrl first = folderOf(inputs_.front().url);
    // One differing folder is enough for no result: /a/one.txt and /b/two.txt give nullopt, and
    // compression then waits for a chosen folder.
    for (const ArchiveInput& input : inputs_) {
        if (folderOf(input.url) != first) {
            return std::nullopt;
        }
    }
    return first;
}

// The user's choice wins over the shared parent. It is empty when nothing was chosen and the
// inputs are spread over several folders or missing.
std::optional<QUrl> ArchiveWorkspaceModel::compressionDestination() const {
    return chosenDestination_ ? chosenDestination_ : sharedParentFolder();
}

bool ArchiveWorkspaceModel::isCompressionReady() const {
    // Trimming serves this test alone; the job receives name_ as typed.
    return compressionDestination().has_value() && !trimSpacesAndTabs(name_).isEmpty();
}

bool ArchiveWorkspaceModel::canStart() const {
    if (inputs_.empty() || isRunning_ || isInspecting_) {
        return false;
    }
    switch (mode_) {
        case Mode::compress:
            return isCompressionReady();
        case Mode::extract:
            // One readable archive is enough. Unreadable ones still go into the job and end as
            // outcomes of their own.
            return std::any_of(inputs_.begin(), inputs_.end(),
                               [](const ArchiveInput& input) { return input.isReadableArchive(); });
        case Mode::choose:
            // A mixed selection cannot start until switchToCompression() or extractArchivesOnly()
            // settles the mode.
            return false;
    }
    return false;
}

// Tests the outcome against the current mode, not whether it is still listed; start() checks that
// by id.
bool ArchiveWorkspaceModel::canRetry(const Outcome& outcome) const {
    return !outcome.succeeded() && outcome.mode == mode_ && !isRunning_ && !isInspecting_ &&
           (mode_ == Mode::extract || (mode_ == Mode::compress && isCompressionReady()));
}

bool ArchiveWorkspaceModel::showsZIPEncoding() const {
    return mode_ == Mode::extract &&
           std::any_of(inputs_.begin(), inputs_.end(), [](const ArchiveInput& input) {
               // An input whose kind is an issue holds no Archive, so get_if gives null and it
               // does not count.
               const auto* archive = std::get_if<ArchiveInput::Archive>(&input.kind);
               return archive != nullptr && archive->format == ArchiveFormat::zip;
           });
}

bool ArchiveWorkspaceModel::canSwitchToCompression() const {
    return mode_ == Mode::extract && !isRunning_ && !isInspecting_;
}

QString ArchiveWorkspaceModel::outputFolderName(const ArchiveInput& input) {
    return ArchiveService::extractionFolderName(localPath(input.url));
}

// For one input this is the folder to be created: /d/photos.zip without a choice gives /d/photos/.
// For several it is the chosen or shared folder, and nullopt means that each archive is extracted
// beside itself.
std::optional<QUrl> ArchiveWorkspaceModel::extractionTarget() const {
    if (inputs_.size() == 1) {
        const QUrl folder = chosenDestination_ ? *chosenDestination_ : folderOf(inputs_.front().url);
        return QUrl::fromLocalFile(localPath(folder) + QLatin1Char('/') + outputFolderName(inputs_.front()) +
                                   QLatin1Char('/'));
    }
    return compressionDestination();
}

QString ArchiveWorkspaceModel::suggestedName() const {
    if (inputs_.empty()) {
        return {};
    }
    if (inputs_.size() > 1) {
        return QStringLiteral("Archive");
    }
    const ArchiveInput& input = inputs_.front();
    // A directory keeps its whole name, dots included; other inputs lose their suffix, so
    // other.txt suggests "other".
    if (std::holds_alternative<ArchiveInput::Directory>(input.kind)) {
        return lastPathComponent(input.url);
    }
    return outputFolderName(input);
}

// ---- Selection --------------------------------------------------------------------------------

void ArchiveWorkspaceModel::add(const QList<QUrl>& urls) {
    // One inspection at a time: a second add() would replace the token and so discard the first
    // one's result.
    if (isRunning_ || isInspecting_) {
        return;
    }
    // Starting from the present inputs filters URLs that are already selected as well as repeats
    // within this call.
    QSet<QUrl> seen = urlsOf(inputs_);
    QList<QUrl> kept;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile()) {
            continue;
        }
        const QUrl standard = QUrl::fromLocalFile(localPath(url));
        if (!seen.contains(standard)) {
            seen.insert(standard);
            kept.append(standard);
        }
    }
    if (kept.isEmpty()) {
        return;
    }
    // Issued before the worker starts, so the result can be matched with this very request.
    const QUuid token = QUuid::createUuid();
    inspection_ = token;
    isInspecting_ = true;
    Q_EMIT changed();
    startInBackground([model = QPointer(this), token, kept] {
        std::vector<ArchiveInput> inspected;
        for (const QUrl& url : kept) {
            inspected.push_back(ArchiveInput::inspect(url));
        }
        runOnMain([model, token, inspected = std::move(inspected)]() mutable {
            // Tested on the main thread, where the model lives, so it cannot disappear between the
            // test and the call.
            if (model) {
                model->applyInspection(token, std::move(inspected));
            }
        });
    });
}

void ArchiveWorkspaceModel::applyInspection(const QUuid& token, std::vector<ArchiveInput> inspected) {
    // clear() resets inspection_, and an empty optional differs from any token, so an abandoned
    // inspection ends here.
    if (inspection_ != token) {
        return;
    }
    // Must be taken before the insert: inputsDidChange() compares name_ with what the old
    // selection suggested.
    const QString previous = suggestedName();
    // Adding to an empty selection begins a new batch, so earlier results, successes included,
    // leave the list.
    if (inputs_.empty()) {
        outcomes_.clear();
    }
    inputs_.insert(inputs_.end(), inspected.begin(), inspected.end());
    inputsDidChange(previous);
    isInspecting_ = false;
    inspection_.reset();
    Q_EMIT changed();
}

// Expects inputs_ already changed. One archive gives extract, an archive plus a text file gives
// choose, and no archive or an earlier switch to compression gives compress.
void ArchiveWorkspaceModel::inputsDidChange(const QString& previousSuggestion) {
    if (inputs_.empty()) {
        resetOptions();
    } else {
        const auto archives = std::count_if(inputs_.begin(), inputs_.end(),
                                            [](const ArchiveInput& input) { return input.isArchive(); });
        if (manualCompression_ || archives == 0) {
            mode_ = Mode::compress;
        } else if (archives == static_cast<qsizetype>(inputs_.size())) {
            mode_ = Mode::extract;
        } else {
            mode_ = Mode::choose;
        }
        // A name equal to the old suggestion counts as untouched: "Photos" turns into "Archive"
        // when a second input arrives, while a typed "Mine" stays.
        if (name_.isEmpty() || name_ == previousSuggestion) {
            name_ = suggestedName();
        }
    }
    pruneOutcomes();
}

// Leaves format_ alone, so the chosen format carries over to the next selection.
void ArchiveWorkspaceModel::resetOptions() {
    mode_ = Mode::compress;
    name_.clear();
    chosenDestination_.reset();
    encoding_ = ArchiveZIPEncoding::automatic;
    manualCompression_ = false;
}

void ArchiveWorkspaceModel::pruneOutcomes() {
    const QSet<QUrl> current = urlsOf(inputs_);
    std::erase_if(outcomes_, [&](const Outcome& outcome) {
        if (outcome.succeeded()) {
            return false;
        }
        const QSet<QUrl> own = urlsOf(outcome.inputs);
        // A failure stays while its inputs are all selected and its mode still fits; choose mode
        // drops none for its mode. A compression also needs the same set: after {a} failed, adding
        // b makes the set {a, b} and the failure goes, whereas a failed extraction of a stays.
        return !current.contains(own) || (mode_ != Mode::choose && outcome.mode != mode_) ||
               (outcome.mode == Mode::compress && own != current);
    });
}

void ArchiveWorkspaceModel::remove(const QUrl& url) {
    if (isRunning_ || isInspecting_) {
        return;
    }
    const QString previous = suggestedName();
    // Compares with the stored form, so the caller should pass a URL taken from inputs().
    std::erase_if(inputs_, [&](const ArchiveInput& input) { return input.url == url; });
    inputsDidChange(previous);
    Q_EMIT changed();
}

void ArchiveWorkspaceModel::clear() {
    // Unlike add() and remove(), this works during an inspection and abandons it by dropping the
    // token.
    if (isRunning_) {
        return;
    }
    inspection_.reset();
    isInspecting_ = false;
    inputs_.clear();
    // Successes stay listed until inputs are added to the empty selection.
    std::erase_if(outcomes_, [](const Outcome& outcome) { return !outcome.succeeded(); });
    resetOptions();
    Q_EMIT changed();
}

void ArchiveWorkspaceModel::switchToCompression() {
    // Holds until resetOptions(), so archives added later do not turn the mode back to extract.
    manualCompression_ = true;
    mode_ = Mode::compress;
    if (name_.isEmpty()) {
        name_ = suggestedName();
    }
    pruneOutcomes();
    Q_EMIT changed();
}

void ArchiveWorkspaceModel::extractArchivesOnly() {
    // Archives with an issue count as archives and stay selected.
    std::erase_if(inputs_, [](const ArchiveInput& input) { return !input.isArchive(); });
    mode_ = Mode::extract;
    pruneOutcomes();
    Q_EMIT changed();
}

// ---- Jobs -------------------------------------------------------------------------------------

void ArchiveWorkspaceModel::start(const std::optional<Outcome>& retrying, bool keepBoth) {
    if (retrying) {
        // A button may hold a copy of an outcome that has since left the list; such a retry is
        // ignored.
        const bool present = std::any_of(outcomes_.begin(), outcomes_.end(),
                                         [&](const Outcome& outcome) { return outcome.id == retrying->id; });
        if (!present || !canRetry(*retrying)) {
            return;
        }
    } else if (!canStart()) {
        return;
    }
    CancellationSource source;
    // Values follow the order of Job's fields. A retry takes its mode and inputs from the outcome,
    // but name, format, encoding and destination as they are now, so a changed folder takes
    // effect.
    Job job{QPointer(this),
            QUuid::createUuid(),
            retrying ? retrying->mode : mode_,
            retrying ? retrying->inputs : inputs_,
            name_,
            format_,
            encoding_,
            chosenDestination_,
            compressionDestination(),
            service_,
            keepBoth,
            source.token()};
    generation_ = job.generation;
    const QSet<QUrl> jobUrls = urlsOf(job.inputs);
    // Failures sharing an input with this job leave at once, since the job will report on that
    // input again.
    std::erase_if(outcomes_, [&](const Outcome& outcome) {
        return !outcome.succeeded() &&
               std::any_of(outcome.inputs.begin(), outcome.inputs.end(),
                           [&](const ArchiveInput& input) { return jobUrls.contains(input.url); });
    });
    isRunning_ = true;
    isCancelling_ = false;
    // Shows the first input until a report arrives; without a fraction the amount done is unknown.
    progress_ = ArchiveProgress{job.inputs.empty() ? QString() : lastPathComponent(job.inputs.front().url),
                                std::nullopt};
    // Stored before the signal, so a slot that calls cancel() from within changed() already
    // reaches this job.
    operation_ = source;
    Q_EMIT changed();
    startInBackground([job = std::move(job)] { runJob(job); });
}

void ArchiveWorkspaceModel::runJob(const Job& job) {
    // The time of the last forwarded report; the first one always passes.
    std::optional<std::chrono::steady_clock::time_point> lastReport;
    const ArchiveProgressSink sink = [&job, &lastReport](const ArchiveProgress& progress) {
        const auto now = std::chrono::steady_clock::now();
        // After a report at 0 ms, one at 50 ms is dropped and one at 90 ms passes. Dropped reports
        // are not sent later.
        if (lastReport && now - *lastReport < kProgressInterval) {
            return;
        }
        lastReport = now;
        // Copies the pointer and token, because this may run after runJob() has returned and the
        // job is gone.
        runOnMain([model = job.model, generation = job.generation, progress] {
            if (model) {
                model->applyProgress(generation, progress);
            }
        });
    };
    const auto deliver = [&job](Outcome outcome) {
        runOnMain([model = job.model, generation = job.generation, outcome = std::move(outcome)]() mutable {
            if (model) {
                model->record(std::move(outcome), generation);
            }
        });
    };
    const auto outcomeOf = [](Mode mode, std::vector<ArchiveInput> inputs,
                              const std::function<QString()>& work) -> std::optional<Outcome> {
        Outcome outcome{QUuid::createUuid(), mode, std::move(inputs), std::nullopt, std::nullopt};
        try {
            outcome.output = QUrl::fromLocalFile(work());
        } catch (const CancellationError&) {
            // A cancelled step leaves no outcome, so its inputs simply stay selected.
            return std::nullopt;
        } catch (const ArchiveFailure& failure) {
            outcome.failure = failure;
        } catch (const std::exception&) {
            // Other standard exceptions become an io failure, which keeps them from escaping the
            // pool thread.
            outcome.failure = ArchiveFailure(ArchiveFailure::Case::io);
        }
        return outcome;
    };

    if (job.mode == Mode::compress && job.compressionDestination) {
        QStringList paths;
        for (const ArchiveInput& input : job.inputs) {
            paths.append(localPath(input.url));
        }
        // All inputs go into one archive and share one outcome, so they succeed or fail together.
        if (auto outcome = outcomeOf(Mode::compress, job.inputs, [&] {
                return job.service.compress(paths, job.format, job.name,
                                            localPath(*job.compressionDestination), job.keepBoth, sink,
                                            job.cancellation);
            })) {
            deliver(std::move(*outcome));
        }
    } else if (job.mode == Mode::extract) {
        // Each archive has its own outcome, and a failure does not stop those after it.
        for (const ArchiveInput& input : job.inputs) {
            if (job.cancellation.isCancelled()) {
                break;
            }
            // Falls back to each archive's own folder, not a shared one, so archives from several
            // folders need no choice.
            const QUrl destination = job.chosenDestination ? *job.chosenDestination : folderOf(input.url);
            auto outcome = outcomeOf(Mode::extract, {input}, [&] {
                // Lives until the lambda returns and so covers the whole extract() call.
                const ScopedUtf8Locale locale;
                if (!locale.isActive()) {
                    throw ArchiveFailure(ArchiveFailure::Case::io);
                }
                return job.service.extract(localPath(input.url), localPath(destination), job.encoding,
                                           job.keepBoth, sink, job.cancellation);
            });
            if (outcome) {
                deliver(std::move(*outcome));
            }
        }
    }
    // Reached after success, failure and cancellation alike; without it isRunning_ would stay true
    // and block further jobs.
    runOnMain([model = job.model, generation = job.generation] {
        if (model) {
            model->finish(generation);
        }
    });
}

void ArchiveWorkspaceModel::applyProgress(const QUuid& generation, const ArchiveProgress& progress) {
    // Reports already on their way are dropped once cancelling has begun.
    if (generation_ != generation || isCancelling_) {
        return;
    }
    progress_ = progress;
    Q_EMIT changed();
}

void ArchiveWorkspaceModel::record(Outcome outcome, const QUuid& generation) {
    if (generation_ != generation) {
        return;
    }
    // Finished inputs leave the selection, failed ones stay for a retry. Outcomes count even while
    // cancelling, since that work was completed.
    if (outcome.succeeded()) {
        const QSet<QUrl> done = urlsOf(outcome.inputs);
        std::erase_if(inputs_, [&](const ArchiveInput& input) { return done.contains(input.url); });
    }
    outcomes_.push_back(std::move(outcome));
    Q_EMIT changed();
}

void ArchiveWorkspaceModel::finish(const QUuid& generation) {
    if (generation_ != generation) {
        return;
    }
    generation_.reset();
    operation_.reset();
    isRunning_ = false;
    isCancelling_ = false;
    progress_.reset();
    // Options are reset when nothing is left; with failed inputs remaining, name and destination
    // are kept for the retry.
    if (inputs_.empty()) {
        resetOptions();
    }
    Q_EMIT changed();
}

void ArchiveWorkspaceModel::cancel() {
    if (!isRunning_) {
        return;
    }
    // isRunning_ stays true until finish() arrives, as the worker may need time to stop.
    isCancelling_ = true;
    if (operation_) {
        operation_->cancel();
    }
    Q_EMIT changed();
}

}  // namespace brimvale
