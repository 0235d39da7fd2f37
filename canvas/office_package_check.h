#pragma once

#include "core/error.h"

#include <QByteArray>
#include <QByteArrayView>

namespace brimvale {

// Why an office package was refused before a page opened it, with the sentence a user sees.
class OfficePackageError : public Error {
public:
    enum class Kind { documentType, outsideNames, tooLarge, damaged };

    explicit OfficePackageError(Kind kind);
    Kind kind() const noexcept { return kind_; }

private:
    Kind kind_;
};

// What a whole package may unpack to: the pages hold every part in memory.
inline constexpr qint64 kMaxUnpackedOfficeBytes = qint64{1024} * 1024 * 1024;

// Checks the bytes of an office package (a ZIP archive) before a page parses them, and throws
// OfficePackageError when a member's name leads outside the package ("../", "/", "\", a drive),
// when an XML member declares a document type (whose entities can grow without end once
// expanded), when a member unpacks to more than the archive says or the whole to more than
// `maxUnpacked`, or when the archive cannot be read. Bytes that do not start like a ZIP
// archive pass: the page says it cannot read them. Any thread; memory stays within a member's
// first 64 KiB, and time within one pass over what the package unpacks to.
void checkOfficePackage(QByteArrayView bytes, qint64 maxUnpacked = kMaxUnpackedOfficeBytes);

// The first 64 KiB of an XML member: whether its prolog (byte-order mark, white space,
// declarations, processing instructions, comments) holds a document type declaration. A prolog
// that runs past `head` when `head` is all that was kept counts as one, so nothing can hide a
// declaration behind a long comment.
bool declaresDocumentType(QByteArrayView head, bool truncated);

// Whether a member name leads out of the package: absolute, a drive, or a ".." step.
bool leadsOutsidePackage(QStringView name);

}  // namespace brimvale
