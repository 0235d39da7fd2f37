#pragma once

#include "link/wire/shared_note_wire.h"
#include "sharing/note/shared_note_store.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <optional>

namespace brimvale {

// Keeps the shared Markdown text in step with the connected device, for one connection side.
// Lives on the main thread; the store is the app's one shared-text store.
//
// The exchange: "open" (mode "retry" on a retry) starts it; each side then offers its version
// ("initial", or "resolve" for a choice the user made), sent in Base64 pieces of one transfer id
// and checked against the announced size and digest. A version equal to one's own means both
// hold the same; one that is older than the last version both held, or an echo of one's own
// older version, moves nothing; when both changed since the last version both held, the user
// chooses. Edits travel as "edit"; a failure is reported with "error".
class SharedNoteSession : public QObject {
    Q_OBJECT
    Q_PROPERTY(State state READ state NOTIFY changed)

public:
    enum class State { disconnected, unsupported, local, syncing, conflict, synced, failed };
    Q_ENUM(State)

    using Send = std::function<void(const SharedNoteWire&)>;
    using Clock = std::function<std::int64_t()>;  // milliseconds since 1970

    static constexpr qsizetype kPieceBytes = 24'576;
    static constexpr qsizetype kMaxPeerErrorCharacters = 300;

    SharedNoteSession(SharedNoteStore& store, Clock now, QObject* parent = nullptr);

    const SharedNoteDocument& document() const { return store_.document(); }
    State state() const { return state_; }
    bool available() const { return available_; }
    bool ready() const { return ready_; }
    const QString& peerName() const { return peerName_; }
    const std::optional<SharedNoteDocument>& conflictRemote() const { return conflictRemote_; }
    const std::optional<QString>& error() const { return error_; }
    const std::optional<QString>& notice() const { return notice_; }
    bool canEdit() const;
    bool canRetry() const;

    void start(QString peerName, bool supportsSharedNote, bool supportsChoice, Send send);
    void activate();
    void offerDocument();
    void retry();
    bool applyEdit(const QString& text);
    void resolveConflict(bool keepLocal);
    void receive(const SharedNoteWire& wire);
    void stop();
    void end() { stop(); }
    // Sets the editor's refusal sentence (such as the size limit) without touching the text.
    void setError(const QString& sentence);

Q_SIGNALS:
    void changed();

private:
    struct Incoming {
        QString op;
        SharedNoteDocument document;
        std::int64_t size = 0;
        QString hash;
        QByteArray bytes;
    };

    void sendDocument(const QString& op);
    void sendError(const QString& id, const QString& sentence);
    void takeDocument(const QString& op, const SharedNoteDocument& remote);
    void fail(const QString& sentence);
    void becomeSynced();

    SharedNoteStore& store_;
    Clock now_;
    Send send_;
    State state_ = State::disconnected;
    bool available_ = false;
    bool supportsChoice_ = false;
    bool active_ = false;
    bool ready_ = false;
    QString peerName_;
    std::optional<SharedNoteDocument> conflictRemote_;
    std::optional<QString> error_;
    std::optional<QString> notice_;
    std::map<QString, Incoming> incoming_;
};

}  // namespace brimvale
