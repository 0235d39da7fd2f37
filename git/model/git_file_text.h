#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace brimvale {

// A small working-tree text file decoded for editing: at most 48 KiB, strict UTF-8 without NUL
// bytes, one line-ending style. Encoding gives back exactly the bytes a file was decoded from, so a
// save keeps its byte-order mark and CRLF line breaks.
struct GitFileText {
    static constexpr qsizetype kMaxBytes = 49'152;

    QString text;  // without the byte-order mark, every line break a single "\n"
    bool bom = false;
    bool crlf = false;

    static std::optional<GitFileText> decode(const QByteArray& bytes);
    static std::optional<QByteArray> encode(const QString& text, bool bom, bool crlf);

    friend bool operator==(const GitFileText&, const GitFileText&) = default;
};

}  // namespace brimvale
