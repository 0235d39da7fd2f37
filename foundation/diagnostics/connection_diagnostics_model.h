#pragma once

#include "foundation/diagnostics/connection_diagnostics.h"
#include "foundation/diagnostics/connection_diagnostics_document.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace brimvale {

// The state and actions of the connection diagnostics screen over the shared recorder. The
// recorder's state is mirrored, not copied: every change of it is announced here too, so a
// view that reads only this model follows events recorded elsewhere and the automatic stop.
// Lives on the main thread, as long as the screen is open.
//
// `message` holds the English text of the last result; the view looks it up when it shows it.
class ConnectionDiagnosticsModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY recorderChanged)
    Q_PROPERTY(qint64 eventCount READ eventCount NOTIFY recorderChanged)
    Q_PROPERTY(bool storageError READ storageError NOTIFY recorderChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(bool exporting READ exporting NOTIFY exportingChanged)
    Q_PROPERTY(bool confirmClear READ confirmClear NOTIFY confirmClearChanged)

public:
    // `afterStart` runs after each start, so that a recording opens with the state of the
    // signalling link; the internet link hands in its status recorder here.
    explicit ConnectionDiagnosticsModel(ConnectionDiagnostics& diagnostics,
                                        std::function<void()> afterStart = {}, QObject* parent = nullptr);

    bool isRecording() const;
    qint64 eventCount() const;
    bool storageError() const;
    const QString& message() const { return message_; }
    bool exporting() const { return exporting_; }
    bool confirmClear() const { return confirmClear_; }

    // The English title of the start button: a fresh start or a start that replaces events.
    QString startTitle() const;
    bool canExport() const { return eventCount() > 0; }
    bool canDelete() const { return eventCount() > 0; }
    // "Brimvale-connection-" and the first eight characters of the recording's id, or "log"
    // without a recording; the save panel adds the extension.
    QString proposedFileName() const;
    // What the save panel saves while `exporting`.
    const std::optional<ConnectionDiagnosticsDocument>& document() const { return document_; }

    void start();
    void stop();
    // Stops a running recording and asks for a place to save it (`exporting` turns true), or
    // says there is nothing recent to export.
    void exportRecording();
    // The save panel's answers: a chosen path, which receives the document, or a cancel.
    void saveDocument(const QString& path);
    void cancelExport();
    // The delete button only asks; the confirmation's answer acts.
    void requestDelete();
    void confirmDelete();
    void cancelDelete();
    void done();

Q_SIGNALS:
    void recorderChanged();
    void messageChanged(const QString& message);
    void exportingChanged(bool exporting);
    void confirmClearChanged(bool confirmClear);
    void dismissRequested();

private:
    void setMessage(const QString& message);
    void setExporting(bool value);
    void setConfirmClear(bool value);

    QPointer<ConnectionDiagnostics> diagnostics_;
    std::function<void()> afterStart_;
    QString message_;
    bool exporting_ = false;
    bool confirmClear_ = false;
    std::optional<ConnectionDiagnosticsDocument> document_;
};

}  // namespace brimvale
