/*
 * Keeps the stored text and the connected peer's the same by comparing whole versions; contents
 * are never blended. Incoming pieces gather in receive until size, digest and UTF-8 check out,
 * then takeDocument weighs the result against the store and the last synced revision. From there
 * it adopts, sends the local version, or holds a conflict until resolveConflict. start comes first
 * because it supplies the send function; activate or the peer's "open" then begins the exchange.
 * An answer may arrive before a send returns, so state_ is settled before a document that expects
 * an answer goes out.
 */
#include "sharing/note/shared_note_session.h"

#include "core/text_measures.h"
#include "platform/crypto/base64.h"
#include "platform/crypto/sha256.h"

#include <QUuid>

namespace brimvale {
namespace {

const QString kNotIntact = QStringLiteral("The shared text did not arrive intact. Try again.");

bool isDocumentOp(const QString& op) {
    return op == QLatin1String("initial") || op == QLatin1String("edit") || op == QLatin1String("resolve");
}

}  // namespace

SharedNoteSession::SharedNoteSession(SharedNoteStore& store, Clock now, QObject* parent)
    : QObject(parent), store_(store), now_(std::move(now)), error_(store.error()) {}

// Without a sharing peer the text is freely editable. With one, editing waits until a peer
// document has arrived (ready_), so that typing cannot begin on a text about to be replaced, and
// it pauses during a conflict.
bool SharedNoteSession::canEdit() const {
    if (store_.error()) {
        return false;
    }
    return !available_ || (ready_ && state_ != State::conflict);
}

bool SharedNoteSession::canRetry() const {
    return available_ ? state_ == State::failed : store_.error().has_value();
}

// stop runs first so that no transfer, conflict or notice of an earlier connection survives.
// Nothing is sent here; state_ stays local until activate or the peer's "open".
void SharedNoteSession::start(QString peerName, bool supportsSharedNote, bool supportsChoice, Send send) {
    stop();
    peerName_ = std::move(peerName);
    send_ = std::move(send);
    available_ = supportsSharedNote;
    supportsChoice_ = supportsChoice;
    state_ = supportsSharedNote ? State::local : State::unsupported;
    Q_EMIT changed();
}

void SharedNoteSession::stop() {
    incoming_.clear();
    send_ = nullptr;
    active_ = false;
    available_ = false;
    ready_ = false;
    conflictRemote_.reset();
    notice_.reset();
    // A store error outlasts the connection, while errors of the exchange itself are dropped.
    error_ = store_.error();
    state_ = State::disconnected;
    Q_EMIT changed();
}

void SharedNoteSession::activate() {
    if (!available_ || active_ || state_ == State::failed) {
        return;
    }
    if (store_.error()) {
        store_.reload();
        if (store_.error()) {
            fail(*store_.error());
            return;
        }
    }
    incoming_.clear();
    // Set before "open" goes out: the peer may answer with its own "open" during the send, and an
    // inactive session would activate again from inside this call.
    active_ = true;
    conflictRemote_.reset();
    error_.reset();
    state_ = State::syncing;
    if (send_) {
        send_(SharedNoteWire{QStringLiteral("open"),
                             QUuid::createUuid().toString(QUuid::WithoutBraces),
                             {},
                             {},
                             {},
                             {},
                             {},
                             {},
                             {},
                             {},
                             {},
                             {}});
    }
    if (supportsChoice_) {
        sendDocument(QStringLiteral("initial"));
    }
    Q_EMIT changed();
}

// Changes no state here, and a peer that is not active ignores the offer.
void SharedNoteSession::offerDocument() {
    if (available_ && supportsChoice_) {
        sendDocument(QStringLiteral("initial"));
    }
}

void SharedNoteSession::retry() {
    incoming_.clear();
    if (!available_) {
        if (store_.error()) {
            store_.reload();
        }
        error_ = store_.error();
        Q_EMIT changed();
        return;
    }
    store_.reload();
    if (store_.error()) {
        fail(*store_.error());
        return;
    }
    active_ = true;
    conflictRemote_.reset();
    error_.reset();
    state_ = State::syncing;
    if (send_) {
        SharedNoteWire open{QStringLiteral("open"),
                            QUuid::createUuid().toString(QUuid::WithoutBraces),
                            {},
                            {},
                            {},
                            {},
                            {},
                            {},
                            {},
                            {},
                            {},
                            {}};
        // An active peer ignores a plain "open"; the "retry" mode makes it send its document
        // again.
        if (supportsChoice_) {
            open.mode = QStringLiteral("retry");
        }
        send_(open);
    }
    // ready_ survives a failure, so it tells whether a peer document was taken on this connection.
    // If so, ours goes as "resolve", which the peer takes without testing for a conflict;
    // otherwise the normal comparison has still to happen.
    if (ready_) {
        sendDocument(QStringLiteral("resolve"));
    } else if (supportsChoice_) {
        sendDocument(QStringLiteral("initial"));
    }
    Q_EMIT changed();
}

bool SharedNoteSession::applyEdit(const QString& text) {
    if (!canEdit()) {
        return false;
    }
    // The text is saved before anything is sent, because sendDocument reads from the store. A
    // refused save leaves the sentence in error_ and sends nothing.
    try {
        store_.save(text, now_());
    } catch (const NoteError& error) {
        error_ = error.message();
        Q_EMIT changed();
        return false;
    }
    error_.reset();
    notice_.reset();
    // While inactive, as after a failure, the edit is only stored; it travels with the next
    // activate or retry.
    if (active_ && available_ && ready_ && state_ != State::conflict) {
        state_ = State::syncing;
        sendDocument(QStringLiteral("edit"));
    }
    Q_EMIT changed();
    return true;
}

void SharedNoteSession::setError(const QString& sentence) {
    error_ = sentence;
    Q_EMIT changed();
}

void SharedNoteSession::resolveConflict(bool keepLocal) {
    if (!available_ || state_ != State::conflict || !conflictRemote_) {
        return;
    }
    const SharedNoteDocument local = store_.document();
    // The choice must outrank both versions: with clocks 7 and 9 it gets 10.
    const std::int64_t clock = std::max(local.clock, conflictRemote_->clock) + 1;
    try {
        if (keepLocal) {
            store_.adopt(SharedNoteDocument{local.text, clock, store_.author(), now_()});
            notice_.reset();
        } else {
            store_.adopt(*conflictRemote_, clock);
            notice_ = QStringLiteral("Updated from ") + peerName_;
        }
    } catch (const NoteError& error) {
        fail(error.message());
        return;
    }
    conflictRemote_.reset();
    error_.reset();
    ready_ = true;
    // Stays syncing until the peer answers with an "edit" of the same revision, which leads to
    // becomeSynced.
    state_ = State::syncing;
    sendDocument(QStringLiteral("resolve"));
    Q_EMIT changed();
}

void SharedNoteSession::sendDocument(const QString& op) {
    if (!send_) {
        return;
    }
    const SharedNoteDocument& document = store_.document();
    const QByteArray bytes = document.text.toUtf8();
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    qsizetype offset = 0;
    // A do-while, so an empty text still sends one piece, with size 0. A text of 131,072 bytes
    // goes as five pieces of 24,576 and a last one of 8,192. Cuts fall on bytes and may split a
    // character, which is why UTF-8 is checked only on the joined bytes.
    do {
        const QByteArrayView piece =
            QByteArrayView(bytes).sliced(offset, std::min(kPieceBytes, bytes.size() - offset));
        SharedNoteWire wire{op, id, {}, {}, {}, {}, {}, offset, Base64::encode(piece), {}, {}, {}};
        // Only the first piece describes the document; the receiver keeps these values for the
        // rest of the transfer.
        if (offset == 0) {
            wire.clock = document.clock;
            wire.author = document.author;
            wire.savedAt = document.savedAt;
            wire.size = bytes.size();
            wire.hash = sharedNoteDigest(document.text);
            wire.revision = store_.syncedRevision();
        }
        send_(wire);
        offset += piece.size();
    } while (offset < bytes.size());
}

void SharedNoteSession::sendError(const QString& id, const QString& sentence) {
    if (send_) {
        SharedNoteWire wire{QStringLiteral("error"), id, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}};
        wire.error = sentence;
        send_(wire);
    }
}

// Clearing active_ makes receive drop document pieces, and activate refuses a failed session, so
// only retry or a new start resumes the exchange.
void SharedNoteSession::fail(const QString& sentence) {
    active_ = false;
    state_ = State::failed;
    error_ = sentence;
    Q_EMIT changed();
}

void SharedNoteSession::receive(const SharedNoteWire& wire) {
    if (!available_ || wire.id.isEmpty() || text::utf8Length(wire.id) > 80) {
        return;
    }
    if (wire.op == QLatin1String("open")) {
        if (!active_) {
            activate();
        } else if (wire.mode == QLatin1String("retry")) {
            sendDocument(QStringLiteral("initial"));
        }
        return;
    }
    if (wire.op == QLatin1String("error")) {
        fail(wire.error ? text::truncatedToGraphemes(*wire.error, kMaxPeerErrorCharacters)
                        : QStringLiteral("Sync failed."));
        return;
    }
    if (!isDocumentOp(wire.op) || !active_) {
        return;
    }
    // Offset 0 opens a transfer. Its announced size is checked before any data is kept, so an
    // oversized text is refused at its first piece.
    if (wire.offset == 0) {
        if (!wire.size || !wire.hash || !wire.clock || !wire.author || *wire.clock < 0) {
            incoming_.erase(wire.id);
            return sendError(wire.id, kNotIntact);
        }
        if (*wire.size < 0 || *wire.size > SharedNoteStore::kTextLimit) {
            incoming_.erase(wire.id);
            return sendError(wire.id, NoteError::tooLarge().message());
        }
        incoming_.clear();  // one transfer at a time; a newer one replaces an unfinished one
        incoming_[wire.id] =
            Incoming{wire.op,
                     SharedNoteDocument{{}, *wire.clock, *wire.author, wire.savedAt.value_or(0)},
                     *wire.size,
                     *wire.hash,
                     {}};
    }
    const auto it = incoming_.find(wire.id);
    if (it == incoming_.end()) {
        return;  // a piece of a transfer this side no longer waits for
    }
    Incoming& transfer = it->second;
    std::optional<QByteArray> piece;
    // Pieces must arrive in order without gaps: after a first piece of 24,576 bytes only offset
    // 24,576 fits. Any other offset, or bad Base64, leaves piece unset and ends the transfer.
    if (wire.offset == transfer.bytes.size() && wire.data) {
        piece = Base64::decode(QStringView(*wire.data));
    }
    // An empty piece is valid only for an empty text; in a longer transfer it would add nothing.
    if (!piece || transfer.bytes.size() + piece->size() > transfer.size ||
        (piece->isEmpty() && transfer.size != 0)) {
        incoming_.erase(it);
        return sendError(wire.id, kNotIntact);
    }
    transfer.bytes += *piece;
    if (transfer.bytes.size() < transfer.size) {
        return;
    }
    // Moved out because transfer refers into the map, and erased before takeDocument, whose sends
    // can bring the next piece back into receive.
    const Incoming done = std::move(transfer);
    incoming_.erase(it);
    // The digest covers raw bytes and can match invalid UTF-8, which fromUtf8 would silently
    // replace, leaving a text other than the one sent.
    if (Sha256::hexDigest(done.bytes) != done.hash || !text::isValidUtf8(done.bytes)) {
        return sendError(wire.id, kNotIntact);
    }
    SharedNoteDocument remote = done.document;
    remote.text = QString::fromUtf8(done.bytes);
    takeDocument(done.op, remote);
}

void SharedNoteSession::becomeSynced() {
    // The stored revision becomes the base from which takeDocument later judges which side has
    // changed, even after a reconnect.
    store_.setSyncedRevision(sharedNoteRevision(store_.document()));
    conflictRemote_.reset();
    state_ = State::synced;
}

void SharedNoteSession::takeDocument(const QString& op, const SharedNoteDocument& remote) {
    // A copy, since adopting the remote version changes the store's document.
    const SharedNoteDocument local = store_.document();
    const QString localRevision = sharedNoteRevision(local);
    const QString remoteRevision = sharedNoteRevision(remote);
    ready_ = true;
    const auto adoptRemote = [&] {
        try {
            store_.adopt(remote);
        } catch (const NoteError& error) {
            // The transfer's id is not known here; a fresh one serves, because receive only needs
            // an id that is neither empty nor too long.
            sendError(QUuid::createUuid().toString(QUuid::WithoutBraces), error.message());
            fail(error.message());
            return false;
        }
        notice_ = QStringLiteral("Updated from ") + peerName_;
        // Comes before the send, so the outgoing document carries the new synced revision.
        becomeSynced();
        sendDocument(QStringLiteral("edit"));  // tells the peer this side now holds its version
        return true;
    };
    // A "resolve" is decided already, so it replaces even a changed local text. It is answered
    // when the revisions match too, as its sender is still waiting in syncing.
    if (op == QLatin1String("resolve")) {
        if (remoteRevision == localRevision) {
            becomeSynced();
            sendDocument(QStringLiteral("edit"));
        } else {
            adoptRemote();
        }
        Q_EMIT changed();
        return;
    }
    // Equal versions get no answer here; replying would make two synced sides send "edit" to each
    // other endlessly.
    if (remoteRevision == localRevision) {
        becomeSynced();
        Q_EMIT changed();
        return;
    }
    // Say the base is from clock 4, the local text is at 6 and the peer returns our 5. Without
    // this case both would differ from the base and raise a conflict with our own text.
    if (remote.author == store_.author() && remote.clock < local.clock) {
        // The peer holds an older version of ours: our newer one is on its way, or goes now.
        store_.setSyncedRevision(remoteRevision);
        state_ = State::syncing;
        sendDocument(QStringLiteral("edit"));
        Q_EMIT changed();
        return;
    }
    const std::optional<QString>& base = store_.syncedRevision();
    // With no base yet, any text with a clock above 0 counts as changed, so two such texts that
    // differ conflict at first meeting. Clock 0 never counts as changed and gives way.
    const bool localChanged = local.clock > 0 && localRevision != base;
    const bool remoteChanged = remote.clock > 0 && remoteRevision != base;
    if (!localChanged) {
        adoptRemote();
    } else if (!remoteChanged) {
        state_ = State::syncing;
        sendDocument(QStringLiteral("edit"));
    } else {
        conflictRemote_ = remote;
        state_ = State::conflict;
    }
    Q_EMIT changed();
}

}  // namespace brimvale
