/*
 * Streams one file per direction in lock step: an accept or ack lets the sender read and send one
 * piece, the receiver writes it and acknowledges the new total, and a finish carrying the sender's
 * digest ends the exchange. incoming_ and outgoing_ hold the two running transfers, and once an
 * offer is accepted, messages with another id are ignored. Received bytes go to a hidden partial
 * file, which gets its real name only after size and digest match. Failures leave these methods as
 * exceptions.
 */
#include "core/file_error.h"
#include "core/text_measures.h"
#include "files/file_names.h"
#include "files/file_transfer_session.h"
#include "files/file_transfer_session_parts.h"
#include "files/received_file_placement.h"
#include "link/wire/tolm_error.h"
#include "platform/crypto/base64.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimvale {
namespace {

// Bounds the search for a free name: attempts 0 to 9,999 are tried, then the finish is refused.
constexpr int kMaxPlacementAttempts = 10'000;

// Callers read optionals right after their checks, which holds only because this never returns.
[[noreturn]] void refuse(const char* sentence) {
    throw TolmError(QString::fromUtf8(sentence));
}

}  // namespace

void FileTransferSession::receiveOffer(const FileWire& wire) {
    // Answered before the other checks, so a late offer for a rejected id gets a cancel rather
    // than an error, even while another file is arriving.
    if (std::find(rejectedIDs_.begin(), rejectedIDs_.end(), wire.id) != rejectedIDs_.end()) {
        sendWire(FileWire(QStringLiteral("cancel"), wire.id));
        return;
    }
    // Presence is tested before each value is read, so the order of these terms matters. A size of
    // 0 passes, as an empty file is a valid transfer.
    if (incoming_ || !wire.name || !isValidFileName(*wire.name, state_.directories) || !wire.size ||
        *wire.size < 0 || *wire.size > kMaxSentFileBytes) {
        refuse(QT_TRANSLATE_NOOP(
            "Localizable",
            "Cannot receive: invalid filename, file exceeds 2 GB, or a download is already active."));
    }
    if (wire.destination && !state_.directories) {
        refuse(QT_TRANSLATE_NOOP("Localizable", "Choose a receiving folder after updating both devices."));
    }
    checkUnrequestedDestination(wire, resolveReceivingFolder(wire.destination));  // reachable and allowed now
    resolveReceivingFolder(std::nullopt);  // the partial file lives in the default folder
    // The random part keeps partial files apart, and O_EXCL makes the open fail rather than reuse
    // a file that already has the name.
    const QString partial = destination_ + QStringLiteral("/.brimvale-") +
                            QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() +
                            QStringLiteral(".part");
    // Received files never carry execute bits, whatever the sender's file had.
    OwnedFd fd(::open(QFile::encodeName(partial).constData(),
                      O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (fd.get() < 0) {
        refuse(
            QT_TRANSLATE_NOOP("Localizable", "Could not create the received file. Check available storage."));
    }
    // The record is filled in before it becomes incoming_, so a failure up to here leaves the slot
    // free and the descriptor closes itself.
    auto transfer = std::make_unique<Transfer>();
    transfer->id = wire.id;
    transfer->name = *wire.name;
    transfer->size = *wire.size;
    transfer->handle = std::move(fd);
    transfer->path = partial;
    transfer->destinationPath = wire.destination;
    transfer->touched = dependencies_.now();
    incoming_ = std::move(transfer);
    if (pendingDownload_ == wire.id) {
        pendingDownload_.reset();
    }
    upsertItem(FileTransferItem{wire.id, *wire.name, false, *wire.size, 0,
                                QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Receiving")), true,
                                std::nullopt, wire.destination, false});
    // Offset 0 has to equal the sender's own offset, or its sendNextPiece refuses the accept.
    FileWire reply(QStringLiteral("accept"), wire.id);
    reply.offset = 0;
    sendWire(reply);
    publish();
}

// Serves both accept and ack. A 5-byte file that fits one piece goes: accept at 0, chunk at 0, ack
// at 5, finish.
void FileTransferSession::sendNextPiece(const FileWire& wire) {
    if (!outgoing_ || outgoing_->id != wire.id) {
        return;
    }
    Transfer& transfer = *outgoing_;
    const bool accept = wire.op == QLatin1String("accept");
    // An accept counts only while the offer is open and an ack only after a chunk. A repeated ack
    // carries an old offset and is refused too.
    if (wire.offset != transfer.offset || (accept && transfer.phase != QLatin1String("offer")) ||
        (!accept && transfer.phase != QLatin1String("chunk"))) {
        refuse(QT_TRANSLATE_NOOP("Localizable", "Invalid file transfer sequence. Try again."));
    }
    transfer.touched = dependencies_.now();
    // Sending nothing here stops the exchange, because the peer only answers what it receives. The
    // offset stays at the last acknowledged byte.
    if (transfer.paused) {
        transfer.phase = QStringLiteral("paused");
        reportProgress(transfer, QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Paused")));
        publish();
        return;
    }
    reportProgress(transfer, QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Sending")));
    // Tested before reading, so an empty file goes straight from accept to finish with the digest
    // of no bytes.
    if (transfer.offset == transfer.size) {
        transfer.phase = QStringLiteral("finish");
        FileWire finish(QStringLiteral("finish"), transfer.id);
        finish.hash = transfer.hash.currentHexDigest();
        sendWire(finish);
        publish(true);
        return;
    }
    QByteArray piece(
        static_cast<qsizetype>(std::min<std::int64_t>(kChunkBytes, transfer.size - transfer.offset)),
        Qt::Uninitialized);
    ssize_t got = -1;
    do {
        got =
            ::pread(transfer.handle.get(), piece.data(), static_cast<size_t>(piece.size()), transfer.offset);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        throw FileError::forErrno(QStringLiteral("The file"), transfer.path,
                                  QStringLiteral("could not be read"), errno);
    }
    // The end of the file came before the offered size was reached, so the file has shrunk since
    // the offer.
    if (got == 0) {
        refuse(QT_TRANSLATE_NOOP("Localizable", "The source file changed. Select it again."));
    }
    // A read may return less than asked; the uninitialized rest must be neither hashed nor sent.
    piece.truncate(got);
    // The chunk carries the offset where its bytes begin, while the transfer already stands at
    // their end, the value the next ack must bring.
    const std::int64_t at = transfer.offset;
    transfer.offset += got;
    transfer.hash.update(piece);
    transfer.phase = QStringLiteral("chunk");
    FileWire chunk(QStringLiteral("chunk"), transfer.id);
    chunk.offset = at;
    chunk.data = Base64::encodeAscii(piece);
    sendWire(chunk);
    publish(true);
}

void FileTransferSession::receiveChunk(const FileWire& wire) {
    if (!incoming_ || incoming_->id != wire.id) {
        return;
    }
    Transfer& transfer = *incoming_;
    std::optional<QByteArray> bytes;
    // The encoded length is checked first, so oversized text is never decoded.
    if (wire.offset == transfer.offset && wire.data && wire.data->size() <= kChunkDataLimit) {
        bytes = Base64::decode(QByteArrayView(*wire.data));
    }
    // A wrong offset or absent data leaves bytes unset and is refused here as well. With size 10
    // and offset 8, at most 2 bytes are accepted.
    if (!bytes || bytes->isEmpty() || bytes->size() > kChunkBytes ||
        bytes->size() > transfer.size - transfer.offset) {
        refuse(QT_TRANSLATE_NOOP("Localizable", "Invalid file data. Try again."));
    }
    // One write may take only part of the piece, so the loop goes on from what was written; a
    // result of 0 counts as failure and cannot spin.
    qsizetype written = 0;
    while (written < bytes->size()) {
        const ssize_t n = ::write(transfer.handle.get(), bytes->constData() + written,
                                  static_cast<size_t>(bytes->size() - written));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            throw FileError::forErrno(QStringLiteral("The file"), transfer.path,
                                      QStringLiteral("could not be written"), errno);
        }
        written += n;
    }
    // Digest and offset advance only after the whole piece is written, which keeps both in step
    // with the file.
    transfer.hash.update(*bytes);
    transfer.offset += bytes->size();
    transfer.touched = dependencies_.now();
    reportProgress(transfer, QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Receiving")));
    FileWire ack(QStringLiteral("ack"), transfer.id);
    ack.offset = transfer.offset;
    sendWire(ack);
    publish(true);
}

void FileTransferSession::receiveFinish(const FileWire& wire) {
    if (!incoming_ || incoming_->id != wire.id) {
        return;
    }
    Transfer& transfer = *incoming_;
    if (transfer.offset != transfer.size || !wire.hash || *wire.hash != transfer.hash.currentHexDigest()) {
        refuse(QT_TRANSLATE_NOOP("Localizable", "File verification failed. Send it again."));
    }
    // The content is flushed before the file gets its final name, so that name should not outlive
    // a crash without its data.
    if (::fsync(transfer.handle.get()) != 0) {
        throw FileError::forErrno(QStringLiteral("The file"), transfer.path,
                                  QStringLiteral("could not be written"), errno);
    }
    transfer.handle.reset();
    const std::shared_ptr<const BeneathRoot> folder = openReceivingFolder(transfer.destinationPath);
    // An 8-byte destination leaves 1023 - 8 = 1015 for the name; without a destination, or with an
    // empty one, it is 240.
    const qsizetype budget = transfer.destinationPath && !transfer.destinationPath->isEmpty()
                                 ? 1023 - text::utf8Length(*transfer.destinationPath)
                                 : 240;
    std::optional<QString> placed;
    // Each candidate is tried by placing the file, not by looking first whether the name is taken.
    for (int attempt = 0; attempt < kMaxPlacementAttempts && !placed; ++attempt) {
        const QString candidate = collisionName(transfer.name, attempt, false, budget);
        if (placeWithoutReplacingAt(transfer.path, folder->fd(), folder->path(), candidate)) {
            placed = folder->pathOf(candidate);
        }
    }
    if (!placed) {
        refuse(QT_TRANSLATE_NOOP("Localizable",
                                 "Too many files share the same name. Clean up the receiving folder."));
    }
    // Ends the life of the transfer reference, hence wire.id below. The slot is free before "done"
    // goes out, so the peer's next offer finds it empty.
    incoming_.reset();
    finishItem(wire.id, QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Received")), placed);
    sendWire(FileWire(QStringLiteral("done"), wire.id));
    publish();
}

// A done before the finish was sent is ignored. Releasing outgoing_ closes the source file and
// runs its cleanup.
void FileTransferSession::takeDone(const FileWire& wire) {
    if (!outgoing_ || outgoing_->id != wire.id || outgoing_->phase != QLatin1String("finish")) {
        return;
    }
    finishItem(wire.id, QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Sent")), std::nullopt);
    outgoing_.reset();
    publish();
}

}  // namespace brimvale
