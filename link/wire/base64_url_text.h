#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace brimvale {

// Keys, nonces, secrets and signatures between devices travel as base64url text. Writers use the
// URL-safe alphabet without "=". Readers are lenient about the form (peers and the account
// service write either alphabet, padded or not) but strict about the content: a character outside
// both alphabets, whitespace included, or a length no encoding has gives nothing.
class Base64UrlText {
public:
    static QString encode(QByteArrayView bytes);
    static std::optional<QByteArray> decode(QStringView text);
};

}  // namespace brimvale
