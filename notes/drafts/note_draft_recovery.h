#pragma once

#include <QObject>
#include <QString>
#include <QUuid>

#include <qcoro/qcorotask.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace brimvale {

// Keeps the note page's unsaved edits when the editor goes away before the page could save them:
// each capture asks the page for its draft and writes it as "<UUID>.json" (0600, in a 0700
// folder, atomically); a draft whose write fails can be held in memory and written at quit. Each
// draft carries the SHA-256 of the login it was made under ("login"), and restore and delete only
// see drafts of the login asking. One per process; main thread only.
class NoteDraftRecovery : public QObject {
    Q_OBJECT

public:
    using Draft = std::map<QString, QString>;
    // Evaluates "window.Note?.captureDraft()" in the page; throws when the evaluation fails.
    using ReadPage = std::function<QCoro::Task<nlohmann::json>()>;

    // The draft folder "<data folder>/Note Recovery".
    static NoteDraftRecovery& shared();
    explicit NoteDraftRecovery(QString directory);

    const QString& directory() const { return directory_; }
    // Runs first in every write with the draft file's path; tests make writes fail with it.
    std::function<void(const QString&)> willWrite;

    // Starts a capture: the page is read at once, but the draft is written only after every
    // earlier capture has finished, so drafts land in the order captures started. `done` gets
    // true when there was nothing to keep or the draft was written.
    void startCapture(ReadPage readPage, const QString& login, std::optional<QString> replacing, bool keepOnFailure,
                      std::function<void(const QString& id)> onWritten, std::function<void(bool)> done);
    virtual bool isCapturing() const { return static_cast<bool>(pending_); }
    // Completes when the capture started last has finished.
    virtual QCoro::Task<> waitForCaptures();

    // Throw FileError.
    void writeDraft(const Draft& draft, const QUuid& id);
    // Deletes a draft and every draft it superseded. A draft of another login is left alone.
    void deleteDraft(const QString& id, const std::optional<QString>& login = std::nullopt);
    // The draft a starting page restores: the newest held one of this login, else the newest
    // file of this login on disk.
    QCoro::Task<std::optional<Draft>> latestDraft(QString login);
    std::optional<Draft> latestDraftNow(const QString& login);
    // Writes every held draft; true when none is left held.
    virtual bool persistUnpersisted();
    bool hasUnpersisted() const { return !unpersisted_.empty(); }

    static QString loginDigest(const QString& login);

private:
    struct Held {
        Draft draft;
        std::optional<QString> replacing;
        quint64 order = 0;
    };
    struct Completion;

    QCoro::Task<bool> captureDraft(QUuid id, ReadPage readPage, QString login,
                                   std::shared_ptr<Completion> predecessor, std::optional<QString> replacing,
                                   bool keepOnFailure, std::function<void(const QString&)> onWritten);
    QString draftPath(const QUuid& id) const;
    std::optional<Draft> readDraftFile(const QString& path, const QUuid& id) const;

    QString directory_;
    std::map<QUuid, Held> unpersisted_;
    quint64 heldCount_ = 0;
    std::optional<QUuid> latestCapture_;
    std::shared_ptr<Completion> pending_;
};

}  // namespace brimvale
