#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace brimvale::text {

// The lengths a text has depending on who counts. Limits that a peer or a file format states in
// bytes use utf8Length; what a user perceives as characters is graphemeCount.
//
// A QString may hold a lone surrogate; QString::toUtf8() writes it as "?", so it counts as one
// scalar and one UTF-8 byte here, and utf8Length(t) == t.toUtf8().size() always holds.

// UTF-16 code units, QString::size().
qsizetype utf16Length(QStringView text);
// Unicode scalar values (code points): a surrogate pair counts once.
qsizetype scalarCount(QStringView text);
// Extended grapheme clusters as QTextBoundaryFinder finds them: "e" + U+0301, a flag and a
// family emoji joined by U+200D each count once. Corrects Qt 6.4, which splits a flag that
// follows an emoji.
qsizetype graphemeCount(QStringView text);
// Bytes of the UTF-8 encoding.
qsizetype utf8Length(QStringView text);

// Strict UTF-8 as RFC 3629 defines it: no overlong forms, no surrogates (U+D800..U+DFFF), nothing
// above U+10FFFF, no truncated sequence at the end.
bool isValidUtf8(QByteArrayView bytes);

// The longest prefix whose UTF-8 encoding has at most maxBytes bytes, never splitting a scalar
// (a surrogate pair stays whole). It may split a grapheme cluster, such as a flag.
QString truncatedToUtf8Bytes(QStringView text, qsizetype maxBytes);
// The same on UTF-8 bytes: the longest prefix of at most maxBytes that ends on a scalar boundary.
// Expects valid UTF-8; on other input it still never ends inside a run of continuation bytes.
QByteArray truncatedUtf8(QByteArrayView utf8, qsizetype maxBytes);
// The first maxGraphemes grapheme clusters.
QString truncatedToGraphemes(QStringView text, qsizetype maxGraphemes);

}  // namespace brimvale::text
