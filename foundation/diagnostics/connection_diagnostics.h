#pragma once

#include "foundation/diagnostics/diagnostics_clock.h"
#include "foundation/diagnostics/redaction_key.h"
#include "platform/dispatch/serial_queue.h"

#include <QByteArray>
#include <QDateTime>
#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace brimvale {

// "brimvale.ConnectionDiagnostics": one debug line per recorded event name.
Q_DECLARE_LOGGING_CATEGORY(lcConnectionDiagnostics)

// The connection diagnostics recorder: one bounded, time-limited log of connection events that
// the user starts from the diagnostics screen, kept in "Brimvale/Diagnostics/connection.json"
// below the data folder for at most 24 hours after its start. Connection code reports each step
// through record(); outside a running recording that does nothing at all.
//
// The recorder, its signals and its timers belong to the main thread; only the file writes and
// removals run on the serial queue "Brimvale.connection-diagnostics", in the order asked. The
// static field builders below keep no state and may run on any thread: they turn addresses,
// ICE candidates, statistics and errors into fields that name no address, host or user in clear.
class ConnectionDiagnostics : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY isRecordingChanged)
    Q_PROPERTY(qint64 eventCount READ eventCount NOTIFY eventCountChanged)
    Q_PROPERTY(bool storageError READ storageError NOTIFY storageErrorChanged)

public:
    using Fields = std::map<QString, QString>;

    struct Event {
        QDateTime time;
        std::int64_t unixMilliseconds = 0;
        std::int64_t elapsedMilliseconds = 0;
        // A connection identifier in lower-case canonical UUID form.
        std::optional<QString> session;
        QString name;
        Fields fields;
    };

    struct Recording {
        std::int64_t schemaVersion = 1;
        // A UUID in its 36-character upper-case form.
        QString id;
        QDateTime startedAt;
        std::optional<QDateTime> stoppedAt;
        QString appVersion;
        QString build;
        QString operatingSystem;
        // Events pushed out of the front of `events` by the event limit.
        std::int64_t droppedEvents = 0;
        // Loaded at launch without a stop: the application ended while recording.
        bool interrupted = false;
        std::deque<Event> events;
    };

    // One interface address as the system lists it, for interfaceInventory.
    struct InterfaceAddress {
        QString interfaceName;
        // The numeric host text, an IPv6 one possibly with its "%zone".
        QString address;
        bool up = false;
    };

    static constexpr double kDurationLimitSeconds = 1800;
    static constexpr qsizetype kEventLimit = 6000;
    static constexpr qsizetype kFieldLimit = 40;
    static constexpr qsizetype kKeyLength = 64;
    static constexpr qsizetype kValueLength = 160;
    static constexpr qsizetype kNameLength = 80;
    static constexpr double kSaveDelaySeconds = 2;
    static constexpr double kRetentionSeconds = 86400;
    // Stored files this large or larger are deleted unread at launch.
    static constexpr qint64 kMaxStoredFileBytes = 8'388'608;
    static constexpr qsizetype kInterfaceLimit = 64;

    // The queue that writes and removes the file.
    static constexpr const char* kQueueLabel = "Brimvale.connection-diagnostics";
    // The user default holding the host names that serverDescription shows in clear; a string
    // list, defaulting to defaultClearHostNames().
    static constexpr const char* kClearHostNamesKey = "diagnostics.clearHostNames";

    // The recorder of the process, made on first use with defaultFilePath() and the system
    // clock, and parented to the application. First use must be on the main thread.
    static ConnectionDiagnostics& shared();
    // "<data folder>/Diagnostics/connection.json" (the data folder already ends in "Brimvale"),
    // or nullopt when no data folder can be named.
    static std::optional<QString> defaultFilePath();

    // Without a file the recorder keeps its recording in memory only. `makeRedactionKey` makes
    // the key of each new recording (RedactionKey::generate when empty). Loads the stored
    // recording, if any, on construction.
    explicit ConnectionDiagnostics(std::optional<QString> file,
                                   std::shared_ptr<DiagnosticsClock> clock = DiagnosticsClock::system(),
                                   std::function<RedactionKey()> makeRedactionKey = {},
                                   QObject* parent = nullptr);
    ~ConnectionDiagnostics() override;

    // Appends one event while a recording runs; otherwise does nothing. Never fails. `session`
    // is kept only when it is a UUID; names, keys and values are cut to their limits.
    void record(const QString& name, const std::optional<QString>& session = std::nullopt,
                const Fields& fields = {});

    // Starts a new recording, discarding any earlier one.
    void start();
    // Stops the running recording and writes it at once; nothing when none runs.
    void stop();
    // Discards the recording and removes its file.
    void clear();

    // The recording as the JSON bytes of the file. Throws FileError (code ENOENT) when there is
    // no recording or it began 24 hours ago or earlier.
    QByteArray exportData() const;

    bool isRecording() const { return isRecording_; }
    qint64 eventCount() const { return eventCount_; }
    bool storageError() const { return storageError_; }
    const std::optional<Recording>& recording() const { return recording_; }
    const std::optional<QString>& file() const { return file_; }

    // The key of the current recording, for the field builders. Safe from any thread.
    RedactionKey redactionKey() const;

    // Blocks until every write and removal asked for so far has run. The report of a failed
    // write reaches storageError through the main event loop afterwards.
    void waitForFileOperations();

    // Field builders. Tags are keyed by the recording's redaction key and salted with the
    // connection identifier (the text passed as `session` to record), so tags of one connection
    // agree with each other while tags of other connections and other recordings do not.

    // 24 lower-case hexadecimal digits: the first 12 bytes of HMAC-SHA-256 under `key` of the
    // lower-cased salt, one U+0000 and the value, in UTF-8.
    static QString redactionTag(const QString& value, const QString& salt, const RedactionKey& key);
    // {"addressTag", "addressClass"} of an IPv4 or IPv6 address (zone suffix allowed), a host
    // name or any text; only {"addressClass": "unavailable"} for the empty text.
    static Fields addressFields(const QString& address, const QString& salt, const RedactionKey& key);
    // Address fields plus "interface" and "up" for each IPv4 and IPv6 address of this machine, at
    // most kInterfaceLimit, in the system's order; empty when the system cannot list them.
    static std::vector<Fields> interfaceInventory(const QString& salt, const RedactionKey& key);
    static std::vector<Fields> interfaceInventory(const std::vector<InterfaceAddress>& addresses,
                                                  const QString& salt, const RedactionKey& key);
    // "stun:<host>[:<port>]" and the like for a STUN, TURN, signalling or HTTPS URL, the host
    // shown in clear only when it is one of clearHostNames(), else as "endpoint-" and a tag that
    // is the same in every recording; "redacted" for a URL with credentials or no host, "unknown"
    // for any other scheme or text.
    static QString serverDescription(const QString& url);
    static QStringList clearHostNames();
    static QStringList defaultClearHostNames();

    // Fields of one ICE candidate line; exactly {"valid": "false"} for a line of another shape.
    static Fields candidateFields(const QString& candidate, const QString& salt, const RedactionKey& key);
    // Fields of one WebRTC statistics report (member values are strings, numbers, booleans or
    // anything else); nullopt for a report type that is not recorded.
    static std::optional<Fields> statisticsFields(const QString& id, const QString& type,
                                                  const QVariantMap& values, const QString& salt,
                                                  const RedactionKey& key);
    // "errorDomain" and "errorCode" of any error, with "serviceCode" and "httpStatus" for an
    // account service failure (see DiagnosableError).
    static Fields errorFields(const std::exception& error);

Q_SIGNALS:
    void isRecordingChanged(bool isRecording);
    void eventCountChanged(qint64 eventCount);
    void storageErrorChanged(bool storageError);
    // The recording was replaced, removed or loaded (its id may have changed).
    void recordingChanged();

private:
    void load();
    void persist();
    void scheduleExpiry();
    void writeFile(const QString& path, const QByteArray& data);
    void removeFile();
    void setRecording(bool value);
    void setEventCount(qint64 value);
    void setStorageError(bool value);
    Recording newRecording() const;

    const std::optional<QString> file_;
    const std::shared_ptr<DiagnosticsClock> clock_;
    const std::function<RedactionKey()> makeRedactionKey_;

    bool isRecording_ = false;
    qint64 eventCount_ = 0;
    bool storageError_ = false;
    std::optional<Recording> recording_;
    double startUptime_ = 0;
    std::unique_ptr<DiagnosticsClock::Timer> stopTask_;
    std::unique_ptr<DiagnosticsClock::Timer> saveTask_;
    std::unique_ptr<DiagnosticsClock::Timer> expiryTask_;

    mutable std::mutex keyMutex_;
    std::shared_ptr<const RedactionKey> redactionKey_;

    SerialQueue io_;
};

}  // namespace brimvale
