/*
 * Walks a ZIP archive held in memory once, member by member, and throws at the first thing that
 * rules it out. A member's name is tested before its data is read, its size while blocks are
 * unpacked, and the start kept in `head` after its last block. That start is decoded to text and
 * its prolog skipped until something decides. Whether `head` was cut travels with it, because a
 * prolog left unfinished by a cut is refused.
 */
#include "canvas/office_package_check.h"

#include "archives/bridge/archive_reader_handle.h"
#include "archives/scoped_utf8_locale.h"
#include "foundation/localization/localizer.h"

#include <QString>

#include <memory>

namespace brimvale {

namespace {

constexpr qsizetype kHeadBytes = 64 * 1024;

QString sentence(OfficePackageError::Kind kind) {
    switch (kind) {
        case OfficePackageError::Kind::documentType:
            return Localizer::tr(
                "This file was not opened: it declares an XML document type, which office documents never "
                "do.");
        case OfficePackageError::Kind::outsideNames:
            return Localizer::tr("This file was not opened: it holds parts whose names lead outside of it.");
        case OfficePackageError::Kind::tooLarge:
            return Localizer::tr("This file was not opened: it unpacks to more than 1 GB.");
        case OfficePackageError::Kind::damaged:
            return Localizer::tr("This file is damaged and could not be read as an office document.");
    }
    return {};
}

[[noreturn]] void refuse(OfficePackageError::Kind kind) {
    throw OfficePackageError(kind);
}

// The head decoded as far as it goes; UTF-16 (by its mark, or by the zero beside the first "<")
// and UTF-8, whose replacement characters for broken bytes change none of the markers looked for.
QString decodedHead(QByteArrayView head) {
    // Past the end this gives 0x100, which equals no byte, so an empty or one-byte head matches no
    // mark and is read as UTF-8.
    const auto byte = [&](qsizetype at) {
        return at < head.size() ? static_cast<unsigned char>(head[at]) : 0x100;
    };
    const bool littleEndian = (byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == '<' && byte(1) == 0);
    const bool bigEndian = (byte(0) == 0xFE && byte(1) == 0xFF) || (byte(0) == 0 && byte(1) == '<');
    if (littleEndian || bigEndian) {
        QString text;
        text.reserve(head.size() / 2);
        // Bytes 3C 00 in little-endian order give 0x003C, "<"; an odd last byte is left out.
        for (qsizetype at = 0; at + 1 < head.size(); at += 2) {
            const auto low = static_cast<char16_t>(littleEndian ? byte(at) : byte(at + 1));
            const auto high = static_cast<char16_t>(littleEndian ? byte(at + 1) : byte(at));
            text.append(QChar(static_cast<char16_t>(high << 8 | low)));
        }
        return text;
    }
    return QString::fromUtf8(head);
}

// `head` without a character its cut left incomplete at the end.
QByteArrayView withoutCutCharacter(QByteArrayView head) {
    // Steps back over at most three continuation bytes to the lead byte, whose value tells the
    // character's full length. A head ending in E2 82 has one continuation where E2 calls for two,
    // so both bytes go; E2 82 AC is whole and stays.
    qsizetype at = head.size();
    int continuations = 0;
    while (at > 0 && continuations < 3 && (static_cast<unsigned char>(head[at - 1]) & 0xC0) == 0x80) {
        --at;
        ++continuations;
    }
    if (at == 0) {
        return head;
    }
    const auto lead = static_cast<unsigned char>(head[at - 1]);
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return length > continuations + 1 ? head.first(at - 1) : head;
}

}  // namespace

OfficePackageError::OfficePackageError(Kind kind) : Error(sentence(kind)), kind_(kind) {}

bool declaresDocumentType(QByteArrayView head, bool truncated) {
    const QString text = decodedHead(truncated ? withoutCutCharacter(head) : head);
    // The UTF-16 branch leaves its mark in the text as U+FEFF, which is not white space and would
    // otherwise end the scan with false.
    qsizetype at = !text.isEmpty() && text.front() == QChar(0xFEFF) ? 1 : 0;
    // A missing end marker sets `at` to -1, which ends the loop below and lets `truncated` decide.
    const auto skipPast = [&](QLatin1StringView end) {
        const qsizetype found = text.indexOf(end, at);
        at = found < 0 ? -1 : found + end.size();
    };
    while (at >= 0 && at < text.size()) {
        const QStringView rest = QStringView(text).mid(at);
        if (rest.front().isSpace()) {
            ++at;
        } else if (rest.startsWith(QLatin1StringView("<?"))) {
            skipPast(QLatin1StringView("?>"));
        } else if (rest.startsWith(QLatin1StringView("<!--"))) {
            skipPast(QLatin1StringView("-->"));
        } else {
            // The first text that is neither white space, instruction nor comment decides, so a
            // declaration quoted deeper in the document does not count. With a cut head, a rest of
            // "<!DOC" or "<!-" gives true; with a whole one, both give false.
            const QLatin1StringView declaration("<!DOCTYPE");
            // A head cut inside what could still be a declaration or a comment counts as one.
            if (truncated && rest.size() < declaration.size() &&
                (declaration.startsWith(rest, Qt::CaseInsensitive) ||
                 QLatin1StringView("<!--").startsWith(rest))) {
                return true;
            }
            return rest.startsWith(declaration, Qt::CaseInsensitive);
        }
    }
    // The prolog did not end within what was read: only a cut head can hide something after it.
    return truncated;
}

bool leadsOutsidePackage(QStringView name) {
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\'))) {
        return true;
    }
    if (name.size() >= 2 && name[1] == QLatin1Char(':') && name[0].isLetter()) {
        return true;
    }
    qsizetype start = 0;
    // Runs one step past the last character so that the last part of the name is compared too, as
    // in "word/..". Whole parts are compared: "a..b.xml" passes, while "word/../a.xml" is refused
    // although it would end up inside.
    for (qsizetype at = 0; at <= name.size(); ++at) {
        if (at == name.size() || name[at] == QLatin1Char('/') || name[at] == QLatin1Char('\\')) {
            if (name.mid(start, at - start) == QLatin1StringView("..")) {
                return true;
            }
            start = at + 1;
        }
    }
    return false;
}

void checkOfficePackage(QByteArrayView bytes, qint64 maxUnpacked) {
    // A local file header, or the end record of an empty archive.
    if (!bytes.startsWith("PK\x03\x04") && !bytes.startsWith("PK\x05\x06")) {
        return;
    }
    const ArchiveReaderHandle reader(archive_bridge_reader_new());
    // Names are read as UTF-8 whatever the process locale is.
    const ScopedUtf8Locale locale;
    if (!reader || archive_bridge_reader_open_zip_memory(
                       reader.get(), bytes.data(), static_cast<size_t>(bytes.size())) != archive_bridge_ok) {
        refuse(OfficePackageError::Kind::damaged);
    }
    qint64 unpacked = 0;
    QByteArray head;
    for (;;) {
        archive_bridge_entry entry{};
        const int status = archive_bridge_reader_next_entry(reader.get(), &entry);
        if (status == archive_bridge_end) {
            return;
        }
        if (status != archive_bridge_ok) {
            refuse(OfficePackageError::Kind::damaged);
        }
        if (leadsOutsidePackage(QString::fromUtf8(entry.pathname))) {
            refuse(OfficePackageError::Kind::outsideNames);
        }
        const qint64 stated = entry.size;
        qint64 member = 0;
        head.clear();
        for (;;) {
            const void* block = nullptr;
            size_t size = 0;
            int64_t offset = 0;
            const int read = archive_bridge_reader_read_block(reader.get(), &block, &size, &offset);
            if (read == archive_bridge_end) {
                break;
            }
            if (read != archive_bridge_ok) {
                refuse(OfficePackageError::Kind::damaged);
            }
            // Counts what really comes out rather than what the archive states, and checks after
            // each block, so a member that unpacks to far more is stopped early. A negative stated
            // size skips the comparison with it.
            member += static_cast<qint64>(size);
            unpacked += static_cast<qint64>(size);
            if (stated >= 0 && member > stated) {
                refuse(OfficePackageError::Kind::damaged);
            }
            if (unpacked > maxUnpacked) {
                refuse(OfficePackageError::Kind::tooLarge);
            }
            // With 60000 bytes kept, a block of 10000 adds 5536; the rest is only counted.
            if (head.size() < kHeadBytes) {
                head.append(static_cast<const char*>(block),
                            std::min<qsizetype>(static_cast<qsizetype>(size), kHeadBytes - head.size()));
            }
        }
        // `member` exceeds the kept size only when bytes were left out, so a member of exactly 64
        // KiB is not cut. Folders skip this test alone; other members take it whatever their
        // extension.
        if (!entry.is_directory && declaresDocumentType(head, member > head.size())) {
            refuse(OfficePackageError::Kind::documentType);
        }
    }
}

}  // namespace brimvale
