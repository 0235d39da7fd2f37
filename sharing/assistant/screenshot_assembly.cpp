#include "sharing/assistant/screenshot_assembly.h"

#include "link/wire/app_actions_wire.h"
#include "link/wire/tolm_error.h"
#include "platform/crypto/sha256.h"

namespace brimvale {
namespace {

const QString kInvalid = QStringLiteral("Invalid screenshot transfer.");
const QString kTooLarge = QStringLiteral("Screenshots cannot exceed 20 MB.");
const QString kInterrupted = QStringLiteral("Screenshot transfer interrupted. Tap the screenshot again.");
const QString kVerification = QStringLiteral("Screenshot verification failed. Try again.");
const QString kUnsupported = QStringLiteral("Unsupported screenshot operation.");

std::optional<QByteArray> strictBase64(const QString& text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool alphabet = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '+' ||
                              u == '/' || u == '=';
        if (!alphabet) {
            return std::nullopt;
        }
    }
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        return std::nullopt;
    }
    return decoded.decoded;
}

}  // namespace

std::optional<QByteArray> ScreenshotAssembly::accept(const ScreenshotWire& wire, double now) {
    const auto fail = [this](const QString& sentence) -> std::optional<QByteArray> {
        *this = ScreenshotAssembly();
        throw TolmError(sentence);
    };
    if (!isCanonicalUuidText(wire.id)) {
        return fail(kInvalid);
    }
    if (wire.op == QLatin1String("begin")) {
        if (!wire.size || *wire.size < 1 || *wire.size > kMaxFileSize) {
            return fail(kTooLarge);
        }
        *this = ScreenshotAssembly();
        id = wire.id;
        size = *wire.size;
        started = now;
        return std::nullopt;
    }
    const bool current = id && *id == wire.id && now - started < kTransferSeconds;
    if (wire.op == QLatin1String("chunk")) {
        if (!current || wire.offset != bytes.size() || !wire.data || wire.data->size() > kMaxChunkText) {
            return fail(kInterrupted);
        }
        const auto chunk = strictBase64(*wire.data);
        if (!chunk || chunk->isEmpty() || chunk->size() > kMaxChunkBytes || bytes.size() + chunk->size() > size) {
            return fail(kInterrupted);
        }
        bytes.append(*chunk);
        return std::nullopt;
    }
    if (wire.op == QLatin1String("commit")) {
        if (!current || bytes.size() != size || !wire.hash || *wire.hash != Sha256::hexDigest(bytes)) {
            return fail(kVerification);
        }
        QByteArray file = std::move(bytes);
        *this = ScreenshotAssembly();
        return file;
    }
    return fail(kUnsupported);
}

}  // namespace brimvale
