/*
 * Saves the text of a note being edited as a draft file, so that it can be recovered later. A
 * capture reads the page, waits for the capture started before it, then writes the draft under a
 * new id and deletes the one it replaces. Drafts that could not be written may be held in
 * unpersisted_, from where they are looked up before the files and can be written on a later try.
 * Completions chain the captures, so waiting for the newest one covers the earlier ones too.
 */
#include "notes/drafts/note_draft_recovery.h"

#include "core/atomic_file.h"
#include "core/data_folder.h"
#include "core/json_qt.h"
#include "core/launch.h"
#include "notes/vault/note_permissions.h"
#include "platform/crypto/sha256.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>

#include <qcoro/qcorosignal.h>

#include <algorithm>
#include <vector>

namespace brimvale {

namespace {

Q_LOGGING_CATEGORY(lcNoteDrafts, "brimvale.NoteDrafts")

const QString kTextKey = QStringLiteral("text");
// captureDraft sets these two keys over whatever the page sent under them. The id ties a file's
// content to its name; the login is stored as a digest.
const QString kIdKey = QStringLiteral("id");
const QString kLoginKey = QStringLiteral("login");

// One spelling, upper case without braces, for the file name, the stored id and their comparison
// in readDraftFile. A change here would orphan existing drafts.
QString idText(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// The page's answer as a draft, when it is a non-empty map of strings holding "text".
std::optional<NoteDraftRecovery::Draft> draftFromPage(const nlohmann::json& value) {
    if (!value.is_object() || value.empty() || !value.contains("text")) {
        return std::nullopt;
    }
    NoteDraftRecovery::Draft draft;
    for (const auto& [key, member] : value.items()) {
        // One member of another type rejects the whole draft: {"text": "a", "n": 1} gives none.
        if (!member.is_string()) {
            return std::nullopt;
        }
        draft[QString::fromStdString(key)] = QString::fromStdString(member.get<std::string>());
    }
    return draft;
}

// Rethrows the exception to get at its type, so failure must not be null.
QString failureDomain(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown");
    }
}

}  // namespace

// Completes once; awaiting it after that returns at once.
struct NoteDraftRecovery::Completion : QObject {
    Q_OBJECT

public:
    bool finished = false;
    void finish() {
        // Set before the signal, as the signal is sent once: code that arrives later must see the
        // flag and not await a signal that has already passed.
        finished = true;
        Q_EMIT completed();
    }
Q_SIGNALS:
    void completed();
};

NoteDraftRecovery& NoteDraftRecovery::shared() {
    // Allocated once and not deleted, so no destructor runs at exit while a capture may still hold
    // the pointer.
    static NoteDraftRecovery* recovery = new NoteDraftRecovery(dataPath(u"Note Recovery"));
    return *recovery;
}

NoteDraftRecovery::NoteDraftRecovery(QString directory) : directory_(std::move(directory)) {}

QString NoteDraftRecovery::loginDigest(const QString& login) {
    // Trimmed and lower-cased first, so " Me " and "me" own the same drafts.
    return Sha256::hexDigest(login.trimmed().toLower().toUtf8());
}

QString NoteDraftRecovery::draftPath(const QUuid& id) const {
    return directory_ + QLatin1Char('/') + idText(id) + QStringLiteral(".json");
}

// Queues one capture. It takes pending_ as its predecessor and puts its own completion there
// before launching, so the next call lines up behind this one even if this one has not got
// anywhere yet.
void NoteDraftRecovery::startCapture(ReadPage readPage, const QString& login, std::optional<QString> replacing,
                                     bool keepOnFailure, std::function<void(const QString&)> onWritten,
                                     std::function<void(bool)> done) {
    const QUuid id = QUuid::createUuid();
    latestCapture_ = id;
    std::shared_ptr<Completion> predecessor = pending_;
    auto completion = std::make_shared<Completion>();
    pending_ = completion;
    // finish can run after this object is gone; the QPointer is then null and the members are left
    // alone.
    QPointer<NoteDraftRecovery> self(this);
    auto finish = [self, id, completion, done = std::move(done)](bool result) {
        if (done) {
            // The caller hears the result before the captures waiting on this one go on.
            done(result);
        }
        completion->finish();
        // A newer capture has put its own completion in pending_. Clearing that would let
        // waitForCaptures return too early.
        if (self && self->latestCapture_ == id) {
            self->pending_.reset();
        }
    };
    // The coroutine lambda takes everything as parameters and captures nothing: parameters are
    // kept in the coroutine's frame, while captures live in the lambda object, which may be gone
    // after the first suspension.
    launch(
        [](NoteDraftRecovery* recovery, QUuid captureId, ReadPage read, QString owner,
           std::shared_ptr<Completion> before, std::optional<QString> replaced, bool keep,
           std::function<void(const QString&)> written, std::function<void(bool)> finished) -> QCoro::Task<> {
            QCoro::Task<bool> capture = recovery->captureDraft(captureId, std::move(read), std::move(owner),
                                                               std::move(before), std::move(replaced), keep,
                                                               std::move(written));
            const bool result = co_await std::move(capture);
            finished(result);
        }(this, id, std::move(readPage), login, std::move(predecessor), std::move(replacing), keepOnFailure,
                                                                                std::move(onWritten), finish),
        [finish](std::exception_ptr failure) {
            qCWarning(lcNoteDrafts) << "A note draft capture failed:" << failureDomain(failure);
            // A failure that escapes must still complete, or the captures queued behind would wait
            // for good.
            finish(false);
        });
}

QCoro::Task<> NoteDraftRecovery::waitForCaptures() {
    // A copy keeps the completion alive across the wait, since finish drops the one in pending_.
    // Captures started during the wait are not covered.
    const std::shared_ptr<Completion> pending = pending_;
    if (pending && !pending->finished) {
        co_await qCoro(pending.get(), &Completion::completed);
    }
}

// Gives true when the draft was written or the page had none to save, false when the reading or
// the writing failed. The page is read before waiting for the predecessor, so a slow earlier
// capture does not delay the snapshot, yet the files are written in the order the captures
// started.
QCoro::Task<bool> NoteDraftRecovery::captureDraft(QUuid id, ReadPage readPage, QString login,
                                                  std::shared_ptr<Completion> predecessor,
                                                  std::optional<QString> replacing, bool keepOnFailure,
                                                  std::function<void(const QString&)> onWritten) {
    bool readFailed = false;
    nlohmann::json value;
    try {
        value = co_await readPage();
    } catch (...) {
        qCWarning(lcNoteDrafts).noquote() << QStringLiteral("Brimvale could not read the local Note recovery draft (%1).")
                                                 .arg(failureDomain(std::current_exception()));
        // Noted instead of returning, so that the wait below still happens and this capture does
        // not complete ahead of an earlier one.
        readFailed = true;
    }
    if (predecessor && !predecessor->finished) {
        co_await qCoro(predecessor.get(), &Completion::completed);
    }
    std::optional<Draft> draft = readFailed ? std::nullopt : draftFromPage(value);
    if (!draft) {
        co_return !readFailed;
    }
    (*draft)[kIdKey] = idText(id);
    (*draft)[kLoginKey] = loginDigest(login);
    try {
        writeDraft(*draft, id);
    } catch (...) {
        qCWarning(lcNoteDrafts).noquote() << QStringLiteral("Brimvale could not persist the local Note recovery draft (%1).")
                                                 .arg(failureDomain(std::current_exception()));
        if (keepOnFailure) {
            std::optional<QString> superseded = replacing;
            const QUuid replacedId = replacing ? QUuid::fromString(*replacing) : QUuid();
            if (!replacedId.isNull()) {
                // The replaced draft may itself be held and not on disk. Say file A exists and B,
                // meant to replace it, failed: B is held with A as its target. If C replaces B and
                // fails too, C takes over A as its target and B is dropped, so A stays on disk
                // until C is written.
                if (const auto it = unpersisted_.find(replacedId); it != unpersisted_.end()) {
                    superseded = it->second.replacing;
                    unpersisted_.erase(it);
                }
            }
            // The map is sorted by random id, so the counter is what tells which held draft is
            // newest.
            unpersisted_[id] = Held{*draft, superseded, ++heldCount_};
        }
        co_return false;
    }
    if (onWritten) {
        onWritten(idText(id));
    }
    // The old draft goes after the new one is on disk, so a failed write never costs both. A
    // failed deletion does not make the capture fail; it leaves an older file behind.
    if (replacing) {
        try {
            deleteDraft(*replacing);
        } catch (const std::exception&) {
        }
    }
    co_return true;
}

void NoteDraftRecovery::writeDraft(const Draft& draft, const QUuid& id) {
    const QString path = draftPath(id);
    // Runs before the folder is touched. In captureDraft, an exception from it counts as a failed
    // write.
    if (willWrite) {
        willWrite(path);
    }
    // The folder is limited to its owner before the draft is put into it, and this is repeated on
    // each write.
    ensureFolder(directory_, kPrivateFolderMode);
    NotePermissions::setModeClearingAcl(directory_, 0700);
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : draft) {
        object[key.toStdString()] = value.toStdString();
    }
    AtomicFile::write(path, QByteArray::fromStdString(object.dump()), AtomicFile::kOwnerOnly);
    NotePermissions::setModeClearingAcl(path, 0600);
}

std::optional<NoteDraftRecovery::Draft> NoteDraftRecovery::readDraftFile(const QString& path, const QUuid& id) const {
    const std::optional<QByteArray> bytes = readFile(path, 64 * 1024 * 1024);
    if (!bytes) {
        return std::nullopt;
    }
    // The last argument turns exceptions off: broken JSON comes back as a discarded value.
    const nlohmann::json value = nlohmann::json::parse(bytes->toStdString(), nullptr, false);
    std::optional<Draft> draft = value.is_discarded() ? std::nullopt : draftFromPage(value);
    if (!draft) {
        // A JSON object that is merely not a draft is passed over quietly; the warning is for
        // content that is no JSON object at all.
        if (!value.is_discarded() && value.is_object()) {
            return std::nullopt;
        }
        qCWarning(lcNoteDrafts) << "Brimvale skipped a local Note recovery draft that could not be decoded.";
        return std::nullopt;
    }
    const auto found = draft->find(kIdKey);
    // A file copied or renamed to another id no longer matches its content and is ignored.
    if (found == draft->end() || found->second != idText(id)) {
        return std::nullopt;
    }
    return draft;
}

// Removes a draft from disk and from memory. An id that is not a UUID is ignored, so it cannot
// become part of a path.
void NoteDraftRecovery::deleteDraft(const QString& id, const std::optional<QString>& login) {
    const QUuid uuid = QUuid::fromString(id);
    if (uuid.isNull()) {
        return;
    }
    if (login) {
        // The page may only drop drafts of the login it runs under.
        std::optional<Draft> owned;
        // A held draft is looked up in memory first, as its file was not written successfully.
        if (const auto held = unpersisted_.find(uuid); held != unpersisted_.end()) {
            owned = held->second.draft;
        } else {
            try {
                owned = readDraftFile(draftPath(uuid), uuid);
            } catch (const Error&) {
            }
        }
        if (owned && owned->count(kLoginKey) && owned->at(kLoginKey) != loginDigest(*login)) {
            return;
        }
    }
    // remove also returns false when there is no file, which is normal for a held draft. It is an
    // error just when the file is still there.
    if (!QFile::remove(draftPath(uuid)) && QFileInfo::exists(draftPath(uuid))) {
        throw FileError::forErrno(QStringLiteral("The file"), draftPath(uuid), QStringLiteral("could not be removed"), EACCES);
    }
    const auto it = unpersisted_.find(uuid);
    if (it == unpersisted_.end()) {
        return;
    }
    // Copied out because erase destroys the entry it belongs to.
    const std::optional<QString> replacing = it->second.replacing;
    unpersisted_.erase(it);
    if (replacing) {
        try {
            // The draft that this one was to replace goes too, or latestDraft would bring the
            // older text back. The call follows further held drafts in the same way.
            deleteDraft(*replacing);
        } catch (const std::exception&) {
        }
    }
}

// The login is taken by value because the coroutine may suspend before it uses it.
QCoro::Task<std::optional<NoteDraftRecovery::Draft>> NoteDraftRecovery::latestDraft(QString login) {
    co_await waitForCaptures();
    co_return latestDraftNow(login);
}

// Looks for the newest draft of a login, first among the held ones and then among the files. A
// held draft wins whatever the files' times are.
std::optional<NoteDraftRecovery::Draft> NoteDraftRecovery::latestDraftNow(const QString& login) {
    const QString digest = loginDigest(login);
    const Held* newestHeld = nullptr;
    for (const auto& [id, held] : unpersisted_) {
        const auto owner = held.draft.find(kLoginKey);
        if (owner != held.draft.end() && owner->second == digest && (!newestHeld || held.order > newestHeld->order)) {
            newestHeld = &held;
        }
    }
    if (newestHeld) {
        return newestHeld->draft;
    }
    QDir folder(directory_);
    if (!folder.exists()) {
        return std::nullopt;
    }
    struct Candidate {
        QString name;
        QDateTime modified;
    };
    // The times are read once, up front, so that the sort compares fixed values even if a file
    // changes meanwhile.
    std::vector<Candidate> candidates;
    for (const QFileInfo& info : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted)) {
        if (info.suffix() == QLatin1String("json")) {
            candidates.push_back({info.fileName(), info.lastModified()});
        }
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.modified != b.modified) {
            return a.modified > b.modified;
        }
        // Files with equal times are ordered by name, which makes the choice repeatable.
        return a.name < b.name;
    });
    std::optional<FileError> firstError;
    for (const Candidate& candidate : candidates) {
        // Drops the 5 characters of ".json". A file named just ".json" leaves an empty string,
        // which is a null id and is skipped.
        const QUuid id = QUuid::fromString(candidate.name.chopped(5));
        if (id.isNull()) {
            continue;
        }
        try {
            std::optional<Draft> draft = readDraftFile(folder.filePath(candidate.name), id);
            if (draft && draft->count(kLoginKey) && draft->at(kLoginKey) == digest) {
                return draft;
            }
        } catch (const FileError& error) {
            // One unreadable file does not end the search. The first error is kept and thrown if
            // no draft is found, so an empty result is not given when a file could not be read.
            if (!firstError) {
                firstError = error;
            }
        }
    }
    if (firstError) {
        throw *firstError;
    }
    return std::nullopt;
}

// Tries again to write each held draft and tells whether none is left, which is also true when
// there was none to begin with.
bool NoteDraftRecovery::persistUnpersisted() {
    // The ids are copied because the loop below erases entries, and deleteDraft may erase others,
    // which would invalidate an iterator over the map.
    std::vector<QUuid> ids;
    for (const auto& [id, held] : unpersisted_) {
        ids.push_back(id);
    }
    for (const QUuid& id : ids) {
        const auto it = unpersisted_.find(id);
        // An earlier round may have removed this draft as one that was replaced.
        if (it == unpersisted_.end()) {
            continue;
        }
        try {
            writeDraft(it->second.draft, id);
        } catch (...) {
            qCWarning(lcNoteDrafts).noquote() << QStringLiteral("Brimvale could not persist the local Note recovery draft (%1).")
                                                     .arg(failureDomain(std::current_exception()));
            // The entry stays held for the next call.
            continue;
        }
        const std::optional<QString> replacing = it->second.replacing;
        // Erased after the write has succeeded, and before deleteDraft changes the map; the
        // iterator is not used again.
        unpersisted_.erase(it);
        if (replacing) {
            try {
                deleteDraft(*replacing);
            } catch (const std::exception&) {
            }
        }
    }
    return unpersisted_.empty();
}

}  // namespace brimvale

#include "note_draft_recovery.moc"
