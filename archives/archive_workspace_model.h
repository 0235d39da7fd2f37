#pragma once

#include "archives/archive_service.h"
#include "core/cancellation_token.h"

#include <QObject>
#include <QUrl>
#include <QUuid>

#include <optional>
#include <vector>

namespace brimvale {

// The model behind the compress-and-extract page: the selection of inputs (each inspected off
// the main thread), the mode that follows from it, the options of the next job, one job at a
// time on the archive service away from the main thread, its progress and cancellation, and the
// outcomes with their retries. Lives on the main thread; every operation is called there and is
// ignored in a state that does not allow it. Background results are applied only while the
// token issued for them is still current.
class ArchiveWorkspaceModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isInspecting READ isInspecting NOTIFY changed)
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY changed)
    Q_PROPERTY(bool isCancelling READ isCancelling NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(bool canStart READ canStart NOTIFY changed)

public:
    enum class Mode { compress, extract, choose };

    struct Outcome {
        QUuid id;
        Mode mode = Mode::compress;
        std::vector<ArchiveInput> inputs;
        std::optional<QUrl> output;
        std::optional<ArchiveFailure> failure;

        bool succeeded() const { return !failure.has_value(); }
    };

    explicit ArchiveWorkspaceModel(ArchiveService service, QObject* parent = nullptr);
    // Cancels a running job; its late results are dropped.
    ~ArchiveWorkspaceModel() override;

    const std::vector<ArchiveInput>& inputs() const { return inputs_; }
    Mode mode() const { return mode_; }
    const std::vector<Outcome>& outcomes() const { return outcomes_; }
    bool isInspecting() const { return isInspecting_; }
    bool isRunning() const { return isRunning_; }
    bool isCancelling() const { return isCancelling_; }
    const std::optional<ArchiveProgress>& progress() const { return progress_; }
    ArchiveFormat format() const { return format_; }
    ArchiveZIPEncoding encoding() const { return encoding_; }
    const QString& name() const { return name_; }
    const std::optional<QUrl>& chosenDestination() const { return chosenDestination_; }
    const ArchiveService& service() const { return service_; }

    // Written by the page; never affect a running job.
    void setFormat(ArchiveFormat format);
    void setEncoding(ArchiveZIPEncoding encoding);
    void setName(const QString& name);
    void setChosenDestination(const std::optional<QUrl>& folder);

    std::optional<QUrl> sharedParentFolder() const;
    bool isCompressionReady() const;
    bool canStart() const;
    bool canRetry(const Outcome& outcome) const;
    bool showsZIPEncoding() const;
    bool canSwitchToCompression() const;
    std::optional<QUrl> extractionTarget() const;
    QString suggestedName() const;

    void add(const QList<QUrl>& urls);
    void remove(const QUrl& url);
    void clear();
    void switchToCompression();
    void extractArchivesOnly();
    void start(const std::optional<Outcome>& retrying = std::nullopt, bool keepBoth = false);
    void cancel();

    // The folder an input's extraction creates, by its name.
    static QString outputFolderName(const ArchiveInput& input);

Q_SIGNALS:
    // Any published state changed.
    void changed();

private:
    struct Job;
    static void runJob(const Job& job);

    void applyInspection(const QUuid& token, std::vector<ArchiveInput> inspected);
    void inputsDidChange(const QString& previousSuggestion);
    void resetOptions();
    void pruneOutcomes();
    void applyProgress(const QUuid& generation, const ArchiveProgress& progress);
    void record(Outcome outcome, const QUuid& generation);
    void finish(const QUuid& generation);
    std::optional<QUrl> compressionDestination() const;

    std::vector<ArchiveInput> inputs_;
    Mode mode_ = Mode::compress;
    std::vector<Outcome> outcomes_;
    bool isInspecting_ = false;
    bool isRunning_ = false;
    bool isCancelling_ = false;
    std::optional<ArchiveProgress> progress_;
    ArchiveFormat format_ = ArchiveFormat::zip;
    ArchiveZIPEncoding encoding_ = ArchiveZIPEncoding::automatic;
    QString name_;
    std::optional<QUrl> chosenDestination_;

    ArchiveService service_;
    std::optional<CancellationSource> operation_;
    std::optional<QUuid> generation_;
    std::optional<QUuid> inspection_;
    bool manualCompression_ = false;
};

}  // namespace brimvale
