/*
 * Runs disk scans, clean-up planning and file removal on the global thread pool and brings their
 * outcomes back to the model on the main thread. startScan launches the scan operation, and its
 * result returns through runOnMain to finishScan. A request from makeCleanupRequest becomes a plan
 * in prepareReview, is carried out by performCleanup, and applyCleanupReport then trims the stored
 * results. scanID_ is renewed when results are replaced, cleared or trimmed, so isCurrent can
 * refuse a request built before that. Scans and clean-ups exclude each other through progress_ and
 * cleanupProgress_.
 */
#include "disk/model/disk_cleanup_model.h"

#include "core/error.h"
#include "disk/cleanup/cleanup_catalogue.h"
#include "disk/cleanup/cleanup_scanner.h"
#include "platform/dispatch/main_thread.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QPointer>
#include <QThreadPool>

#include <fcntl.h>
#include <unistd.h>

#include <set>

namespace brimvale {

namespace {

// Findings under such a rule can enter the selection, yet they are left out of selected sizes,
// requests and the retained list.
bool isKeptRule(const DiskCleanupResult& result) {
    return result.rule.risk == DiskCleanupRisk::kept;
}

// isCurrent compares two of these lists as vectors, so order and count matter there, not just
// membership.
std::vector<QString> requestURLs(const DiskCleanupModel::CleanupRequest& request) {
    return findingURLs(request.findings);
}

QSet<QString> requestURLSet(const DiskCleanupModel::CleanupRequest& request) {
    QSet<QString> urls;
    for (const auto& finding : request.findings) {
        urls.insert(finding.url);
    }
    return urls;
}

// The work may wait for a free pool thread and can outlive the model, so closures passed here
// carry copies and a QPointer instead of `this`.
void inBackground(std::function<void()> work) {
    QThreadPool::globalInstance()->start(std::move(work));
}

}  // namespace

// One is made per started scan. Its address doubles as the scan's identity when the worker's last
// step checks whether it still belongs to the model.
struct DiskCleanupModel::ScanTask {
    CancellationSource cancel;
};

DiskCleanupModel::DiskCleanupModel(std::function<bool()> checkFullDiskAccess, ScanOperation scan, QObject* parent)
    : QObject(parent), checkFullDiskAccess_(std::move(checkFullDiskAccess)), scanOperation_(std::move(scan)) {}

DiskCleanupModel::~DiskCleanupModel() {
    if (scan_) {
        // This asks the worker to stop without waiting for it. The worker can run on because it
        // owns copies of the operation and the token.
        scan_->cancel.cancel();
    }
}

bool DiskCleanupModel::probeFullDiskAccess() {
    // Opening for reading needs the read permission that listing the folder needs, and O_DIRECTORY
    // makes the call fail for anything but a directory.
    const int fd = ::open(QDir::homePath().toUtf8().constData(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

std::vector<DiskCleanupVolumeResult> DiskCleanupModel::defaultScan(const ScanProgress& progress,
                                                                   const CancellationToken& cancel) {
    // The build tool's custom build-data setting lives in its preferences on a Mac; nothing on
    // Linux holds it, so there is none.
    const auto inputs = currentCatalogueInputs(QDir::homePath(), writableVolumeRoots(), std::nullopt);
    const auto rules = buildCleanupRules(inputs);
    const DiskCleanupScanner scanner(rules, QDateTime::currentDateTime(), QLocale::system().uiLanguages());
    const int total = static_cast<int>(rules.size());
    auto results = scanner.scan([&](int position, const DiskCleanupRule& rule) { progress(position, total, rule); },
                                cancel);
    // A cancellation that comes as late as the last rule still ends the work here, before the
    // results are split by volume.
    cancel.throwIfCancelled();
    const auto probe = CleanupVolumeProbe::system();
    CleanupVolumeLookup lookup(*probe);
    return splitResultsByVolume(results, lookup);
}

// Emits only when the answer differs from the last one. Losing access empties results and
// selection at once, while a running scan keeps scan_ until finishScan.
bool DiskCleanupModel::refreshFullDiskAccess() {
    const bool granted = checkFullDiskAccess_();
    if (granted == hasFullDiskAccess_) {
        return granted;
    }
    hasFullDiskAccess_ = granted;
    if (!granted) {
        if (scan_ && !isStopping_) {
            isStopping_ = true;
            scan_->cancel.cancel();
        }
        results_.reset();
        selection_.clear();
    }
    Q_EMIT changed();
    return granted;
}

void DiskCleanupModel::startScan() {
    // The access check comes last, so a call during a scan or clean-up returns without probing or
    // emitting.
    if (scan_ || cleanupProgress_ || !refreshFullDiskAccess()) {
        return;
    }
    // Progress starts at 0 of 1 with no rule. Reports from the worker are accepted only while this
    // holds a value.
    progress_ = Progress{};
    scan_ = std::make_shared<ScanTask>();
    const CancellationToken token = scan_->cancel.token();
    // Weak, so that the model alone decides how long the task lives.
    const std::weak_ptr<ScanTask> task = scan_;
    QPointer<DiskCleanupModel> model(this);
    inBackground([model, token, task, operation = scanOperation_] {
        std::optional<std::vector<DiskCleanupVolumeResult>> value;
        try {
            value = operation(
                [model, token](int position, int total, const DiskCleanupRule& rule) {
                    if (token.isCancelled()) {
                        return;
                    }
                    runOnMain([model, token, position, total, rule] {
                        // Checked again on the main thread, because a stop can arrive between the
                        // worker's check and this step.
                        if (model && !token.isCancelled() && !model->isStopping_ && model->progress_) {
                            model->progress_ = Progress{position, total, rule};
                            Q_EMIT model->changed();
                        }
                    });
                },
                token);
        } catch (const CancellationError&) {
            value.reset();
        }
        // An operation may return normally although it was cancelled; its value is dropped as
        // well.
        if (token.isCancelled()) {
            value.reset();
        }
        runOnMain([model, task, value = std::move(value)]() mutable {
            // A task the model no longer holds (it was destroyed) changes nothing.
            if (model && model->scan_ && model->scan_ == task.lock()) {
                model->finishScan(std::move(value));
            }
        });
    });
    Q_EMIT changed();
}

// An empty value means the scan was cancelled. Earlier results, selection and scanID_ then stay as
// they were, as long as access still holds.
void DiskCleanupModel::finishScan(std::optional<std::vector<DiskCleanupVolumeResult>> value) {
    // Released before the access check, which would otherwise take the scan for a running one and
    // try to stop it.
    scan_.reset();
    // isStopping_ catches a stop made after the worker had last looked at its token: a complete
    // result may arrive and is still dropped.
    if (refreshFullDiskAccess() && value && !isStopping_) {
        selection_.clear();
        results_ = std::move(value);
        scanID_ = QUuid::createUuid();
    }
    progress_.reset();
    isStopping_ = false;
    Q_EMIT changed();
}

// Only asks for the stop. isScanning stays true until the worker answers and finishScan runs.
void DiskCleanupModel::stopScan() {
    if (!scan_ || isStopping_) {
        return;
    }
    isStopping_ = true;
    scan_->cancel.cancel();
    Q_EMIT changed();
}

void DiskCleanupModel::clearResults() {
    if (progress_ || cleanupProgress_ || !results_) {
        return;
    }
    results_.reset();
    selection_.clear();
    scanID_ = QUuid::createUuid();
    Q_EMIT changed();
}

// URLs are not checked against the results. Selecting is allowed during a scan, but new results
// clear the selection.
void DiskCleanupModel::setSelection(const std::vector<DiskCleanupFinding>& findings, bool isSelected) {
    if (!hasFullDiskAccess_ || cleanupProgress_) {
        return;
    }
    for (const auto& finding : findings) {
        if (isSelected) {
            selection_.insert(finding.url);
        } else {
            selection_.remove(finding.url);
        }
    }
    Q_EMIT changed();
}

// A URL listed under two rules counts twice: 10 bytes selected under both give 20, though
// makeCleanupRequest takes that finding once.
std::int64_t DiskCleanupModel::selectedBytes(const std::vector<DiskCleanupResult>& results) const {
    std::int64_t total = 0;
    for (const auto& result : results) {
        if (isKeptRule(result)) {
            continue;
        }
        for (const auto& finding : result.findings) {
            if (selection_.contains(finding.url)) {
                total = saturatingAdd(total, finding.bytes);
            }
        }
    }
    return total;
}

DiskCleanupModel::CleanupRequest DiskCleanupModel::makeCleanupRequest(const DiskCleanupVolumeResult& volume) const {
    CleanupRequest request{volume.volume, {}, scanID_};
    QSet<QString> taken;
    for (const auto& result : volume.rules) {
        if (isKeptRule(result)) {
            continue;
        }
        for (const auto& finding : result.findings) {
            // The first finding with a given URL wins, in rule order.
            if (selection_.contains(finding.url) && !taken.contains(finding.url)) {
                taken.insert(finding.url);
                request.findings.push_back(finding);
            }
        }
    }
    return request;
}

bool DiskCleanupModel::isCurrent(const CleanupRequest& request) const {
    if (progress_ || cleanupProgress_ || !hasFullDiskAccess_ || request.scanID != scanID_ || !results_) {
        return false;
    }
    for (const auto& volume : *results_) {
        if (volume.volume.id == request.volume.id) {
            // Rebuilds the request from the present selection, so adding or removing a pick on
            // this volume makes the old one stale.
            return requestURLs(makeCleanupRequest(volume)) == requestURLs(request);
        }
    }
    return false;
}

void DiskCleanupModel::prepareReview(const CleanupRequest& request,
                                     std::function<void(std::optional<CleanupReview>)> done) {
    if (!isCurrent(request) || !results_) {
        runOnMain([model = QPointer(this), done = std::move(done)] {
            if (model) {
                done(std::nullopt);
            }
        });
        return;
    }
    // Gathered here because the worker must not read results_, which the main thread may change
    // meanwhile. Retained findings come from all volumes, not just the requested one.
    const QSet<QString> requested = requestURLSet(request);
    std::vector<DiskCleanupFinding> retained;
    std::vector<QString> protectedRoots;
    for (const auto& volume : *results_) {
        for (const auto& result : volume.rules) {
            if (!isKeptRule(result)) {
                for (const auto& finding : result.findings) {
                    if (!requested.contains(finding.url)) {
                        retained.push_back(finding);
                    }
                }
            }
            // Outside the kept check on purpose: the roots of kept rules must protect their
            // folders too.
            protectedRoots.insert(protectedRoots.end(), result.protectedRoots.begin(), result.protectedRoots.end());
        }
    }
    inBackground([model = QPointer(this), request, retained = std::move(retained),
                  protectedRoots = std::move(protectedRoots), done = std::move(done)]() mutable {
        std::optional<DiskCleanupPlan> plan;
        try {
            plan = DiskCleanupCleaner::makePlan(request.findings, retained, protectedRoots);
        } catch (const CancellationError&) {
            plan.reset();
        }
        runOnMain([model, request = std::move(request), plan = std::move(plan), done = std::move(done)] {
            if (!model) {
                return;
            }
            // The selection or results may have changed during planning, so the request has to
            // pass again.
            if (!plan || !model->isCurrent(request)) {
                done(std::nullopt);
                return;
            }
            done(CleanupReview{request, *plan});
        });
    });
}

void DiskCleanupModel::performCleanup(const CleanupReview& review) {
    // Access is refreshed first because losing it drops the results, and isCurrent then refuses
    // the request.
    if (!refreshFullDiskAccess() || !isCurrent(review.request) || review.plan.fileCount < 1) {
        return;
    }
    const QSet<QString> requested = requestURLSet(review.request);
    const int total = static_cast<int>(review.plan.groups.size());
    cleanupReport_.reset();
    // From here until the report is applied, new scans, selection changes, clearing and a second
    // clean-up are all refused.
    cleanupProgress_ = CleanupProgress{0, total};
    Q_EMIT changed();
    QPointer<DiskCleanupModel> model(this);
    inBackground([model, plan = review.plan, requested, total] {
        // The removal goes on even when the model is gone; only its reports are dropped.
        const DiskCleanupReport report = DiskCleanupCleaner::execute(plan, [model, total](int handled) {
            runOnMain([model, handled, total] {
                if (model && model->cleanupProgress_) {
                    model->cleanupProgress_ = CleanupProgress{handled, total};
                    Q_EMIT model->changed();
                }
            });
        });
        runOnMain([model, report, requested] {
            if (model) {
                model->applyCleanupReport(report, requested);
            }
        });
    });
}

void DiskCleanupModel::applyCleanupReport(const DiskCleanupReport& report, const QSet<QString>& requested) {
    scanID_ = QUuid::createUuid();
    // Matching goes by file identity, so a removed file listed under several findings leaves all
    // of them.
    std::set<DiskCleanupFileIdentity> removed;
    for (const auto& file : report.removed) {
        removed.insert(file.identity);
    }
    // Access may have been lost during the removal, which drops the results; the report is stored
    // even then.
    if (results_) {
        for (auto& volume : *results_) {
            for (auto& result : volume.rules) {
                std::vector<DiskCleanupFinding> kept;
                for (auto& finding : result.findings) {
                    // A finding without scanned files cannot be matched against the report, so it
                    // stays as it is.
                    if (finding.files.empty()) {
                        kept.push_back(std::move(finding));
                        continue;
                    }
                    std::vector<DiskCleanupScannedFile> left;
                    // The size is summed anew from the files left: of 10, 20 and 30 bytes with the
                    // 20 removed, 40 remain.
                    std::int64_t bytes = 0;
                    for (auto& file : finding.files) {
                        if (!removed.count(file.identity)) {
                            bytes = saturatingAdd(bytes, file.bytes);
                            left.push_back(std::move(file));
                        }
                    }
                    if (left.empty()) {
                        continue;
                    }
                    finding.files = std::move(left);
                    finding.bytes = bytes;
                    kept.push_back(std::move(finding));
                }
                result.findings = std::move(kept);
            }
        }
    }
    // Requested URLs are deselected even where some files could not be removed, so trying again
    // takes a new choice.
    for (const auto& url : requested) {
        selection_.remove(url);
    }
    cleanupProgress_.reset();
    cleanupReport_ = report;
    Q_EMIT changed();
}

}  // namespace brimvale
