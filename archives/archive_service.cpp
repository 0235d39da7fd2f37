/*
 * Creates and unpacks archives through a bridge to libarchive, building the result in a staging
 * area and publishing it as the last step. compress() first walks the inputs to record paths and
 * status, then reopens each item, compares it with the record and streams it to the writer.
 * extract() settles the format from name and bytes, then checks the path, size and disk space of
 * an entry before writing its data. In both, OperationResources owns the bridge handles and the
 * staging area, so an exception on the way releases them.
 */
#include "archives/archive_service.h"

#include "archives/abandoned_staging.h"
#include "archives/archive_path_index.h"
#include "archives/archive_staging.h"
#include "archives/bridge/archive_bridge.h"
#include "archives/extracted_folder_modes.h"
#include "archives/process_umask.h"
#include "archives/scoped_utf8_locale.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <limits>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace brimvale {

namespace {

using Case = ArchiveFailure::Case;

constexpr qsizetype kBufferSize = 262144;
// Added to the byte limit when the gzip source is created, since a tar stream holds headers and
// padding besides the file data which that limit counts.
constexpr int64_t kTarGzipAllowance = 2147483648;
// Free space is queried again after at least this many written bytes, not for each block.
constexpr int64_t kSpaceCheckInterval = 16777216;
constexpr qsizetype kIndexCheckInterval = 128;
// Progress stops short of 1 because closing, checking and publishing still follow the last byte.
constexpr double kMaxFraction = 0.98;

QString lastComponent(const QString& path) {
    return QFileInfo(QDir::cleanPath(path)).fileName();
}

// The number handed to archive_bridge_writer_open_fd(). For rar it is 0, which compress() does not
// reach because isWritable() has refused the format.
int writerKind(ArchiveFormat format) {
    switch (format) {
        case ArchiveFormat::zip:
            return 1;
        case ArchiveFormat::sevenZip:
            return 2;
        case ArchiveFormat::tarGzip:
            return 3;
        case ArchiveFormat::rar:
            break;
    }
    return 0;
}

// Compared in extract() with the family the reader reports, so content of another format than the
// detected one is refused. Unlike writerKind(), it has a value for rar.
int family(ArchiveFormat format) {
    switch (format) {
        case ArchiveFormat::zip:
            return 1;
        case ArchiveFormat::sevenZip:
            return 2;
        case ArchiveFormat::tarGzip:
            return 3;
        case ArchiveFormat::rar:
            return 4;
    }
    return 0;
}

// A total of zero, as with empty files and folders alone, gives no fraction instead of a division
// by zero. 50 of 200 gives 0.25, and 200 of 200 gives 0.98.
std::optional<double> fractionOf(int64_t done, int64_t total) {
    if (total <= 0) {
        return std::nullopt;
    }
    return std::min(kMaxFraction, static_cast<double>(done) / static_cast<double>(total));
}

void report(const ArchiveProgressSink& progress, const QString& item, std::optional<double> fraction) {
    if (progress) {
        progress(ArchiveProgress{item, fraction});
    }
}

// ---- Format detection -----------------------------------------------------------------------

bool startsWith(const QByteArray& bytes, std::initializer_list<unsigned char> signature) {
    // Keeps the loop inside the array; data shorter than the signature does not match.
    if (bytes.size() < static_cast<qsizetype>(signature.size())) {
        return false;
    }
    qsizetype i = 0;
    for (const unsigned char byte : signature) {
        if (static_cast<unsigned char>(bytes[i++]) != byte) {
            return false;
        }
    }
    return true;
}

// Reads a RAR 5 variable-length number at `offset`, moving past it.
uint64_t readRar5Number(const QByteArray& bytes, qsizetype& offset) {
    uint64_t value = 0;
    // Each byte adds seven bits, lowest group first, and its top bit says that another byte
    // follows: 0x85 0x01 gives 5 + (1 << 7) = 133.
    for (int i = 0; i < 10; ++i) {
        if (offset >= bytes.size()) {
            throw ArchiveFailure(Case::corrupted);
        }
        const auto byte = static_cast<unsigned char>(bytes[offset++]);
        // Nine bytes fill 63 bits, so the tenth has room for a single bit. A larger value would
        // overflow or ask for an eleventh byte.
        if (i == 9 && byte > 1) {
            throw ArchiveFailure(Case::corrupted);
        }
        value |= static_cast<uint64_t>(byte & 0x7F) << (7 * i);
        if ((byte & 0x80) == 0) {
            return value;
        }
    }
    throw ArchiveFailure(Case::corrupted);
}

void testRar5MainHeader(const QByteArray& head) {
    if (head.size() < 13) {
        throw ArchiveFailure(Case::corrupted);
    }
    qsizetype offset = 12;
    readRar5Number(head, offset);
    const uint64_t type = readRar5Number(head, offset);
    if (type == 4) {
        throw ArchiveFailure(Case::encrypted);
    }
    if (type != 1) {
        throw ArchiveFailure(Case::corrupted);
    }
    const uint64_t headerFlags = readRar5Number(head, offset);
    // The optional numbers are read just to move the offset. Without these reads, one of them
    // would be taken for the number whose lowest bit marks a split archive.
    if (headerFlags & 0x01) {
        readRar5Number(head, offset);
    }
    if (headerFlags & 0x02) {
        readRar5Number(head, offset);
    }
    if (readRar5Number(head, offset) & 0x01) {
        throw ArchiveFailure(Case::split);
    }
}

// The caller must make sure that at + 1 lies inside the data. The unsigned casts keep a byte above
// 0x7F from being sign-extended. 0x34 0x12 gives 0x1234.
uint16_t littleEndian16(const QByteArray& bytes, qsizetype at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                 (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

void testZipEndRecord(const ArchiveFD& file, int64_t size) {
    // The end record takes 22 bytes plus a comment whose 16-bit length is at most 65535, so the
    // last 65557 bytes cover each place where it can start.
    const qint64 count = std::min<int64_t>(size, 65557);
    const QByteArray tail = file.read(count, size - count);
    if (tail.size() < 22) {
        throw ArchiveFailure(Case::corrupted);
    }
    for (qsizetype at = tail.size() - 22; at >= 0; --at) {
        // The signature may also occur by chance inside the comment, so a match counts only if the
        // record and its comment end exactly where the file ends. In a tail of 122 bytes, a record
        // at 0 must state a comment length of 100.
        if (!startsWith(tail.mid(at, 4), {0x50, 0x4B, 0x05, 0x06}) ||
            at + 22 + littleEndian16(tail, at + 20) != tail.size()) {
            continue;
        }
        // An archive in one piece has zero for both disk numbers and the same entry count for this
        // disk as for the whole.
        if (littleEndian16(tail, at + 4) != 0 || littleEndian16(tail, at + 6) != 0 ||
            littleEndian16(tail, at + 8) != littleEndian16(tail, at + 10)) {
            throw ArchiveFailure(Case::split);
        }
        return;
    }
    throw ArchiveFailure(Case::corrupted);
}

// The format the leading bytes show; throws for the variants told apart by their headers.
std::optional<ArchiveFormat> signatureFormat(const QByteArray& head) {
    if (startsWith(head, {0x50, 0x4B, 0x07, 0x08})) {
        throw ArchiveFailure(Case::split);
    }
    // The second signature is the end record's, with which a ZIP without entries begins.
    if (startsWith(head, {0x50, 0x4B, 0x03, 0x04}) || startsWith(head, {0x50, 0x4B, 0x05, 0x06})) {
        return ArchiveFormat::zip;
    }
    if (startsWith(head, {0x37, 0x7A, 0xBC, 0xAF, 0x27, 0x1C})) {
        return ArchiveFormat::sevenZip;
    }
    if (startsWith(head, {0x1F, 0x8B})) {
        return ArchiveFormat::tarGzip;
    }
    if (startsWith(head, {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00})) {
        // If the head is too short or byte 9 differs, the flags are not looked at and the file
        // still counts as rar.
        if (head.size() >= 12 && static_cast<unsigned char>(head[9]) == 0x73) {
            const auto flags = static_cast<unsigned char>(head[10]);
            if (flags & 0x01) {
                throw ArchiveFailure(Case::split);
            }
            if (flags & 0x80) {
                throw ArchiveFailure(Case::encrypted);
            }
        }
        return ArchiveFormat::rar;
    }
    if (startsWith(head, {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x01, 0x00})) {
        testRar5MainHeader(head);
        return ArchiveFormat::rar;
    }
    // Unknown bytes are no failure here; detectFormat() makes them one if the file name announced
    // a format.
    return std::nullopt;
}

// ---- Shared steps -----------------------------------------------------------------------------

void requireUnchanged(const ArchiveFD& item, const struct stat& before, const QString& path) {
    const struct stat now = item.status();
    // Device, inode and type together show that the path still leads to the recorded item and not
    // to another one put in its place.
    const bool sameItem = now.st_dev == before.st_dev && now.st_ino == before.st_ino &&
                          (now.st_mode & S_IFMT) == (before.st_mode & S_IFMT);
    // For a folder, size and time may have changed since the walk without an error; the entries to
    // store were fixed by the walk.
    const bool sameContent = !S_ISREG(now.st_mode) ||
                             (now.st_size == before.st_size && now.st_mtim.tv_sec == before.st_mtim.tv_sec &&
                              now.st_mtim.tv_nsec == before.st_mtim.tv_nsec);
    if (!sameItem || !sameContent) {
        throw ArchiveFailure(Case::changed, path);
    }
}

// Releases the bridge handles and the staging area of one operation, whatever happened.
struct OperationResources {
    archive_bridge_writer* writer = nullptr;
    struct archive* reader = nullptr;
    archive_bridge_gzip_source* gzip = nullptr;
    // Empty until the operation has passed its first checks, so an earlier failure has nothing to
    // discard.
    std::optional<ArchiveStaging> staging;

    OperationResources() = default;
    // A copy would release the same handles a second time.
    OperationResources(const OperationResources&) = delete;
    OperationResources& operator=(const OperationResources&) = delete;
    ~OperationResources() {
        archive_bridge_writer_abandon(writer);
        if (reader != nullptr) {
            archive_bridge_reader_free(reader);
        }
        // Comes after the reader, which was opened on this source.
        archive_bridge_gzip_source_free(gzip);
        if (staging) {
            // Also runs after a successful publish, so discard() has to cope with a result that
            // has already been moved out.
            staging->discard();
        }
    }
};

// ---- Compressing ------------------------------------------------------------------------------

struct Source {
    // Starts with the input's own name, which compress() drops when it reopens the item below the
    // input.
    QStringList path;
    // The status at the time of the walk, against which requireUnchanged() compares.
    struct stat info;
};

// One input and its half-open range in the walk's sources. A file followed by a folder holding
// three files gives 0 to 1 and 1 to 5.
struct RecordedInput {
    QString path;
    qsizetype begin;
    qsizetype end;
};

// Collects the items in the order they will be stored, a folder before its content. One object
// serves all the inputs, so the entry limit covers the whole operation and two inputs with the
// same last component collide in the index. The limits and the token are held by reference and
// must outlive it.
class CompressionWalk {
public:
    CompressionWalk(const ArchiveLimits& limits, const CancellationToken& cancellation)
        : limits_(limits), cancellation_(cancellation) {}

    void walk(const ArchiveFD& item, const QStringList& components) {
        cancellation_.throwIfCancelled();
        const QString joined = components.join(QLatin1Char('/'));
        // Bounds the recursion as well: a call with 129 components throws before it lists a
        // folder.
        if (components.size() > ArchivePathIndex::kMaxComponents ||
            joined.toUtf8().size() > ArchivePathIndex::kMaxPathBytes) {
            throw ArchiveFailure(Case::limit);
        }
        const struct stat info = item.status();
        const bool directory = S_ISDIR(info.st_mode);
        if (!directory && !S_ISREG(info.st_mode)) {
            throw ArchiveFailure(Case::unsafeEntry, joined);
        }
        // Gathered instead of thrown, so that compress() can report all such names in one failure.
        if (!ArchivePathIndex::isWindowsCompatible(components.back())) {
            unusable.append(joined);
        }
        index_.insert(components, directory, limits_.entries);
        sources.push_back(Source{components, info});
        if (!directory) {
            // A sum that does not fit 64 bits counts as over the limit; a wrapped total would make
            // the progress fraction meaningless.
            if (__builtin_add_overflow(total, static_cast<int64_t>(info.st_size), &total)) {
                throw ArchiveFailure(Case::limit);
            }
            return;
        }
        QStringList names = item.entryNames();
        // Makes the order of the entries independent of the order in which the file system lists
        // them.
        std::sort(names.begin(), names.end());
        for (const QString& name : names) {
            ArchiveFD child;
            try {
                child = item.open({name}, false);
            } catch (const ArchiveFailure&) {
                // Tells a symbolic link apart from other reasons for the failed open.
                // AT_SYMLINK_NOFOLLOW examines the link itself and not its target; in other cases
                // the first failure is passed on.
                struct stat link {};
                if (::fstatat(item.value(), QFile::encodeName(name).constData(), &link,
                              AT_SYMLINK_NOFOLLOW) == 0 &&
                    S_ISLNK(link.st_mode)) {
                    throw ArchiveFailure(Case::unsafeEntry, name);
                }
                throw;
            }
            // The parent's descriptor stays open during this call, so one descriptor is in use for
            // each level of depth.
            walk(child, components + QStringList{name});
        }
    }

    std::vector<Source> sources;
    QStringList unusable;
    int64_t total = 0;

private:
    const ArchiveLimits& limits_;
    const CancellationToken& cancellation_;
    ArchivePathIndex index_;
};

void writeAll(const ArchiveFD& file, const char* data, qsizetype count) {
    // write() may take fewer bytes than asked, so pointer and count advance until nothing is left.
    // An interrupted call is repeated, while a result of zero ends in a failure because repeating
    // it might go on forever.
    while (count > 0) {
        const ssize_t written = ::write(file.value(), data, static_cast<size_t>(count));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            throw ArchiveFailure::fromErrno(errno);
        }
        if (written == 0) {
            throw ArchiveFailure(Case::io);
        }
        data += written;
        count -= written;
    }
}

}  // namespace

// ---- Public operations ------------------------------------------------------------------------

QString ArchiveService::extractionFolderName(const QString& archive) {
    const QString name = lastComponent(archive);
    // Seven is the length of the ending: "site.tar.gz" gives "site". A file called just ".tar.gz"
    // fails the size test and goes on to the rule below, which gives ".tar".
    if (name.toLower().endsWith(QLatin1String(".tar.gz")) && name.size() > 7) {
        return name.left(name.size() - 7);
    }
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot in first place belongs to the name, so ".zip" stays whole, while "a.b.zip" gives
    // "a.b".
    const QString stem = dot > 0 ? name.left(dot) : name;
    return stem.isEmpty() ? name : stem;
}

// No value means that the item does not pass for an archive; a throw means that it looks like one
// but cannot be used, which ArchiveInput::inspect() records as an Issue. The rules on the name
// come first and need no read.
std::optional<ArchiveFormat> ArchiveService::detectFormat(const ArchiveFD& file, const QString& path,
                                                          int64_t size) {
    const QString name = lastComponent(path);
    const auto announced = archiveFormatForFileName(name);
    const QString extension = QFileInfo(name).suffix().toLower();
    // This ending and the split ones below belong to no announced format. Without their own tests
    // they would end at the plain return of no value further down.
    if (extension == QLatin1String("zipx")) {
        throw ArchiveFailure(Case::zipx);
    }
    // "a.tar.gz" has the suffix "gz" as well; the announced format is what keeps it from being
    // taken for a lone gzip file.
    if (extension == QLatin1String("gz") && !announced) {
        throw ArchiveFailure(Case::standaloneGzip);
    }
    static const QRegularExpression oldSplitPart(QStringLiteral("^[zr][0-9]{2}$"));
    if (extension == QLatin1String("001") || oldSplitPart.match(extension).hasMatch()) {
        throw ArchiveFailure(Case::split);
    }
    // "photo.png" ends here unread. Names without an extension, or with "bin", are judged by their
    // bytes alone.
    if (!announced && !extension.isEmpty() && extension != QLatin1String("bin")) {
        return std::nullopt;
    }
    const QByteArray head = file.read(64, 0);
    if (announced && startsWith(head, {0x4D, 0x5A})) {
        throw ArchiveFailure(Case::selfExtracting);
    }
    const auto found = signatureFormat(head);
    if (announced) {
        // An unknown signature differs from the announced format too, and a 7z file named "b.zip"
        // is refused rather than opened as what it is.
        if (found != announced) {
            throw ArchiveFailure(Case::notArchive);
        }
    }
    if (found == ArchiveFormat::zip) {
        testZipEndRecord(file, size);
    }
    return found;
}

ArchiveFailure ArchiveService::failureForBridgeCode(int code, ArchiveFormat format) {
    switch (code) {
        case archive_bridge_encrypted:
            return ArchiveFailure(Case::encrypted);
        case archive_bridge_unsupported:
            return ArchiveFailure(format == ArchiveFormat::zip ? Case::zipx : Case::unsupported);
        case archive_bridge_pathname:
            // A ZIP name that cannot be converted may work with another ArchiveZIPEncoding, so it
            // is kept apart from damage.
            return ArchiveFailure(format == ArchiveFormat::zip ? Case::encoding : Case::corrupted);
        default:
            return ArchiveFailure(Case::corrupted);
    }
}

namespace {

ArchiveFailure readerFailure(struct archive* reader, int code, ArchiveFormat format) {
    // The reader's error number goes before the bridge code: EFBIG becomes limit whatever the code
    // says.
    switch (archive_bridge_errno(reader)) {
        case EPERM:
        case EACCES:
        case EROFS:
            return ArchiveFailure(Case::permission);
        case EFBIG:
            return ArchiveFailure(Case::limit);
        default:
            return ArchiveService::failureForBridgeCode(code, format);
    }
}

ArchiveFailure writerFailure(archive_bridge_writer* writer) {
    return ArchiveFailure::fromErrno(archive_bridge_writer_errno(writer));
}

// The longest file name Linux file systems take (NAME_MAX).
constexpr qsizetype kFileNameBytes = NAME_MAX;

// The volume libarchive's 7-Zip writer spools its compressed streams to.
bool spoolVolumeIsShort(int64_t reserveBytes) {
    try {
        return reserveBytes >= ArchiveFD::openPath(QDir::tempPath(), true).availableBytes();
    } catch (const ArchiveFailure&) {
        // A temporary folder that cannot be examined does not count as short, so compress() goes
        // on.
        return false;
    }
}

}  // namespace

// The names are checked before an input is opened, and the inputs are walked in full before the
// staging area exists, so a request refused by these checks has written nothing to the
// destination.
QString ArchiveService::compress(const QStringList& inputs, ArchiveFormat format, const QString& name,
                                 const QString& destination, bool keepBoth,
                                 const ArchiveProgressSink& progress,
                                 const CancellationToken& cancellation) const {
    const QString fileName = name + QLatin1Char('.') + fileExtension(format);
    // This computer's own limit, before Windows' rules: no rename for Windows would make it fit.
    if (fileName.toUtf8().size() > kFileNameBytes) {
        throw ArchiveFailure(Case::nameTooLong, name);
    }
    // Both forms need the test: "a." is refused by itself, although "a..zip" would pass.
    if (!isWritable(format) || !ArchivePathIndex::isWindowsCompatible(name) ||
        !ArchivePathIndex::isWindowsCompatible(fileName)) {
        throw ArchiveFailure(Case::invalidName, name);
    }

    CompressionWalk walk(limits_, cancellation);
    std::vector<RecordedInput> recorded;
    for (const QString& input : inputs) {
        ArchiveFD item;
        try {
            item = ArchiveFD::openPath(input, false);
        } catch (const ArchiveFailure&) {
            if (QFileInfo(input).isSymLink()) {
                throw ArchiveFailure(Case::unsafeEntry, lastComponent(input));
            }
            throw;
        }
        const auto begin = static_cast<qsizetype>(walk.sources.size());
        walk.walk(item, {lastComponent(input)});
        recorded.push_back(RecordedInput{input, begin, static_cast<qsizetype>(walk.sources.size())});
    }
    if (!walk.unusable.isEmpty()) {
        throw ArchiveFailure(Case::invalidName, walk.unusable.join(QLatin1Char('\n')));
    }
    // Happens with an empty input list, which would otherwise yield an archive without entries.
    if (walk.sources.empty()) {
        throw ArchiveFailure(Case::io);
    }

    // Held until the method returns, because libarchive converts entry names by the current
    // locale, and the names are passed to it in UTF-8.
    const ScopedUtf8Locale locale;
    if (!locale.isActive()) {
        throw ArchiveFailure(Case::io);
    }
    // Declared after the locale and therefore destroyed before it, so the writer is given up while
    // the locale is still in force.
    OperationResources resources;
    // Runs before this operation makes its own staging area, which therefore cannot be among what
    // is removed.
    removeAbandonedStaging(destination);
    resources.staging.emplace(destination);
    ArchiveStaging& staging = *resources.staging;
    // The 7-Zip writer needs room in two places, the destination and the temporary folder, so both
    // must have more than the reserve free.
    if (format == ArchiveFormat::sevenZip && (limits_.reserveBytes >= staging.parent().availableBytes() ||
                                              spoolVolumeIsShort(limits_.reserveBytes))) {
        throw ArchiveFailure(Case::diskSpace);
    }
    const ArchiveFD output = staging.directory().createFile(QStringLiteral("archive"));
    resources.writer = archive_bridge_writer_new();
    if (resources.writer == nullptr) {
        throw ArchiveFailure(Case::io);
    }
    if (archive_bridge_writer_open_fd(resources.writer, output.value(), writerKind(format)) !=
        archive_bridge_ok) {
        throw writerFailure(resources.writer);
    }

    QByteArray buffer(kBufferSize, Qt::Uninitialized);
    int64_t written = 0;
    for (const RecordedInput& input : recorded) {
        const ArchiveFD root = ArchiveFD::openPath(input.path, false);
        for (qsizetype i = input.begin; i < input.end; ++i) {
            const Source& source = walk.sources[static_cast<size_t>(i)];
            cancellation.throwIfCancelled();
            const bool directory = S_ISDIR(source.info.st_mode);
            // The root is already the input itself, so its name is dropped: "docs/a/b.txt" is
            // opened as "a/b.txt" below "docs". For the input's own entry the list is empty.
            const ArchiveFD item = root.open(source.path.mid(1), directory);
            const QString joined = source.path.join(QLatin1Char('/'));
            // Checks the opened descriptor, from which the data is then read, and not the path
            // once more.
            requireUnchanged(item, source.info, joined);
            report(progress, joined, fractionOf(written, walk.total));
            if (archive_bridge_writer_add_entry(
                    resources.writer, joined.toUtf8().constData(), directory ? 1 : 0,
                    static_cast<uint32_t>(source.info.st_mode & 07777), source.info.st_size,
                    source.info.st_mtim.tv_sec) != archive_bridge_ok) {
                throw writerFailure(resources.writer);
            }
            if (!directory) {
                // The entry was announced with the recorded size, so exactly that many bytes are
                // due. Data appended since then is not read, and the check after the loop reports
                // the change.
                int64_t due = source.info.st_size;
                while (due > 0) {
                    cancellation.throwIfCancelled();
                    const auto want = static_cast<size_t>(std::min<int64_t>(due, kBufferSize));
                    ssize_t got = -1;
                    do {
                        got = ::read(item.value(), buffer.data(), want);
                    } while (got < 0 && errno == EINTR);
                    if (got < 0) {
                        throw ArchiveFailure::fromErrno(errno);
                    }
                    // The file ended before its recorded size, so it has shrunk since the walk.
                    if (got == 0) {
                        throw ArchiveFailure(Case::changed, joined);
                    }
                    if (archive_bridge_writer_write_data(resources.writer, buffer.constData(),
                                                         static_cast<size_t>(got)) != got) {
                        throw writerFailure(resources.writer);
                    }
                    due -= got;
                    written += got;
                    report(progress, joined, fractionOf(written, walk.total));
                }
                // Catches a change during the read: a file rewritten in place with the same size
                // still gets a new modification time.
                requireUnchanged(item, source.info, joined);
            }
            if (archive_bridge_writer_finish_entry(resources.writer) != archive_bridge_ok) {
                throw writerFailure(resources.writer);
            }
        }
    }
    cancellation.throwIfCancelled();
    // Closing may still write a good deal without reporting how far it is, so no fraction is
    // given.
    report(progress, fileName, std::nullopt);
    if (archive_bridge_writer_close(resources.writer) != archive_bridge_ok) {
        throw writerFailure(resources.writer);
    }
    // Made private while it is written; published as bsdtar leaves an archive it writes.
    output.setPermissions(0666 & ~processUmask());
    // Forces the data to disk before the final name appears, so that a crash does not leave a
    // published archive without its content.
    if (::fsync(output.value()) != 0) {
        throw ArchiveFailure::fromErrno(errno);
    }
    return staging.publish(QStringLiteral("archive"), fileName, keepBoth, cancellation);
}

// The first bad entry ends the whole operation, and publishing waits until the entries, the gzip
// trailer and the check for a changed archive have passed.
QString ArchiveService::extract(const QString& archive, const QString& destination,
                                ArchiveZIPEncoding encoding, bool keepBoth,
                                const ArchiveProgressSink& progress,
                                const CancellationToken& cancellation) const {
    cancellation.throwIfCancelled();
    const QString archiveName = lastComponent(archive);
    const ArchiveFD file = ArchiveFD::openPath(archive, false);
    const struct stat before = file.status();
    if (!S_ISREG(before.st_mode)) {
        throw ArchiveFailure(Case::unsafeEntry, archiveName);
    }
    const auto detected = detectFormat(file, archive, before.st_size);
    if (!detected) {
        throw ArchiveFailure(Case::notArchive);
    }
    const ArchiveFormat format = *detected;

    OperationResources resources;
    removeAbandonedStaging(destination);
    resources.staging.emplace(destination);
    ArchiveStaging& staging = *resources.staging;
    // The most this run may write, measured once at the start: with 10 GB free and a reserve of 1
    // GB it is 9 GB. Later checks query the free space again, since other programs use it too.
    const int64_t budget = staging.parent().availableBytes() - limits_.reserveBytes;
    if (budget < 1) {
        throw ArchiveFailure(Case::diskSpace);
    }
    resources.reader = archive_bridge_reader_new();
    if (resources.reader == nullptr) {
        throw ArchiveFailure(Case::io);
    }
    int opened = archive_bridge_failed;
    if (format == ArchiveFormat::tarGzip) {
        // A negative limit is raised to zero first, because the cast to unsigned would turn it
        // into a huge one.
        resources.gzip = archive_bridge_gzip_source_new(
            file.value(), static_cast<uint64_t>(std::max<int64_t>(limits_.bytes, 0)) + kTarGzipAllowance);
        if (resources.gzip == nullptr) {
            throw ArchiveFailure(Case::io);
        }
        opened = archive_bridge_reader_open_tar_gzip(resources.reader, resources.gzip);
    } else {
        // Kept in a variable because the call below gets a bare pointer into it. Formats other
        // than ZIP pass null, as does automatic.
        const auto charset = format == ArchiveFormat::zip ? characterSet(encoding) : std::nullopt;
        opened = archive_bridge_reader_open_fd(resources.reader, file.value(),
                                               charset ? charset->constData() : nullptr);
    }
    if (opened != archive_bridge_ok) {
        throw readerFailure(resources.reader, opened, format);
    }

    const auto fraction = [&]() -> std::optional<double> {
        if (format != ArchiveFormat::tarGzip) {
            return std::nullopt;
        }
        // A seek by zero does not move the descriptor; it tells how much of the compressed file
        // has been read, which is set against the file's size.
        const off_t offset = ::lseek(file.value(), 0, SEEK_CUR);
        if (offset < 0) {
            return std::nullopt;
        }
        return fractionOf(offset, before.st_size);
    };

    ArchivePathIndex index;
    const QByteArray zeroes(kBufferSize, '\0');
    qsizetype entries = 0;
    int64_t written = 0;
    int64_t nextSpaceCheck = 0;
    qsizetype nextIndexCheck = kIndexCheckInterval;
    // Folder times are set after the loop, since creating an item in a folder would change its
    // time again.
    std::vector<std::pair<QStringList, int64_t>> folders;
    const mode_t umask = processUmask();
    ExtractedFolderModes folderModes(umask);
    cancellation.throwIfCancelled();

    for (;;) {
        archive_bridge_entry entry{};
        const int status = archive_bridge_reader_next_entry(resources.reader, &entry);
        if (status == archive_bridge_not_allowed) {
            throw ArchiveFailure(Case::unsafeEntry, archiveName);
        }
        if (status == archive_bridge_end) {
            break;
        }
        if (status < 0) {
            throw readerFailure(resources.reader, status, format);
        }
        if (archive_bridge_reader_format_family(resources.reader) != family(format)) {
            throw ArchiveFailure(Case::notArchive);
        }
        // Counts the entries as listed, including "./", which yields no path. The index applies
        // the same limit to distinct paths, implied folders included.
        if (++entries > limits_.entries) {
            throw ArchiveFailure(Case::limit);
        }
        const QByteArray rawName = entry.pathname == nullptr ? QByteArray() : QByteArray(entry.pathname);
        const QString pathName = QString::fromUtf8(rawName);
        // Decoding puts replacement characters in place of invalid UTF-8, so encoding the result
        // again gives other bytes and reveals the bad name.
        if (entry.pathname == nullptr || pathName.toUtf8() != rawName) {
            throw ArchiveFailure(format == ArchiveFormat::zip ? Case::encoding : Case::corrupted);
        }
        const QStringList components = ArchivePathIndex::components(pathName, format);
        if (components.isEmpty()) {
            // An entry such as "./" means the extraction folder itself and needs no work. An empty
            // name, or a folder that claims data, does not pass.
            if (entry.is_directory && !pathName.isEmpty() && entry.size <= 0) {
                cancellation.throwIfCancelled();
                continue;
            }
            if (entry.is_directory) {
                throw ArchiveFailure(Case::corrupted);
            }
            throw ArchiveFailure(Case::unsafePath, pathName);
        }
        index.insert(components, entry.is_directory != 0, limits_.entries);
        // Folders and empty files use disk space without adding to the written bytes, so the
        // reserve is also checked as the number of paths grows.
        if (index.count() >= nextIndexCheck) {
            if (limits_.reserveBytes >= staging.parent().availableBytes()) {
                throw ArchiveFailure(Case::diskSpace);
            }
            nextIndexCheck = index.count() + kIndexCheckInterval;
        }
        report(progress, pathName, fraction());

        if (entry.is_directory) {
            if (entry.size > 0) {
                throw ArchiveFailure(Case::corrupted);
            }
            staging.directory().makeDirectories(components);
            folders.emplace_back(components, entry.mtime);
            folderModes.recordFolder(components, static_cast<mode_t>(entry.permissions));
            cancellation.throwIfCancelled();
            continue;
        }
        // A negative size skips these early tests, and the tests for each block below apply alone.
        // Subtracting on the right avoids the sum of size and written, which could overflow.
        if (entry.size >= 0) {
            if (entry.size > limits_.bytes - written) {
                throw ArchiveFailure(Case::limit);
            }
            if (entry.size > budget - written) {
                throw ArchiveFailure(Case::diskSpace);
            }
        }
        const ArchiveFD folder =
            staging.directory().makeDirectories(components.mid(0, components.size() - 1));
        folderModes.recordParentsOf(components);
        const ArchiveFD output = folder.createFile(components.back());
        cancellation.throwIfCancelled();

        // The data is written from where the reader holds it (no copy into a buffer of ours);
        // a hole the archive leaves inside an entry is written out as zeros.
        int64_t entryBytes = 0;
        for (;;) {
            const void* block = nullptr;
            size_t size = 0;
            int64_t offset = 0;
            const int read = archive_bridge_reader_read_block(resources.reader, &block, &size, &offset);
            if (read == archive_bridge_end) {
                break;
            }
            if (read != archive_bridge_ok) {
                throw readerFailure(resources.reader, read, format);
            }
            // The output is written strictly forwards, so a block that starts before the bytes
            // already written cannot be placed.
            if (offset < entryBytes) {
                throw ArchiveFailure(Case::corrupted);
            }
            const int64_t hole = offset - entryBytes;
            const auto count = static_cast<int64_t>(size);
            // Hole and data are tested in turn so that nothing is added up before it is known to
            // fit. With 100 bytes left, a hole of 60 passes, and 50 bytes of data then fail
            // against the remaining 40.
            if (hole > limits_.bytes - written || count > limits_.bytes - written - hole) {
                throw ArchiveFailure(Case::limit);
            }
            if (hole > budget - written || count > budget - written - hole) {
                throw ArchiveFailure(Case::diskSpace);
            }
            // Starts at zero, so the first block of data triggers a query, and later ones follow
            // at the set interval.
            if (written >= nextSpaceCheck) {
                if (staging.parent().availableBytes() - limits_.reserveBytes < hole + count) {
                    throw ArchiveFailure(Case::diskSpace);
                }
                nextSpaceCheck = written + kSpaceCheckInterval;
            }
            for (int64_t zeros = hole; zeros > 0;) {
                const auto part = std::min<int64_t>(zeros, kBufferSize);
                writeAll(output, zeroes.constData(), static_cast<qsizetype>(part));
                zeros -= part;
                cancellation.throwIfCancelled();
            }
            // The block belongs to the reader and has to be used before the next one is requested.
            writeAll(output, static_cast<const char*>(block), static_cast<qsizetype>(count));
            entryBytes += hole + count;
            written += hole + count;
            report(progress, pathName, fraction());
            cancellation.throwIfCancelled();
        }
        // A stated size must be met exactly; too little data and too much both count as damage.
        if (entry.size >= 0 && entry.size != entryBytes) {
            throw ArchiveFailure(Case::corrupted);
        }
        // Set after the last write, which would otherwise replace the time with the current one.
        output.setModificationTime(entry.mtime);
        output.setPermissions(extractedMode(static_cast<mode_t>(entry.permissions), umask));
        cancellation.throwIfCancelled();
    }

    // Without entries the family check in the loop has not run, so it is made here.
    if (entries == 0 && archive_bridge_reader_format_family(resources.reader) != family(format)) {
        throw ArchiveFailure(Case::corrupted);
    }
    if (format == ArchiveFormat::tarGzip) {
        // The tar data can end before the gzip stream does. A positive result asks for another
        // round, which leaves room to cancel, and zero means that the trailer has been checked.
        for (;;) {
            const int64_t trailer = archive_bridge_gzip_source_check_trailer(resources.gzip);
            if (trailer == -2) {
                throw ArchiveFailure(Case::limit);
            }
            if (trailer < 0) {
                throw ArchiveFailure(Case::corrupted);
            }
            if (trailer == 0) {
                break;
            }
            cancellation.throwIfCancelled();
        }
    }
    // Folders with more components come first, so "a/b" gets its time before "a"; those of equal
    // depth keep the archive's order.
    std::stable_sort(folders.begin(), folders.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    for (const auto& [components, mtime] : folders) {
        cancellation.throwIfCancelled();
        staging.directory().open(components, true).setModificationTime(mtime);
    }
    if (limits_.reserveBytes >= staging.parent().availableBytes()) {
        throw ArchiveFailure(Case::diskSpace);
    }
    // An archive rewritten during the read could have yielded a mix of old and new content, so the
    // result is dropped.
    const struct stat after = file.status();
    if (after.st_size != before.st_size || after.st_mtim.tv_sec != before.st_mtim.tv_sec ||
        after.st_mtim.tv_nsec != before.st_mtim.tv_nsec) {
        throw ArchiveFailure(Case::changed, archiveName);
    }
    // Comes after the times, because a mode that withholds access from the owner could keep the
    // folders from being opened above.
    folderModes.apply(staging.directory());
    QString folderName = extractionFolderName(archive);
    // "..zip" gives the stem ".", which cannot name a new folder, so the full archive name is used
    // instead.
    if (folderName.isEmpty() || folderName == QLatin1String(".") || folderName == QLatin1String("..")) {
        folderName = archiveName;
    }
    return staging.publish(std::nullopt, folderName, keepBoth, cancellation);
}

}  // namespace brimvale
