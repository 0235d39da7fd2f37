/*
 * Keeps one connection recording in memory and saves it to a JSON file. record() adds events only
 * between start() and stop(), and an event that finds no save pending arms a timer; persist() then
 * encodes the whole recording through exportData() and queues the write. Two further timers stop a
 * recording after 1800 seconds and clear it 24 hours after its start. Writes and removals run in
 * order on one serial queue. The constructor loads an earlier recording for export but does not
 * resume it.
 */
#include "foundation/diagnostics/connection_diagnostics.h"

#include "core/atomic_file.h"
#include "core/data_folder.h"
#include "core/file_error.h"
#include "core/text_measures.h"
#include "foundation/diagnostics/recording_json.h"
#include "platform/dispatch/main_thread.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSysInfo>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace brimvale {

Q_LOGGING_CATEGORY(lcConnectionDiagnostics, "brimvale.ConnectionDiagnostics")

namespace {

// The 8-4-4-4-12 hexadecimal form, letters in either case, and nothing else.
bool isUuidText(const QString& text) {
    if (text.size() != 36) {
        return false;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The four hyphens sit at 8, 13, 18 and 23, which leaves 32 of the 36 positions for
        // digits.
        const char16_t c = text.at(i).unicode();
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != u'-') {
                return false;
            }
        } else if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) {
            return false;
        }
    }
    return true;
}

// Keys are ordered as the code points of their canonical (NFC) forms, so that "é" written
// precomposed or decomposed sorts the same way.
std::vector<std::pair<QString, QString>> fieldsInKeyOrder(const ConnectionDiagnostics::Fields& fields) {
    // Sorting goes by code points, not UTF-16 units: U+1F600 comes after U+FF5E, although its
    // first surrogate, 0xD83D, is the smaller unit. The pointers refer into the caller's map and
    // stay valid only while `fields` does.
    struct Entry {
        QList<uint> order;
        const QString* key;
        const QString* value;
    };
    std::vector<Entry> entries;
    entries.reserve(fields.size());
    for (const auto& [key, value] : fields) {
        entries.push_back({key.normalized(QString::NormalizationForm_C).toUcs4(), &key, &value});
    }
    // Two keys can differ as strings yet share a canonical form; a stable sort keeps them in map
    // order, so equal input gives equal output.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.order < b.order; });
    std::vector<std::pair<QString, QString>> ordered;
    ordered.reserve(entries.size());
    for (const Entry& entry : entries) {
        ordered.emplace_back(*entry.key, *entry.value);
    }
    return ordered;
}

ConnectionDiagnostics::Fields boundedFields(const ConnectionDiagnostics::Fields& fields) {
    ConnectionDiagnostics::Fields bounded;
    qsizetype taken = 0;
    for (const auto& [key, value] : fieldsInKeyOrder(fields)) {
        // Counts the entries read, not those kept: the 41st arrives with `taken` at 40 and ends
        // the loop, even if cut keys coincided and `bounded` holds fewer than 40.
        if (taken++ == ConnectionDiagnostics::kFieldLimit) {
            break;
        }
        // A later key that coincides with an earlier one once cut replaces it.
        bounded.insert_or_assign(text::truncatedToGraphemes(key, ConnectionDiagnostics::kKeyLength),
                                 text::truncatedToGraphemes(value, ConnectionDiagnostics::kValueLength));
    }
    return bounded;
}

QString operatingSystemText() {
    return QStringLiteral("%1 (%2 %3)")
        .arg(QSysInfo::prettyProductName(), QSysInfo::kernelType(), QSysInfo::kernelVersion());
}

// The application's version, and its build as main publishes it (core/build_info.h) for every
// screen that names it; "unknown" where either is missing.
QString applicationText(bool build) {
    const QCoreApplication* app = QCoreApplication::instance();
    QString value;
    if (app != nullptr) {
        value = build ? app->property("CFBundleVersion").toString() : QCoreApplication::applicationVersion();
    }
    return value.isEmpty() ? QStringLiteral("unknown") : value;
}

qint64 millisecondsBetween(const QDateTime& from, const QDateTime& to) {
    return to.toMSecsSinceEpoch() - from.toMSecsSinceEpoch();
}

void removeQuietly(const QString& path) {
    ::unlink(QFile::encodeName(path).constData());
}

}  // namespace

ConnectionDiagnostics& ConnectionDiagnostics::shared() {
    // Parented to the application so that it ends, timers and all, while Qt is still whole.
    static ConnectionDiagnostics* const instance = [] {
        auto* diagnostics = new ConnectionDiagnostics(defaultFilePath());
        diagnostics->setParent(QCoreApplication::instance());
        return diagnostics;
    }();
    return *instance;
}

std::optional<QString> ConnectionDiagnostics::defaultFilePath() {
    const QString folder = dataFolder();
    if (folder.isEmpty()) {
        return std::nullopt;
    }
    return dataPath(u"Diagnostics/connection.json");
}

// Members initialise in declaration order, so makeRedactionKey_ is ready when redactionKey_ calls
// it, and io_ is ready before load() may queue a removal. A key thus exists before the first
// start().
ConnectionDiagnostics::ConnectionDiagnostics(std::optional<QString> file,
                                             std::shared_ptr<DiagnosticsClock> clock,
                                             std::function<RedactionKey()> makeRedactionKey, QObject* parent)
    : QObject(parent),
      file_(std::move(file)),
      clock_(std::move(clock)),
      makeRedactionKey_(makeRedactionKey ? std::move(makeRedactionKey) : &RedactionKey::generate),
      redactionKey_(std::make_shared<const RedactionKey>(makeRedactionKey_())),
      io_(QString::fromLatin1(kQueueLabel)) {
    startUptime_ = clock_->continuousSeconds();
    load();
}

// The recording's last write ends before its owner does: whoever made the recorder may take its
// folder away next (a quitting application, a test's home).
ConnectionDiagnostics::~ConnectionDiagnostics() {
    waitForFileOperations();
}

void ConnectionDiagnostics::record(const QString& name, const std::optional<QString>& session,
                                   const Fields& fields) {
    if (!isRecording_ || !recording_) {
        return;
    }
    Event event;
    event.fields = boundedFields(fields);
    event.time = clock_->now();
    event.unixMilliseconds = event.time.toMSecsSinceEpoch();
    // Elapsed time comes from the continuous clock, not from the difference of two wall times, and
    // is cut, not rounded: 1.2349 seconds becomes 1234.
    event.elapsedMilliseconds =
        static_cast<std::int64_t>(std::trunc((clock_->continuousSeconds() - startUptime_) * 1000));
    if (session && isUuidText(*session)) {
        event.session = session->toLower();
    }
    event.name = text::truncatedToGraphemes(name, kNameLength);

    auto& events = recording_->events;
    // At 6000 events the oldest makes room, so the count returns to 6000 and setEventCount() emits
    // nothing, while droppedEvents grows by one.
    if (std::ssize(events) >= kEventLimit) {
        events.pop_front();
        recording_->droppedEvents += 1;
    }
    events.push_back(std::move(event));
    setEventCount(std::ssize(events));
    qCDebug(lcConnectionDiagnostics).noquote() << "Connection diagnostic:" << events.back().name;

    // Later events do not push the save back: a burst is written at most once per delay.
    if (!saveTask_) {
        saveTask_ = clock_->schedule(kSaveDelaySeconds, [this] {
            saveTask_.reset();
            persist();
        });
    }
}

void ConnectionDiagnostics::start() {
    // If the old save timer stayed in place, record() below would not arm its own, and the first
    // save of the new recording would come on the old schedule.
    stopTask_.reset();
    saveTask_.reset();

    recording_ = newRecording();
    {
        // The key is made before the lock is taken, so threads calling redactionKey() wait only
        // for the pointer swap.
        auto key = std::make_shared<const RedactionKey>(makeRedactionKey_());
        const std::scoped_lock lock(keyMutex_);
        redactionKey_ = std::move(key);
    }
    Q_EMIT recordingChanged();
    setEventCount(0);
    setStorageError(false);
    scheduleExpiry();
    startUptime_ = clock_->continuousSeconds();
    setRecording(true);
    // record() drops events until setRecording(true) has run, hence this place. The two texts
    // repeat kDurationLimitSeconds and kEventLimit and have to change with them.
    record(QStringLiteral("capture.started"), std::nullopt,
           {{QStringLiteral("durationLimitSeconds"), QStringLiteral("1800")},
            {QStringLiteral("eventLimit"), QStringLiteral("6000")}});
    stopTask_ = clock_->schedule(kDurationLimitSeconds, [this] { stop(); });
}

void ConnectionDiagnostics::stop() {
    if (!isRecording_) {
        return;
    }
    // Recorded while isRecording_ is still true, since record() would drop it afterwards. The save
    // it may arm is cancelled below in favour of the immediate persist().
    record(QStringLiteral("capture.stopped"));
    setRecording(false);
    if (recording_) {
        // Set before persist(), because load() marks a stored recording without a stop time as
        // interrupted.
        recording_->stoppedAt = clock_->now();
    }
    stopTask_.reset();
    saveTask_.reset();
    persist();
}

void ConnectionDiagnostics::clear() {
    setRecording(false);
    stopTask_.reset();
    saveTask_.reset();
    const bool hadRecording = recording_.has_value();
    recording_.reset();
    setEventCount(0);
    setStorageError(false);
    expiryTask_.reset();
    if (hadRecording) {
        Q_EMIT recordingChanged();
    }
    // Asked for even when no recording is held. The removal queues behind any write already asked
    // for, so such a write cannot bring the file back.
    removeFile();
}

QByteArray ConnectionDiagnostics::exportData() const {
    if (!recording_ ||
        millisecondsBetween(recording_->startedAt, clock_->now()) >= kRetentionSeconds * 1000) {
        const QString path = file_.value_or(QString());
        throw FileError(QStringLiteral("There is no recent connection recording to export."), path, ENOENT);
    }
    return diagnostics::encodeRecording(*recording_);
}

RedactionKey ConnectionDiagnostics::redactionKey() const {
    const std::scoped_lock lock(keyMutex_);
    return *redactionKey_;
}

void ConnectionDiagnostics::waitForFileOperations() {
    io_.sync([] {});
}

void ConnectionDiagnostics::persist() {
    if (!file_) {
        return;
    }
    QByteArray data;
    try {
        // Encoding happens here, so the queue receives finished bytes and never reads recording_.
        // A FileError means nothing recent to save and leaves storageError alone.
        data = exportData();
    } catch (const FileError&) {
        return;
    }
    writeFile(*file_, data);
}

void ConnectionDiagnostics::writeFile(const QString& path, const QByteArray& data) {
    // Path and bytes are copied into the task. The QPointer is only carried through the queue and
    // is tested on the main thread, to which the recorder belongs, so the recorder cannot vanish
    // between the test and the call.
    io_.async([path, data, self = QPointer<ConnectionDiagnostics>(this)] {
        try {
            ensureFolder(QFileInfo(path).path(), kPrivateFolderMode);
            AtomicFile::write(path, data, AtomicFile::kOwnerOnly);
            // The umask may have taken bits off the mode the file was created with.
            if (::chmod(QFile::encodeName(path).constData(), S_IRUSR | S_IWUSR) != 0) {
                throw FileError::forErrno(QStringLiteral("The file"), path,
                                          QStringLiteral("could not be made private"), errno);
            }
        } catch (const std::exception& error) {
            qCWarning(lcConnectionDiagnostics).noquote()
                << "The connection diagnostics could not be saved:" << error.what();
            runOnMain([self] {
                if (self) {
                    self->setStorageError(true);
                }
            });
        }
    });
}

void ConnectionDiagnostics::removeFile() {
    if (!file_) {
        return;
    }
    io_.async([path = *file_] { removeQuietly(path); });
}

void ConnectionDiagnostics::scheduleExpiry() {
    expiryTask_.reset();
    if (!recording_) {
        return;
    }
    // An hour-old recording has an age of 3600 and 82800 seconds left; one dated two hours ahead
    // has an age of -7200, and its 93600 is cut to 86400.
    const double age = static_cast<double>(millisecondsBetween(recording_->startedAt, clock_->now())) / 1000;
    // A start dated in the future (a wall clock set back since) still ends within the retention
    // time from now, rather than that far past the future date.
    const double remaining = std::clamp(kRetentionSeconds - age, 0.0, kRetentionSeconds);
    expiryTask_ = clock_->schedule(remaining, [this] { clear(); });
}

void ConnectionDiagnostics::load() {
    if (!file_) {
        return;
    }
    std::optional<Recording> loaded;
    try {
        // The limit passed is 8388607, so a file of 8388608 bytes is refused. An empty result,
        // like a failed check below, leaves `loaded` empty and leads to removal.
        if (const auto bytes = readFile(*file_, kMaxStoredFileBytes - 1)) {
            Recording candidate = diagnostics::decodeRecording(*bytes);
            const qint64 age = millisecondsBetween(candidate.startedAt, clock_->now());
            if (candidate.schemaVersion == 1 && std::ssize(candidate.events) <= kEventLimit &&
                age < kRetentionSeconds * 1000) {
                loaded = std::move(candidate);
            }
        }
    } catch (const Error&) {
        // Too large, unreadable or undecodable: this file is only ever a short-lived diagnostic
        // that the screen promises to keep for a day, so it is removed rather than set aside.
    }
    if (!loaded) {
        removeFile();
        return;
    }
    if (!loaded->stoppedAt) {
        // The application ended while recording. The file keeps its old content.
        loaded->interrupted = true;
    }
    recording_ = std::move(loaded);
    // Assigned directly, without a signal: load() runs in the constructor, before anything can
    // connect.
    eventCount_ = std::ssize(recording_->events);
    scheduleExpiry();
}

ConnectionDiagnostics::Recording ConnectionDiagnostics::newRecording() const {
    Recording recording;
    recording.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    recording.startedAt = clock_->now();
    recording.appVersion = applicationText(false);
    recording.build = applicationText(true);
    recording.operatingSystem = operatingSystemText();
    return recording;
}

void ConnectionDiagnostics::setRecording(bool value) {
    // The new value is stored before the signal goes out, so a slot that reads the property sees
    // it; an unchanged value emits nothing. The two setters below work the same way.
    if (std::exchange(isRecording_, value) != value) {
        Q_EMIT isRecordingChanged(value);
    }
}

void ConnectionDiagnostics::setEventCount(qint64 value) {
    if (std::exchange(eventCount_, value) != value) {
        Q_EMIT eventCountChanged(value);
    }
}

// Raised only by a failed write. A later successful write leaves it set; start() or clear() lowers
// it.
void ConnectionDiagnostics::setStorageError(bool value) {
    if (std::exchange(storageError_, value) != value) {
        Q_EMIT storageErrorChanged(value);
    }
}

}  // namespace brimvale
