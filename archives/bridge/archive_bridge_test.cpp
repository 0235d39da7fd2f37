/*
 * These tests drive the bridge through its C functions on real archives, which they build in a
 * temporary folder with command-line tools, and compare the plain status numbers it returns. A
 * tar.gz is read through a gzip source laid over a descriptor: the source is attached to a reader,
 * entries and their data are pulled until status 1, and the source is then asked to check what
 * follows the data. Writers go the other way, and their output is handed to other tools or
 * measured on disk. The descriptor, reader and source must stay alive together for a whole run,
 * which two small owning structs arrange.
 */
#include "archives/bridge/archive_bridge.h"

#include "archives/testsupport/archive_fixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <archive.h>

#include <cerrno>
#include <climits>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimvale {
namespace {

using testing::runTool;
using testing::writeFile;

// Owns one descriptor for a scope. The bridge leaves descriptors open, so closing is up to the
// test. Copying is deleted because two copies would close the same number twice.
struct Fd {
    // The mode 0600 counts only when `flags` holds O_CREAT, as in the writer tests; a plain
    // O_RDONLY open ignores it.
    explicit Fd(const QString& path, int flags = O_RDONLY)
        : value(::open(path.toUtf8().constData(), flags, 0600)) {}
    ~Fd() { ::close(value); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int value;
};

// Owns a reader and, for tar.gz input, the gzip source beneath it. Tests declare their Fd before
// the Reader, so destruction in reverse order ends the reader while its descriptor is still open.
struct Reader {
    Reader() : handle(archive_bridge_reader_new()) {}
    ~Reader() {
        // The reader is opened on top of the source, so it goes first and never outlives what it
        // reads from.
        archive_bridge_reader_free(handle);
        archive_bridge_gzip_source_free(gzip);
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    struct archive* handle;
    // Stays null for readers opened straight on a descriptor. A test that assigns a source hands
    // it over to the destructor.
    archive_bridge_gzip_source* gzip = nullptr;
};

QByteArray gzipped(const QByteArray& bytes) {
    return runTool(QStringLiteral("gzip"), {QStringLiteral("-c")}, {}, bytes).output;
}

// A tar stream made by bsdtar from the items of `folder`.
QByteArray tarOf(const QString& folder, const QStringList& items) {
    // With `-f -` the archive goes to standard output, where it is picked up as bytes. Items are
    // named relative to `folder`, so stored names look like "a/b.txt" and carry no temporary path.
    return runTool(QStringLiteral("bsdtar"), QStringList{QStringLiteral("-cf"), QStringLiteral("-")} + items,
                   folder)
        .output;
}

// GoogleTest builds a new fixture object for each test, so every test has its own folder and names
// such as "t.tar.gz" can be reused without clashes.
class ArchiveBridge : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(ArchiveBridge, ReadsEntriesAndDataOfATarGzip) {
    writeFile(path("in/a/b.txt"), "hello");
    ::mkdir(path("in/empty").toUtf8().constData(), 0755);
    writeFile(path("t.tar.gz"), gzipped(tarOf(path("in"), {"a", "empty"})));

    Fd fd(path("t.tar.gz"));
    Reader reader;
    reader.gzip = archive_bridge_gzip_source_new(fd.value, 1 << 20);
    ASSERT_NE(reader.gzip, nullptr);
    ASSERT_EQ(archive_bridge_reader_open_tar_gzip(reader.handle, reader.gzip), 0);
    std::map<std::string, std::string> seen;
    for (;;) {
        // Declared inside the loop so that each call gets a zeroed record, as the bridge requires.
        archive_bridge_entry entry{};
        const int status = archive_bridge_reader_next_entry(reader.handle, &entry);
        if (status == 1) {
            break;
        }
        ASSERT_EQ(status, 0);
        // 3 stands for tar here and the ZIP test expects 1, the same numbers that the writer takes
        // as kinds.
        EXPECT_EQ(archive_bridge_reader_format_family(reader.handle), 3);
        std::string data;
        char buffer[16];
        ssize_t n = 0;
        // "hello" fits the 16-byte buffer, so the first read gives 5 and the next gives 0, which
        // ends the loop.
        while ((n = archive_bridge_reader_read_data(reader.handle, buffer, sizeof buffer)) > 0) {
            data.append(buffer, static_cast<size_t>(n));
        }
        seen[entry.pathname] = entry.is_directory ? "<dir>" : data;
        EXPECT_NE(entry.mtime, INT64_MIN);
    }
    // Asked only after the reader reported the end. 0 means nothing is left to check; a positive
    // result, which readToTheEnd loops on, would call for another round.
    EXPECT_EQ(archive_bridge_gzip_source_check_trailer(reader.gzip), 0);
    const std::map<std::string, std::string> expected{
        {"a/", "<dir>"}, {"a/b.txt", "hello"}, {"empty/", "<dir>"}};
    EXPECT_EQ(seen, expected);
}

TEST_F(ArchiveBridge, RefusesLinksAndSpecialFilesInTar) {
    writeFile(path("in/target"), "x");
    ASSERT_EQ(::symlink("target", path("in/symlink").toUtf8().constData()), 0);
    ASSERT_EQ(::link(path("in/target").toUtf8().constData(), path("in/hardlink").toUtf8().constData()), 0);
    ASSERT_EQ(::mkfifo(path("in/fifo").toUtf8().constData(), 0600), 0);
    // Each item gets an archive of its own, so the refusal is seen on the very first entry.
    for (const char* item : {"symlink", "fifo"}) {
        writeFile(path("t.tar.gz"), gzipped(tarOf(path("in"), {item})));
        Fd fd(path("t.tar.gz"));
        Reader reader;
        reader.gzip = archive_bridge_gzip_source_new(fd.value, 1 << 20);
        ASSERT_EQ(archive_bridge_reader_open_tar_gzip(reader.handle, reader.gzip), 0);
        archive_bridge_entry entry{};
        EXPECT_EQ(archive_bridge_reader_next_entry(reader.handle, &entry), -5) << item;
    }
    // The second name of a hard-linked file is stored as a link to the first.
    writeFile(path("t.tar.gz"), gzipped(tarOf(path("in"), {"target", "hardlink"})));
    Fd fd(path("t.tar.gz"));
    Reader reader;
    reader.gzip = archive_bridge_gzip_source_new(fd.value, 1 << 20);
    ASSERT_EQ(archive_bridge_reader_open_tar_gzip(reader.handle, reader.gzip), 0);
    archive_bridge_entry entry{};
    // "target" was named first and is therefore the regular file, which is accepted; only the
    // second entry is the link.
    EXPECT_EQ(archive_bridge_reader_next_entry(reader.handle, &entry), 0);
    entry = {};
    EXPECT_EQ(archive_bridge_reader_next_entry(reader.handle, &entry), -5);
}

TEST_F(ArchiveBridge, BoundsTheDecompressedTarStream) {
    writeFile(path("in/big"), QByteArray(200000, 'a'));
    writeFile(path("t.tar.gz"), gzipped(tarOf(path("in"), {"big"})));
    Fd fd(path("t.tar.gz"));
    Reader reader;
    // The budget counts decompressed bytes: 100000 is less than the 200000 bytes of the file, so
    // the limit is hit in the middle of its data, however small the gzip file is.
    reader.gzip = archive_bridge_gzip_source_new(fd.value, 100000);
    ASSERT_EQ(archive_bridge_reader_open_tar_gzip(reader.handle, reader.gzip), 0);
    archive_bridge_entry entry{};
    int status = archive_bridge_reader_next_entry(reader.handle, &entry);
    char buffer[65536];
    // Ends on a failed header as well as on a failed read, because the point at which the limit
    // shows depends on how far libarchive reads ahead.
    while (status == 0 && archive_bridge_reader_read_data(reader.handle, buffer, sizeof buffer) > 0) {
    }
    // EFBIG sets an exceeded budget apart from damaged input, which gives EINVAL in the next test.
    EXPECT_EQ(archive_bridge_errno(reader.handle), EFBIG);
    EXPECT_STREQ(archive_error_string(reader.handle), "Tar stream exceeds output limit");
}

TEST_F(ArchiveBridge, ATruncatedGzipStreamIsInvalid) {
    writeFile(path("in/data"), QByteArray(300000, 'q'));
    const QByteArray whole = gzipped(tarOf(path("in"), {"data"}));
    // Half of the compressed bytes keep the gzip header but lose the end of the deflate data and
    // the trailer.
    writeFile(path("t.tar.gz"), whole.left(whole.size() / 2));
    Fd fd(path("t.tar.gz"));
    Reader reader;
    // 1 << 30 is far above the 300000 bytes of data, so the budget can't be what stops the
    // reading.
    reader.gzip = archive_bridge_gzip_source_new(fd.value, 1 << 30);
    ASSERT_EQ(archive_bridge_reader_open_tar_gzip(reader.handle, reader.gzip), 0);
    archive_bridge_entry entry{};
    int status = archive_bridge_reader_next_entry(reader.handle, &entry);
    char buffer[65536];
    ssize_t n = 1;
    while (status == 0 && (n = archive_bridge_reader_read_data(reader.handle, buffer, sizeof buffer)) > 0) {
    }
    EXPECT_EQ(archive_bridge_errno(reader.handle), EINVAL);
    EXPECT_EQ(archive_bridge_classify_error(reader.handle), -1);
}

// Reads a whole tar.gz and its trailer: "ok", "reader <errno>" or "trailer <code>". libarchive
// reads concatenated tar streams to the end of the input itself, so bytes after the data may be
// refused by the reader or by the trailer check, depending on how far it read ahead.
std::string readToTheEnd(const QString& path, uint64_t budget) {
    Fd fd(path);
    Reader reader;
    reader.gzip = archive_bridge_gzip_source_new(fd.value, budget);
    if (archive_bridge_reader_open_tar_gzip(reader.handle, reader.gzip) != 0) {
        return "reader " + std::to_string(archive_bridge_errno(reader.handle));
    }
    for (;;) {
        archive_bridge_entry entry{};
        const int status = archive_bridge_reader_next_entry(reader.handle, &entry);
        if (status == 1) {
            break;
        }
        if (status != 0) {
            // The errno is fetched at once, while the error that stopped the run is still the last
            // one recorded.
            return "reader " + std::to_string(archive_bridge_errno(reader.handle));
        }
        char buffer[4096];
        ssize_t count = 0;
        // The bytes are dropped, but reading them draws the stream through the gzip source.
        while ((count = archive_bridge_reader_read_data(reader.handle, buffer, sizeof buffer)) > 0) {
        }
        // 0 is the normal end of an entry; only a negative count is a failure.
        if (count < 0) {
            return "reader " + std::to_string(archive_bridge_errno(reader.handle));
        }
    }
    // A positive result means call again, so the loop ends only on 0 or on a negative code; -2
    // becomes "trailer -2".
    for (;;) {
        const int64_t result = archive_bridge_gzip_source_check_trailer(reader.gzip);
        if (result < 0) {
            return "trailer " + std::to_string(result);
        }
        if (result == 0) {
            return "ok";
        }
    }
}

TEST_F(ArchiveBridge, OnlyZeroBytesWithinTheBudgetMayFollowTheTarData) {
    writeFile(path("in/f"), QByteArray(100000, 'd'));
    const QByteArray tar = tarOf(path("in"), {"f"});
    // Whole tar blocks of zeros, as padding tools add.
    writeFile(path("zeros.tar.gz"), gzipped(tar + QByteArray(512 * 400, '\0')));
    EXPECT_EQ(readToTheEnd(path("zeros.tar.gz"), 1 << 20), "ok");

    // The single nonzero byte comes after 204800 zeros, so a check that stopped early would miss
    // it. Either side may refuse it, hence the test for anything but "ok".
    writeFile(path("junk.tar.gz"), gzipped(tar + QByteArray(512 * 400, '\0') + "x"));
    EXPECT_NE(readToTheEnd(path("junk.tar.gz"), 1 << 20), "ok");

    // The tar data fits with 1000 bytes to spare, but the 204800 added zeros do not, so padding is
    // shown to count against the budget.
    const std::string over = readToTheEnd(path("zeros.tar.gz"), static_cast<uint64_t>(tar.size()) + 1000);
    EXPECT_TRUE(over == "reader " + std::to_string(EFBIG) || over == "trailer -2") << over;
}

// Writes the tar stream from stdin as a gzip variant: members' headers with every optional field,
// several members, and trailers or headers that do not match their data.
constexpr char kGzipVariants[] = R"(
import struct, sys, zlib
tar = sys.stdin.buffer.read()
kind = sys.argv[1]
def member(data, flags=0, extra=b'', crc=None, size=None, hcrc=None):
    header = b'\x1f\x8b\x08' + bytes([flags]) + b'\0\0\0\0\0\x03'
    if flags & 4: header += struct.pack('<H', len(extra)) + extra
    if flags & 8: header += b'tree.tar\0'
    if flags & 16: header += b'a comment\0'
    if flags & 2: header += struct.pack('<H', (zlib.crc32(header) & 0xFFFF) if hcrc is None else hcrc)
    packer = zlib.compressobj(6, zlib.DEFLATED, -15)
    body = packer.compress(data) + packer.flush()
    crc = zlib.crc32(data) if crc is None else crc
    size = len(data) & 0xFFFFFFFF if size is None else size
    return header + body + struct.pack('<II', crc, size)
half = len(tar) // 2
out = {
    'plain': lambda: member(tar),
    'every field': lambda: member(tar, 2 | 4 | 8 | 16, extra=b'xy\x04\0abcd'),
    'three members': lambda: member(tar[:100]) + member(b'') + member(tar[100:]),
    'bytes after the member': lambda: member(tar) + b'not gzip',
    'wrong data CRC': lambda: member(tar, crc=zlib.crc32(tar) ^ 1),
    'wrong length': lambda: member(tar, size=len(tar) + 1),
    'wrong header CRC': lambda: member(tar, 2 | 8, hcrc=(zlib.crc32(b'x') & 0xFFFF)),
    'reserved flag': lambda: member(tar, 32),
    'second member damaged': lambda: member(tar[:half]) + member(tar[half:], crc=0),
    'trailer cut': lambda: member(tar)[:-3],
}[kind]()
sys.stdout.buffer.write(out)
)";

// The accepted cases show that optional header fields are skipped correctly, that members join
// into one stream even when one is empty or a split at byte 100 cuts a tar header in two, and that
// non-gzip bytes after a complete member are ignored. In the rest, one checksum, length, flag or
// trailer is wrong; "trailer cut" leaves 5 of its 8 bytes.
TEST_F(ArchiveBridge, GzipMembersAreCheckedAgainstTheirHeadersAndTrailers) {
    writeFile(path("in/f"), QByteArray(300000, 'g'));
    const QByteArray tar = tarOf(path("in"), {"f"});
    const std::string damaged = "reader " + std::to_string(EINVAL);
    const std::pair<const char*, std::string> cases[] = {
        {"plain", "ok"},
        {"every field", "ok"},
        {"three members", "ok"},
        {"bytes after the member", "ok"},
        {"wrong data CRC", damaged},
        {"wrong length", damaged},
        {"wrong header CRC", damaged},
        {"reserved flag", damaged},
        {"second member damaged", damaged},
        {"trailer cut", damaged},
    };
    for (const auto& [kind, expected] : cases) {
        const auto made = runTool(
            QStringLiteral("python3"),
            {QStringLiteral("-c"), QString::fromLatin1(kGzipVariants), QString::fromLatin1(kind)}, {}, tar);
        // A script that fails, for instance on a kind it does not know, prints nothing to standard
        // output and is caught here instead of passing as a damaged archive.
        ASSERT_FALSE(made.output.isEmpty()) << kind;
        writeFile(path("t.tar.gz"), made.output);
        const std::string result = readToTheEnd(path("t.tar.gz"), 1 << 30);
        // A damage found after the last entry may reach the trailer check instead of the reader.
        if (expected == "ok") {
            EXPECT_EQ(result, "ok") << kind;
        } else {
            EXPECT_TRUE(result == expected || result == "trailer -1") << kind << ": " << result;
        }
    }
}

TEST_F(ArchiveBridge, ZipEntriesOtherThanStoredOrDeflatedAreUnsupported) {
    const QString zip = path("b.zip");
    const auto made = runTool(QStringLiteral("python3"),
                              {QStringLiteral("-c"),
                               QStringLiteral("import zipfile,sys\n"
                                              "z=zipfile.ZipFile(sys.argv[1],'w')\n"
                                              "z.writestr('s.txt','stored',zipfile.ZIP_STORED)\n"
                                              "z.writestr('b.txt','bzip2'*50,zipfile.ZIP_BZIP2)\n"
                                              "z.close()"),
                               zip});
    ASSERT_EQ(made.exitCode, 0) << made.output.toStdString();
    Fd fd(zip);
    Reader reader;
    ASSERT_EQ(archive_bridge_reader_open_fd(reader.handle, fd.value, nullptr), 0);
    archive_bridge_entry entry{};
    // The stored entry is accepted, so the refusal below belongs to one entry and not to the whole
    // archive.
    EXPECT_EQ(archive_bridge_reader_next_entry(reader.handle, &entry), 0);
    EXPECT_EQ(archive_bridge_reader_format_family(reader.handle), 1);
    entry = {};
    // The bzip2 entry is refused at its header, before any of its data is asked for.
    EXPECT_EQ(archive_bridge_reader_next_entry(reader.handle, &entry), -3);
}

TEST_F(ArchiveBridge, AnUnknownZipNameCharacterSetFailsTheOpen) {
    writeFile(path("in/f"), "x");
    ASSERT_EQ(
        runTool(QStringLiteral("zip"), {QStringLiteral("-q"), path("a.zip"), QStringLiteral("f")}, path("in"))
            .exitCode,
        0);
    Fd fd(path("a.zip"));
    Reader reader;
    // The character set is judged when the archive is opened: -2 comes back before any entry is
    // read, although the only name is plain ASCII.
    EXPECT_EQ(archive_bridge_reader_open_fd(reader.handle, fd.value, "NO-SUCH-CHARSET-9"), -2);
}

TEST_F(ArchiveBridge, UnknownWriterKindsAreUnsupported) {
    // 0 and 4 lie just outside the valid kinds 1 to 3.
    for (const int kind : {0, 4}) {
        archive_bridge_writer* writer = archive_bridge_writer_new();
        Fd fd(path("out"), O_WRONLY | O_CREAT | O_TRUNC);
        EXPECT_EQ(archive_bridge_writer_open_fd(writer, fd.value, kind), -3);
        // A writer whose open failed still has to be freed, and abandoning is the way to do it.
        archive_bridge_writer_abandon(writer);
    }
}

TEST_F(ArchiveBridge, WritesArchivesOtherToolsAccept) {
    struct Case {
        int kind;
        const char* name;
        QString program;
        QStringList arguments;
    };
    const Case cases[] = {
        {1, "w.zip", QStringLiteral("unzip"), {QStringLiteral("-t")}},
        {2, "w.7z", QStringLiteral("7z"), {QStringLiteral("t")}},
        {3, "w.tar.gz", QStringLiteral("bsdtar"), {QStringLiteral("-tvf")}},
    };
    for (const Case& c : cases) {
        {
            // The inner block closes the descriptor before the other tool opens the file.
            Fd fd(path(c.name), O_WRONLY | O_CREAT | O_TRUNC);
            archive_bridge_writer* writer = archive_bridge_writer_new();
            ASSERT_EQ(archive_bridge_writer_open_fd(writer, fd.value, c.kind), 0);
            // A folder is written with size 0 whatever the caller says.
            ASSERT_EQ(archive_bridge_writer_add_entry(writer, "dir", 1, 0755, 999, 1700000000), 0);
            ASSERT_EQ(archive_bridge_writer_finish_entry(writer), 0);
            // The declared size of 5 matches the 5 bytes written next.
            ASSERT_EQ(archive_bridge_writer_add_entry(writer, "dir/f.txt", 0, 0644, 5, 1700000000), 0);
            ASSERT_EQ(archive_bridge_writer_write_data(writer, "hello", 5), 5);
            ASSERT_EQ(archive_bridge_writer_finish_entry(writer), 0);
            ASSERT_EQ(archive_bridge_writer_close(writer), 0);
            // Closing finishes the archive but does not free the writer, so abandoning follows
            // even after success.
            archive_bridge_writer_abandon(writer);
        }
        // The file name goes last because the `f` in bsdtar's `-tvf` takes the argument after it.
        const auto run = runTool(c.program, c.arguments + QStringList{path(c.name)});
        EXPECT_EQ(run.exitCode, 0) << c.name << run.output.toStdString();
    }
}

TEST_F(ArchiveBridge, AnAbandonedWriterAddsNothingMoreToItsOutput) {
    // Abandoning finishes the archive onto a discarded output: the half-written entry is not
    // padded into the caller's file, and the descriptor stays open and the caller's.
    for (const int kind : {1, 2, 3}) {
        Fd fd(path("abandoned"), O_WRONLY | O_CREAT | O_TRUNC);
        archive_bridge_writer* writer = archive_bridge_writer_new();
        ASSERT_EQ(archive_bridge_writer_open_fd(writer, fd.value, kind), 0);
        // The entry declares 16777216 bytes and receives 70000, so finishing it in the normal way
        // would leave 16707216 bytes to pad.
        ASSERT_EQ(archive_bridge_writer_add_entry(writer, "big.bin", 0, 0644, 1 << 24, 1700000000), 0);
        const QByteArray part(70000, 'x');
        ASSERT_EQ(
            archive_bridge_writer_write_data(writer, part.constData(), static_cast<size_t>(part.size())),
            part.size());
        struct stat before {};
        // Taken just before abandoning, since a writer may already have sent part of its output to
        // the file.
        ASSERT_EQ(::fstat(fd.value, &before), 0);
        archive_bridge_writer_abandon(writer);
        struct stat after {};
        // Success here also shows that the descriptor is still open.
        ASSERT_EQ(::fstat(fd.value, &after), 0) << kind;
        EXPECT_EQ(after.st_size, before.st_size) << kind;
        // The bound of 1048576 lies between the 70000 bytes supplied and the 16777216 declared.
        EXPECT_LT(after.st_size, 1 << 20) << kind;
    }
}

}  // namespace
}  // namespace brimvale
