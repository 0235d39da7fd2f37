#pragma once

#include <QByteArray>
#include <QString>

#include <variant>

namespace brimvale {

// Why a file's text could not be had: the sentence the status line shows.
struct JSONFileFailure {
    QString message;
    friend bool operator==(const JSONFileFailure&, const JSONFileFailure&) = default;
};

inline constexpr qint64 kJSONFileSizeLimit = 33'554'432;

// The text of a JSON file: at most kJSONFileSizeLimit bytes (a larger file is refused before
// reading), UTF-8 with or without byte-order mark, or UTF-16 with one. Blocking: call it off the
// main thread.
std::variant<QString, JSONFileFailure> readJSONFile(const QString& path);
// UTF-8 (a leading mark dropped) or UTF-16 by its mark; none when the bytes are not such text.
std::variant<QString, JSONFileFailure> decodeJSONText(const QByteArray& data);

}  // namespace brimvale
