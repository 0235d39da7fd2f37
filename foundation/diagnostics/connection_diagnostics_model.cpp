/*
 * Turns the actions of the diagnostics screen into calls on the recorder and relays the recorder's
 * signals as one change signal. Export and deletion each take two steps: a first call raises a
 * flag for the view, and the view's answer lowers it and acts or cancels. Answers that arrive
 * while the flag is down are ignored. Exporting works on bytes captured in document_, so what is
 * saved does not change with the recorder.
 */
#include "foundation/diagnostics/connection_diagnostics_model.h"

#include "core/error.h"
#include "foundation/diagnostics/diagnostics_texts.h"

#include <utility>

namespace brimvale {

namespace texts = diagnostics_texts;

ConnectionDiagnosticsModel::ConnectionDiagnosticsModel(ConnectionDiagnostics& diagnostics,
                                                       std::function<void()> afterStart, QObject* parent)
    : QObject(parent), diagnostics_(&diagnostics), afterStart_(std::move(afterStart)) {
    connect(&diagnostics, &ConnectionDiagnostics::recordingChanged, this,
            &ConnectionDiagnosticsModel::recorderChanged);
    connect(&diagnostics, &ConnectionDiagnostics::isRecordingChanged, this,
            &ConnectionDiagnosticsModel::recorderChanged);
    connect(&diagnostics, &ConnectionDiagnostics::eventCountChanged, this,
            &ConnectionDiagnosticsModel::recorderChanged);
    connect(&diagnostics, &ConnectionDiagnostics::storageErrorChanged, this,
            &ConnectionDiagnosticsModel::recorderChanged);
}

bool ConnectionDiagnosticsModel::isRecording() const {
    // The pointer turns null if the recorder is destroyed first; the getters then answer as for an
    // empty recorder.
    return diagnostics_ && diagnostics_->isRecording();
}

qint64 ConnectionDiagnosticsModel::eventCount() const {
    return diagnostics_ ? diagnostics_->eventCount() : 0;
}

bool ConnectionDiagnosticsModel::storageError() const {
    return diagnostics_ && diagnostics_->storageError();
}

QString ConnectionDiagnosticsModel::startTitle() const {
    return QString::fromUtf8(eventCount() > 0 ? texts::kStartNewRecording : texts::kStartRecording);
}

QString ConnectionDiagnosticsModel::proposedFileName() const {
    const bool hasRecording = diagnostics_ && diagnostics_->recording();
    // An id beginning 3F2504E0-4F89 gives Brimvale-connection-3F2504E0, since the first hyphen of
    // a UUID sits at index 8.
    return QStringLiteral("Brimvale-connection-") +
           (hasRecording ? diagnostics_->recording()->id.left(8) : QStringLiteral("log"));
}

void ConnectionDiagnosticsModel::start() {
    if (!diagnostics_) {
        return;
    }
    diagnostics_->start();
    // Has to follow the recorder's start(), which discards whatever was recorded before it.
    if (afterStart_) {
        afterStart_();
    }
    setMessage({});
}

void ConnectionDiagnosticsModel::stop() {
    if (diagnostics_) {
        diagnostics_->stop();
    }
}

void ConnectionDiagnosticsModel::exportRecording() {
    if (!diagnostics_) {
        return;
    }
    // Stopping first puts the closing event and the stop time into the exported bytes; when
    // nothing is running it changes nothing.
    diagnostics_->stop();
    try {
        document_ = ConnectionDiagnosticsDocument{diagnostics_->exportData()};
    } catch (const Error&) {
        setMessage(QString::fromUtf8(texts::kNothingToExport));
        return;
    }
    setExporting(true);
}

void ConnectionDiagnosticsModel::saveDocument(const QString& path) {
    if (!exporting_ || !document_) {
        return;
    }
    // Lowered before writing, so a second answer from the panel is ignored, also after a failed
    // write; another attempt goes through exportRecording() again.
    setExporting(false);
    try {
        document_->write(path);
    } catch (const Error&) {
        setMessage(QString::fromUtf8(texts::kExportFailed));
        return;
    }
    setMessage(QString::fromUtf8(texts::kExported));
}

void ConnectionDiagnosticsModel::cancelExport() {
    setExporting(false);
}

void ConnectionDiagnosticsModel::requestDelete() {
    if (canDelete()) {
        setConfirmClear(true);
    }
}

void ConnectionDiagnosticsModel::confirmDelete() {
    if (!confirmClear_) {
        return;
    }
    setConfirmClear(false);
    if (diagnostics_) {
        diagnostics_->clear();
    }
    setMessage({});
}

void ConnectionDiagnosticsModel::cancelDelete() {
    setConfirmClear(false);
}

void ConnectionDiagnosticsModel::done() {
    Q_EMIT dismissRequested();
}

void ConnectionDiagnosticsModel::setMessage(const QString& message) {
    // Repeating the same result emits nothing, so a view sees a signal only when the text differs.
    if (std::exchange(message_, message) != message) {
        Q_EMIT messageChanged(message);
    }
}

void ConnectionDiagnosticsModel::setExporting(bool value) {
    if (std::exchange(exporting_, value) != value) {
        Q_EMIT exportingChanged(value);
    }
}

void ConnectionDiagnosticsModel::setConfirmClear(bool value) {
    if (std::exchange(confirmClear_, value) != value) {
        Q_EMIT confirmClearChanged(value);
    }
}

}  // namespace brimvale
