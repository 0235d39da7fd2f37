/*
 * Turns bytes into text by opening an ICU converter for the name and converting the input into a
 * growing buffer. The name is looked up as an IANA alias first and handed to ICU as it stands when
 * that fails. Running out of room is the one error that is retried; the others end in nullopt, so
 * no partial text gets out.
 */
#include "platform/text/charset_decoder.h"

#include <memory>

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

namespace brimvale {

namespace {

struct ConverterClose {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

}  // namespace

std::optional<QString> decodeCharset(QByteArrayView bytes, const QString& ianaName) {
    const QByteArray name = ianaName.trimmed().toLatin1();
    if (name.isEmpty()) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    const char* canonical = ucnv_getCanonicalName(name.constData(), "IANA", &status);
    if (U_FAILURE(status) || canonical == nullptr) {
        status = U_ZERO_ERROR;
        canonical = name.constData();
    }
    std::unique_ptr<UConverter, ConverterClose> converter(ucnv_open(canonical, &status));
    if (U_FAILURE(status) || !converter) {
        return std::nullopt;
    }
    // An invalid sequence stops the conversion instead of becoming a substitute character.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    QString text;
    // A first guess, not a limit: 10 bytes get room for 36 units, and empty input still gets 16.
    text.resize(bytes.size() * 2 + 16);
    const char* source = bytes.data();
    const char* sourceEnd = source + bytes.size();
    qsizetype written = 0;
    for (;;) {
        UChar* target = reinterpret_cast<UChar*>(text.data()) + written;
        UChar* targetEnd = reinterpret_cast<UChar*>(text.data()) + text.size();
        // ICU calls return at once on a status that already holds a failure, so the overflow must
        // be cleared before the retry.
        status = U_ZERO_ERROR;
        // ICU moves source past what it has consumed, so a retry goes on from there. The flush
        // flag makes a sequence cut off at the end an error.
        ucnv_toUnicode(converter.get(), &target, targetEnd, &source, sourceEnd, nullptr, true, &status);
        // Kept as a count because resize may move the buffer and leave target dangling.
        written = target - reinterpret_cast<UChar*>(text.data());
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            text.resize(text.size() * 2);
            continue;
        }
        break;
    }
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    text.resize(written);
    return text;
}

}  // namespace brimvale
