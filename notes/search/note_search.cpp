/*
 * Searches the notes below a vault's root for folded text and collects one hit per matching line.
 * The search folds the query once, then walks the folders depth first through descriptors; each
 * note is read whole, filtered cheaply as a single text, and only then split and matched line by
 * line. The visitor's false return travels up through every recursion level, which is how reaching
 * the limit ends the walk. Folders and notes that cannot be opened or read are skipped, whereas an
 * ended lease leaves by exception.
 */
#include "notes/search/note_search.h"

#include "platform/files/posix_error.h"
#include "platform/files/unique_fd.h"
#include "platform/text/text_folding.h"

#include <QStringDecoder>

#include <cerrno>
#include <functional>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimvale {

namespace {

// Counted in UTF-16 units, with the ellipsis included.
constexpr int kSnippetLength = 160;

// Everything readable from an open note; none when reading fails.
std::optional<QByteArray> readAllFrom(int fd) {
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) {
            return bytes;
        }
        // A signal can interrupt the read before any byte arrives; that is no failure, so the read
        // is repeated.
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
        // Plain char may be signed, and a byte such as 0xC3 would then compare as negative and
        // pass for ASCII without the cast.
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// Where both sides are ASCII, composition changes nothing and folding is plain lower case, so
// the bytes are compared directly; the Unicode path is only taken for other text.
bool mayContain(const QByteArray& bytes, const QString& needle, const QByteArray& asciiNeedle) {
    // The query "Straße" has no ASCII needle although it folds to "strasse", so even a pure ASCII
    // note takes the Unicode path for it.
    if (!asciiNeedle.isEmpty() && isAscii(bytes)) {
        return bytes.toLower().contains(asciiNeedle);
    }
    // Stateless makes a sequence cut off at the end of the bytes an error instead of input held
    // back for a next call.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // The conversion to QString is what runs the decoder, so hasError() means something only after
    // this line.
    const QString text = decoder.decode(bytes);
    return !decoder.hasError() && foldedForSearch(text).contains(needle);
}

bool isNoteName(const QByteArray& name) {
    const QByteArray lower = name.toLower();
    return lower.endsWith(".md") || lower.endsWith(".markdown");
}

// Visits every note below an open folder in the listing's order (an item, then what it holds),
// opening each relative to its folder's descriptor and never following a link; hidden items are
// passed over. `visit` returns false to stop the walk.
bool walkNotes(int folderFd, const QString& prefix, NoteAccessLease& lease,
               const std::function<bool(const QString&, int)>& visit) {
    // The stream needs a descriptor of its own: closedir closes it and reading moves its offset,
    // while folderFd must stay usable for the openat calls below.
    const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) {
        return true;
    }
    DIR* stream = ::fdopendir(listFd);
    // fdopendir takes over the descriptor only when it succeeds, hence the close by hand here.
    if (stream == nullptr) {
        ::close(listFd);
        return true;
    }
    const std::unique_ptr<DIR, int (*)(DIR*)> closer(stream, ::closedir);
    while (const dirent* entry = ::readdir(stream)) {
        const QByteArray name(entry->d_name);
        // This also drops "." and "..", without which the recursion would not end.
        if (name.startsWith('.')) {
            continue;
        }
        unsigned char type = entry->d_type;
        // Some file systems leave the type open. The status is taken without following links, so a
        // link stays DT_UNKNOWN and is passed over.
        if (type == DT_UNKNOWN) {
            struct stat status {};
            if (::fstatat(folderFd, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
                continue;
            }
            type = S_ISDIR(status.st_mode) ? DT_DIR : S_ISREG(status.st_mode) ? DT_REG : DT_UNKNOWN;
        }
        const QString path = prefix + QString::fromUtf8(name);
        if (type == DT_DIR) {
            // The entry can be replaced after it was listed; O_NOFOLLOW makes the open fail if it
            // has become a link.
            const int childFd = ::openat(folderFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (childFd < 0) {
                continue;
            }
            const UniqueFd child(childFd);
            if (!walkNotes(child.get(), path + QLatin1Char('/'), lease, visit)) {
                return false;
            }
        } else if (type == DT_REG && isNoteName(name)) {
            // Throws once the lease has ended; the descriptors opened so far are closed as the
            // stack unwinds.
            lease.check();
            // O_NONBLOCK keeps the open from hanging if the name has meanwhile become a pipe
            // without a writer.
            const int noteFd = ::openat(folderFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
            if (noteFd < 0) {
                continue;
            }
            const UniqueFd note(noteFd);
            if (!visit(path, note.get())) {
                return false;
            }
        }
    }
    return true;
}

// A trimmed line of 200 units becomes its first 159 plus the ellipsis, 160 in all; one of exactly
// 160 stays whole.
QString snippetOf(const QString& line) {
    const QString trimmed = line.trimmed();
    return trimmed.size() <= kSnippetLength ? trimmed : trimmed.left(kSnippetLength - 1) + QChar(0x2026);
}

}  // namespace

NoteSearch::Result NoteSearch::search(const LocalNoteVault& vault, const QString& query, int limit) {
    Result result;
    const QString needle = foldedForSearch(query);
    // Trimming serves this test only: spaces around a word remain part of the needle.
    if (needle.trimmed().isEmpty()) {
        return result;
    }
    const QByteArray asciiNeedle = isAscii(query.toUtf8()) ? query.toUtf8().toLower() : QByteArray();
    vault.verifyAccess();
    walkNotes(vault.rootHandle->fd(), QString(), *vault.lease, [&](const QString& path, int fd) {
        const std::optional<QByteArray> bytes = readAllFrom(fd);
        if (!bytes || !mayContain(*bytes, needle, asciiNeedle)) {
            return true;
        }
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString text = decoder.decode(*bytes);
        if (decoder.hasError()) {
            return true;
        }
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int index = 0; index < lines.size(); ++index) {
            if (!foldedForSearch(lines[index]).contains(needle)) {
                continue;
            }
            // Tested before adding, so with a limit of 3 the third hit is still stored and only a
            // fourth matching line sets truncated. Exactly three matches count as complete.
            if (static_cast<int>(result.hits.size()) >= limit) {
                result.truncated = true;
                return false;
            }
            result.hits.push_back({path, index + 1, snippetOf(lines[index])});
        }
        return true;
    });
    if (result.truncated) {
        return result;
    }
    // The walk treats a folder it cannot open as empty, so the root is verified again before a
    // finished result, perhaps without hits, is returned.
    vault.verifyAccess();
    return result;
}

}  // namespace brimvale
