#include "notes/search/note_search.h"

#include "platform/files/posix_error.h"
#include "platform/files/unique_fd.h"
#include "platform/text/text_folding.h"

#include <QStringDecoder>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace brimvale {

namespace {

constexpr int kSnippetLength = 160;

bool isSearchedNote(const LocalNoteVault::ListEntry& entry) {
    const QString lower = entry.path.toLower();
    return !entry.isDirectory && !entry.pending &&
           (lower.endsWith(QLatin1String(".md")) || lower.endsWith(QLatin1String(".markdown")));
}

// The note's bytes read by descriptor, never following a link; none when it cannot be read.
std::optional<QByteArray> readNoteBytes(const QString& path) {
    const int fd = ::open(path.toUtf8().constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    const UniqueFd file(fd);
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) {
            return bytes;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        bytes.append(buffer, got);
    }
}

bool isAscii(QByteArrayView bytes) {
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// Where both sides are ASCII, composition changes nothing and folding is plain lower case, so
// the bytes are compared directly; the Unicode path is only taken for other text.
bool mayContain(const QByteArray& bytes, const QString& needle, const QByteArray& asciiNeedle) {
    if (!asciiNeedle.isEmpty() && isAscii(bytes)) {
        return bytes.toLower().contains(asciiNeedle);
    }
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError() && foldedForSearch(text).contains(needle);
}

QString snippetOf(const QString& line) {
    const QString trimmed = line.trimmed();
    return trimmed.size() <= kSnippetLength ? trimmed : trimmed.left(kSnippetLength - 1) + QChar(0x2026);
}

}  // namespace

NoteSearch::Result NoteSearch::search(const LocalNoteVault& vault, const QString& query, int limit) {
    Result result;
    const QString needle = foldedForSearch(query);
    if (needle.trimmed().isEmpty()) {
        return result;
    }
    const QByteArray asciiNeedle = isAscii(query.toUtf8()) ? query.toUtf8().toLower() : QByteArray();
    vault.verifyAccess();
    std::vector<LocalNoteVault::ListEntry> entries;
    vault.collectEntries(vault.root, QString(), false, entries);
    for (const auto& entry : entries) {
        if (!isSearchedNote(entry)) {
            continue;
        }
        vault.lease->check();
        const std::optional<QByteArray> bytes = readNoteBytes(vault.root + QLatin1Char('/') + entry.path);
        if (!bytes || !mayContain(*bytes, needle, asciiNeedle)) {
            continue;
        }
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString text = decoder.decode(*bytes);
        if (decoder.hasError()) {
            continue;
        }
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int index = 0; index < lines.size(); ++index) {
            if (!foldedForSearch(lines[index]).contains(needle)) {
                continue;
            }
            if (static_cast<int>(result.hits.size()) >= limit) {
                result.truncated = true;
                return result;
            }
            result.hits.push_back({entry.path, index + 1, snippetOf(lines[index])});
        }
    }
    vault.verifyAccess();
    return result;
}

}  // namespace brimvale
