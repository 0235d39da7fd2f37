/*
 * Splits a clipboard text into begin, chunk and commit wires, and puts such wires together again
 * on the receiving side. A begin replaces whatever was held, chunks must arrive in order without
 * gaps, and a commit hands out the text once length, digest and encoding agree. The time window
 * runs from the begin and chunks do not extend it.
 */
#include "sharing/clipboard/clipboard_assembly.h"

#include "core/text_measures.h"
#include "link/wire/tolm_error.h"
#include "platform/crypto/base64.h"
#include "platform/crypto/sha256.h"

namespace brimvale {
namespace {

// English, as the error carries them; the clipboard shows them through the tables.
const QString kTooLarge =
    QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "Clipboard text cannot exceed 1 MB."));
const QString kIncomplete =
    QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "Clipboard transfer is incomplete. Try again."));
const QString kVerification =
    QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "Clipboard text verification failed. Try again."));
const QString kInvalid =
    QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "Invalid clipboard transaction."));

// The minimum time marks an assembly that has seen no begin. The end is exclusive: 29 seconds
// after the begin passes, 30 does not.
bool withinWindow(ClipboardAssembly::Clock::time_point started, ClipboardAssembly::Clock::time_point now) {
    return started != ClipboardAssembly::Clock::time_point::min() && now < started + kClipboardTransferWindow;
}

}  // namespace

std::optional<QString> ClipboardAssembly::accept(const ClipboardWire& wire, Clock::time_point now) {
    // Checked before the operation, so a bad id is refused even on an unknown one. The limit
    // counts UTF-8 bytes, not characters. This refusal leaves a running transfer as it was.
    const qsizetype idBytes = text::utf8Length(wire.id);
    if (idBytes < 1 || idBytes > kClipboardIdLimit) {
        throw TolmError(kInvalid);
    }
    if (wire.op == QLatin1String("begin")) {
        if (!wire.size || *wire.size < 0 || *wire.size > kClipboardTextLimit) {
            throw TolmError(kTooLarge);
        }
        *this = ClipboardAssembly{wire.id, *wire.size, {}, now};
        return std::nullopt;
    }
    if (wire.op == QLatin1String("chunk")) {
        // The offset must equal the number of bytes held, which rejects repeats, gaps and a
        // missing offset alike.
        const bool current = id == wire.id && withinWindow(started, now) && wire.offset == bytes.size();
        std::optional<QByteArray> piece;
        // The encoded length is bounded before decoding, so oversized data is never decoded.
        if (current && wire.data && text::utf8Length(*wire.data) <= kClipboardChunkDataLimit) {
            piece = Base64::decode(QStringView(*wire.data));
        }
        if (!piece || piece->isEmpty() || piece->size() > kClipboardChunkBytes ||
            bytes.size() + piece->size() > size) {
            // Also reached by a chunk with another id, which therefore ends the transfer in
            // progress.
            reset();
            throw TolmError(kIncomplete);
        }
        bytes += *piece;
        return std::nullopt;
    }
    if (wire.op == QLatin1String("commit")) {
        const bool verified = id == wire.id && withinWindow(started, now) && bytes.size() == size &&
                              wire.hash && *wire.hash == Sha256::hexDigest(bytes) && text::isValidUtf8(bytes);
        // The UTF-8 check matters because fromUtf8() would silently replace malformed bytes,
        // giving a text that differs from what the digest covered.
        if (!verified) {
            reset();
            throw TolmError(kVerification);
        }
        const QString text = QString::fromUtf8(bytes);
        reset();
        return text;
    }
    return std::nullopt;
}

std::vector<ClipboardWire> clipboardTextWires(const QString& text, const QString& id) {
    const QByteArray bytes = text.toUtf8();
    if (bytes.size() > kClipboardTextLimit) {
        throw TolmError(kTooLarge);
    }
    std::vector<ClipboardWire> wires;
    wires.push_back(ClipboardWire{QStringLiteral("begin"), id, bytes.size(), {}, {}, {}, {}});
    // 24,576 is a multiple of 3, so a full chunk encodes to 32,768 characters, exactly the
    // receiver's limit. An empty text skips the loop.
    for (qsizetype offset = 0; offset < bytes.size(); offset += kClipboardChunkBytes) {
        const QByteArrayView piece =
            QByteArrayView(bytes).sliced(offset, std::min(kClipboardChunkBytes, bytes.size() - offset));
        wires.push_back(
            ClipboardWire{QStringLiteral("chunk"), id, {}, offset, Base64::encode(piece), {}, {}});
    }
    wires.push_back(ClipboardWire{QStringLiteral("commit"), id, {}, {}, {}, Sha256::hexDigest(bytes), {}});
    return wires;
}

}  // namespace brimvale
