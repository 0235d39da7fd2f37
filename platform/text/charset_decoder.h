#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace brimvale {

// Text in a character set named the IANA way ("ISO-8859-1", "Shift_JIS", "utf-8"), decoded with
// ICU. Strict: nullopt when the name is unknown or a byte sequence is not valid in that set, so a
// caller can fall back to another decoding. Safe on any thread.
std::optional<QString> decodeCharset(QByteArrayView bytes, const QString& ianaName);

}  // namespace brimvale
