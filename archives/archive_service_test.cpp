/*
 * Exercises compression, extraction and format detection on real files, checking results against
 * outside tools, hand-built archives and stored fixtures. The fixture supplies a temporary folder,
 * a service with the standard limits and wrappers that turn an expected ArchiveFailure into a
 * value. Tests typically build inputs under `src` or `in`, run the service into `dest` or an
 * `out-` folder, then compare trees, modes or the failure. Failure tests also list the destination
 * afterwards, since a refused or cancelled job must leave it as it was. Extraction depends on the
 * thread's locale, so a test that uses a service of its own sets ScopedUtf8Locale itself.
 */
#include "archives/archive_service.h"

#include "archives/abandoned_staging.h"
#include "archives/scoped_utf8_locale.h"
#include "archives/testsupport/archive_fixtures.h"

#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimvale {
namespace {

using Case = ArchiveFailure::Case;
using testing::modeOf;
using testing::namesIn;
using testing::readFile;
using testing::runTool;
using testing::treeOf;
using testing::writeFile;

// The macro has to expand to a plain string literal, because QStringLiteral works on literals
// only; the build supplies it as the folder of the stored fixtures.
const QString kTestData = QStringLiteral(BRIMVALE_ARCHIVES_TESTDATA);

// Runs a small Python program (tarfile and zipfile build archives no tool would make).
void python(const QString& program, const QStringList& arguments = {}) {
    // With `-c`, Python puts the extra arguments in sys.argv from index 1, so paths reach the
    // script without being quoted into its text.
    const auto run =
        runTool(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), program} + arguments);
    // ASSERT_EQ returns from this helper only, which is why the helper must return void. A failing
    // script marks the test as failed, but the caller carries on with whatever files exist.
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
}

// GoogleTest builds a new fixture for each test, so no files are shared between tests and every
// test may reuse names such as `dest`.
class ArchiveServiceTest : public ::testing::Test {
protected:
    // Joins names only and creates nothing. A destination has to be made with mkpath, or by
    // writing a file below it, before a test relies on it.
    QString path(const QString& name) const { return dir.filePath(name); }

    // The same call as the service's own, with defaults for the arguments most tests leave alone:
    // automatic name encoding, no numbering, no progress sink and a token that nobody cancels.
    QString extract(const QString& archive, const QString& destination,
                    ArchiveZIPEncoding encoding = ArchiveZIPEncoding::automatic, bool keepBoth = false,
                    const ArchiveProgressSink& progress = {}, const CancellationToken& token = {}) const {
        // Must stay alive until extract returns, since entry names are converted with the thread's
        // locale during the call.
        const ScopedUtf8Locale locale;
        return service.extract(archive, destination, encoding, keepBoth, progress, token);
    }

    // Gives the failure as a value so that a test can compare case and detail in one line. An
    // empty result means the extraction succeeded, and it compares unequal to any ArchiveFailure.
    // Other exceptions, CancellationError included, pass through and fail the test.
    std::optional<ArchiveFailure> extractFailure(const QString& archive, const QString& destination) const {
        try {
            extract(archive, destination);
        } catch (const ArchiveFailure& failure) {
            return failure;
        }
        return std::nullopt;
    }

    std::optional<ArchiveFailure> compressFailure(const QStringList& inputs,
                                                  ArchiveFormat format = ArchiveFormat::zip) const {
        try {
            // The archive name is fixed, so a failure that carries `Out` is about the archive's
            // own name and not about an input.
            service.compress(inputs, format, QStringLiteral("Out"), path("dest"), false, {});
        } catch (const ArchiveFailure& failure) {
            return failure;
        }
        return std::nullopt;
    }

    // A tree with nested and empty folders, an empty file and names beyond ASCII.
    void makeSampleTree(const QString& root) const {
        writeFile(root + "/readme.txt", "top level\n");
        // 300,000 bytes plus a distinct three-byte ending, so content that is cut short or loses
        // its tail no longer matches.
        writeFile(root + "/docs/guide.md", QByteArray(300000, 'g') + "end");
        writeFile(root + QStringLiteral("/docs/caf\u00E9 \u6587\u4EF6.txt"), "unicode name");
        writeFile(root + "/docs/deeper/empty.bin", "");
        // No file lies below this folder to imply it, so it comes back only if the archive stores
        // an entry for the folder itself.
        QDir().mkpath(root + "/empty folder");
    }

    // Deletes the whole tree when the fixture is destroyed, including whatever a failed test left
    // in it.
    QTemporaryDir dir;
    ArchiveService service{ArchiveLimits::standard()};
};

TEST_F(ArchiveServiceTest, ArchivesWePassOutsideToolsAndComeBackIdentical) {
    makeSampleTree(path("src/Sample"));
    QDir().mkpath(path("dest"));
    struct Row {
        ArchiveFormat format;
        QString program;
        QStringList arguments;
    };
    const Row rows[] = {
        {ArchiveFormat::zip, QStringLiteral("unzip"), {QStringLiteral("-t")}},
        {ArchiveFormat::sevenZip, QStringLiteral("7z"), {QStringLiteral("t")}},
        {ArchiveFormat::tarGzip, QStringLiteral("bsdtar"), {QStringLiteral("-tvf")}},
    };
    for (const Row& row : rows) {
        // Only the last part of the input path is stored: the entries start with `Sample/`, not
        // with the temporary folder's path. The tree comparison below relies on that.
        const QString archive = service.compress({path("src/Sample")}, row.format, QStringLiteral("Sample"),
                                                 path("dest"), false, {});
        EXPECT_EQ(archive, path("dest/Sample.") + fileExtension(row.format));
        const auto tested = runTool(row.program, row.arguments + QStringList{archive});
        EXPECT_EQ(tested.exitCode, 0) << tested.output.toStdString();

        const QString out = path("out-" + fileExtension(row.format));
        QDir().mkpath(out);
        // The new folder takes its name from the archive and the stored top folder stays inside
        // it, so the guide ends up at `out-zip/Sample/Sample/docs/guide.md`. That is why the
        // extracted folder is compared with `src` and not with `src/Sample`.
        EXPECT_EQ(extract(archive, out), out + "/Sample");
        EXPECT_EQ(treeOf(out + "/Sample"), treeOf(path("src")));
    }
    EXPECT_EQ(namesIn(path("dest")), (QStringList{"Sample.7z", "Sample.tar.gz", "Sample.zip"}));
}

TEST_F(ArchiveServiceTest, ExtractsWhatOutsideToolsWriteToIdenticalTrees) {
    makeSampleTree(path("src/tree"));
    struct Row {
        QString archive;
        QString program;
        QStringList arguments;
    };
    const Row rows[] = {
        {path("zip.zip"),
         QStringLiteral("zip"),
         {QStringLiteral("-qr"), path("zip.zip"), QStringLiteral("tree")}},
        {path("7z.7z"),
         QStringLiteral("7z"),
         {QStringLiteral("a"), QStringLiteral("-bd"), path("7z.7z"), QStringLiteral("tree")}},
        {path("tgz.tar.gz"),
         QStringLiteral("bsdtar"),
         {QStringLiteral("-czf"), path("tgz.tar.gz"), QStringLiteral("tree")}},
    };
    for (const Row& row : rows) {
        // Running in `src` makes the tools store names relative to it, beginning with `tree`, so
        // the result can be compared with `src` as a whole.
        const auto made = runTool(row.program, row.arguments, path("src"));
        ASSERT_EQ(made.exitCode, 0) << made.output.toStdString();
        // baseName stops at the first dot, so `tgz.tar.gz` gives `out-tgz` and each row has a
        // destination of its own.
        const QString out = path("out-" + QFileInfo(row.archive).baseName());
        QDir().mkpath(out);
        const QString folder = extract(row.archive, out);
        EXPECT_EQ(treeOf(folder), treeOf(path("src"))) << row.archive.toStdString();
    }
}

// bsdtar extracting `archive` into `folder` for a user who is not root: root's bsdtar restores
// modes whatever the umask says, and a test may run as root.
testing::ToolRun bsdtarAsAUser(const QString& archive, const QString& folder) {
    // An ordinary user's bsdtar already applies the umask, so it can run directly on the original
    // archive.
    if (::geteuid() != 0) {
        return runTool(QStringLiteral("bsdtar"), {QStringLiteral("-xf"), archive}, folder);
    }
    // The unprivileged user may not be able to read the original, which under mask 077 has mode
    // 0600. A copy beside the folder is opened to everyone instead, the folder is made writable
    // for all, and its parent, which QTemporaryDir creates as 0700, is made passable.
    const QString readable = folder + QStringLiteral(".archive");
    QFile::copy(archive, readable);
    ::chmod(QFile::encodeName(readable).constData(), 0644);
    ::chmod(QFile::encodeName(folder).constData(), 0777);
    ::chmod(QFile::encodeName(QFileInfo(folder).path()).constData(), 0755);
    // setpriv drops the user, the group and the supplementary groups before it starts bsdtar. The
    // umask is inherited across this, so the mask set by the test still applies.
    return runTool(
        QStringLiteral("setpriv"),
        {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
         QStringLiteral("--clear-groups"), QStringLiteral("bsdtar"), QStringLiteral("-xf"), readable},
        folder);
}

TEST_F(ArchiveServiceTest, ItemsKeepTheirStoredModesUnderTheUmaskAsBsdtarGivesThem) {
    // Files 0644 and 0755 and 0600, folders 0755 and 0700, an archive of ours and one of
    // bsdtar's in each format, extracted by us and by bsdtar under three masks.
    const QString source = path("src/Sample");
    writeFile(source + "/readme.txt", "text\n");
    writeFile(source + "/bin/run.sh", "#!/bin/sh\n");
    writeFile(source + "/private/key", "secret");
    // The paths are relative to `Sample`, and the empty one is `Sample` itself. The same table
    // sets the modes here and supplies the expected values at the end of the test.
    const std::pair<const char*, mode_t> modes[] = {
        {"/readme.txt", 0644}, {"/bin/run.sh", 0755}, {"/private/key", 0600}, {"", 0755},
        {"/bin", 0755},        {"/private", 0700},
    };
    for (const auto& [name, mode] : modes) {
        ASSERT_EQ(::chmod(QFile::encodeName(source + name).constData(), mode), 0) << name;
    }
    // 7-Zip lists folders after what they hold, and bsdtar leaves a folder it made already as it
    // made it: its folders from a .7z say nothing of the stored modes.
    const auto listed = [](const std::map<QString, uint>& items, bool withFolders) {
        // Renders each item as a line such as `Sample/bin/run.sh 755`, with the file type bits
        // masked off, so that a mismatch prints as readable text. The map is ordered by name,
        // which makes two listings comparable.
        QStringList lines;
        for (const auto& [name, mode] : items) {
            if (withFolders || !S_ISDIR(mode)) {
                lines << name + QLatin1Char(' ') + QString::number(mode & 07777, 8);
            }
        }
        return lines.join(QLatin1Char('\n')).toStdString();
    };
    // The umask belongs to the whole process, so it has to be put back even when an ASSERT leaves
    // the test early; the guard does that. The 022 set here is replaced at the start of each round
    // below.
    const mode_t previous = ::umask(022);
    const auto restore = qScopeGuard([previous] { ::umask(previous); });
    struct Made {
        ArchiveFormat format;
        const char* bsdtarFormat;
    };
    const Made made[] = {
        {ArchiveFormat::zip, "zip"}, {ArchiveFormat::sevenZip, "7zip"}, {ArchiveFormat::tarGzip, "gnutar"}};
    // The loop variable hides the function of the same name, hence `::umask`. Under 077 a stored
    // 0755 becomes 0700 and 0644 becomes 0600; under 002 both stay as they are, while a new folder
    // gets 0775.
    for (const mode_t umask : {mode_t{022}, mode_t{077}, mode_t{002}}) {
        ::umask(umask);
        for (const Made& m : made) {
            // Gives for example `77-zip`, so that every mask and format pair works in folders of
            // its own.
            const QString tag = QString::number(umask, 8) + "-" + fileExtension(m.format);
            const QString dest = path("dest-" + tag);
            // Staging refuses a folder others can write to without the sticky bit.
            QDir().mkpath(dest);
            ::chmod(QFile::encodeName(dest).constData(), 0755);
            const QString ours =
                service.compress({source}, m.format, QStringLiteral("Sample"), dest, false, {});
            // The finished archive must have the mode of any newly created file, for example 0600
            // under mask 077, and not some narrower mode left over from staging.
            EXPECT_EQ(modeOf(ours), 0666 & ~umask) << tag.toStdString();
            const QString theirs = dest + "/bsdtar." + fileExtension(m.format);
            const auto wrote =
                runTool(QStringLiteral("bsdtar"),
                        {QStringLiteral("--format"), QString::fromLatin1(m.bsdtarFormat),
                         m.format == ArchiveFormat::tarGzip ? QStringLiteral("-czf") : QStringLiteral("-cf"),
                         theirs, QStringLiteral("Sample")},
                        path("src"));
            ASSERT_EQ(wrote.exitCode, 0) << wrote.output.toStdString();
            for (const QString& archive : {ours, theirs}) {
                const QString what = tag + " " + QFileInfo(archive).fileName();
                // The base names `Sample` and `bsdtar` keep the output of our archive apart from
                // that of bsdtar's within the same tag.
                const QString byBsdtar = path("bsdtar-out-" + tag + QFileInfo(archive).baseName());
                QDir().mkpath(byBsdtar);
                const auto read = bsdtarAsAUser(archive, byBsdtar);
                ASSERT_EQ(read.exitCode, 0) << read.output.toStdString();
                const QString out = path("out-" + tag + QFileInfo(archive).baseName());
                // Under mask 002 mkpath would leave this folder at 0775, writable for the group,
                // so the mode is set outright afterwards, as it is for `dest`.
                QDir().mkpath(out);
                ::chmod(QFile::encodeName(out).constData(), 0755);
                const QString folder = extract(archive, out);
                // The outer folder is made by the extraction and has no entry in the archive, so
                // it gets the default 0777 less the mask.
                EXPECT_EQ(modeOf(folder), 0777 & ~umask) << what.toStdString();
                const auto extracted = testing::modesOf(folder);
                const bool withFolders = m.format != ArchiveFormat::sevenZip;
                EXPECT_EQ(listed(extracted, withFolders), listed(testing::modesOf(byBsdtar), withFolders))
                    << what.toStdString();
                // This check does not depend on bsdtar, so it also covers the folders of 7-Zip
                // archives that the comparison above leaves out. `at` throws when an item is
                // missing, which fails the test as well.
                for (const auto& [name, mode] : modes) {
                    EXPECT_EQ(extracted.at(QStringLiteral("Sample") + name) & 07777, mode & ~umask)
                        << what.toStdString() << name;
                }
            }
        }
    }
}

TEST_F(ArchiveServiceTest, ReadsStoredRarAndRar5Archives) {
    for (const char* name : {"stored.rar", "stored5.rar"}) {
        const QString archive = kTestData + "/" + name;
        // Detection and extraction are checked on the same file, so a format that is recognised
        // but cannot be unpacked, or the reverse, shows up here.
        const ArchiveInput input = ArchiveInput::inspect(QUrl::fromLocalFile(archive));
        EXPECT_EQ(input.kind, ArchiveInput::Kind(ArchiveInput::Archive{ArchiveFormat::rar})) << name;
        const QString out = path(QString::fromUtf8(name) + "-out");
        QDir().mkpath(out);
        const QString folder = extract(archive, out);
        EXPECT_EQ(folder, out + "/" + QFileInfo(archive).completeBaseName());
        // treeOf gives a folder the value `<dir>` and a file its content, which keeps an empty
        // file distinct from a folder.
        const std::map<QString, QByteArray> expected{
            {"docs", "<dir>"}, {"docs/readme.txt", "Hello from RAR\n"}, {"empty.txt", ""}};
        EXPECT_EQ(treeOf(folder), expected) << name;
        struct stat info {};
        ASSERT_EQ(::stat((folder + "/docs").toUtf8().constData(), &info), 0);
        // Creating `readme.txt` inside `docs` changes the folder's modification time, so the
        // stored time survives only if it is applied after the contents have been written.
        EXPECT_EQ(info.st_mtim.tv_sec, 1700000000);
    }
}

TEST_F(ArchiveServiceTest, DetectsFormatsAndRefusedVariants) {
    using Kind = ArchiveInput::Kind;
    writeFile(path("src/f.txt"), "x");
    ASSERT_EQ(runTool("zip", {"-q", path("real.zip"), "f.txt"}, path("src")).exitCode, 0);
    const QByteArray zip = readFile(path("real.zip"));
    // A valid gzip stream that holds no tar. The same bytes are used under three names below to
    // show how much the name decides.
    const QByteArray gzip = runTool("gzip", {"-c"}, {}, "plain").output;
    QByteArray multiDisk = zip;
    // A ZIP without a comment ends in a 22-byte end record. Offset 4 in it is the number of this
    // disk, so 1 says that the archive continues from an earlier disk.
    multiDisk[multiDisk.size() - 22 + 4] = 1;
    QByteArray countsDiffer = zip;
    // Offset 8 counts the entries on this disk and offset 10 those of the whole archive. With 7
    // against 1 the two disagree, which is reported as a split archive.
    countsDiffer[countsDiffer.size() - 22 + 8] = 7;
    QByteArray commented = zip;
    // The last two bytes of the end record hold the comment length. It is set to 100 and 100 bytes
    // are appended, so the record no longer sits at the very end and has to be searched for.
    commented[commented.size() - 2] = 100;
    commented += QByteArray(100, 'c');
    const QByteArray rar4Head = readFile(kTestData + "/stored.rar");

    const auto issue = [](Case c) { return Kind(ArchiveInput::Issue{ArchiveFailure(c)}); };
    const std::pair<QString, QByteArray> files[] = {
        {"notes.zip", gzip},
        {"notes.bin", zip},
        {"notes.txt", zip},
        {"noextension", zip},
        {"photo.gz", gzip},
        {"photo.tar.gz", gzip},
        {"set.z01", zip},
        {"set.r00", zip},
        {"set.001", zip},
        {"set.zipx", zip},
        {"setup.zip", "MZ" + zip},
        {"disk.zip", multiDisk},
        {"counts.zip", countsDiffer},
        {"comment.zip", commented},
        {"cut.zip", zip.left(zip.size() - 30)},
        {"spanned.zip", "PK\x07\x08" + zip},
    };
    // Listed two to a line in the order of `files`. Name and content both matter: ZIP bytes are an
    // archive as `notes.bin` but an ordinary file as `notes.txt`, and gzip bytes pass as
    // `photo.tar.gz` although they hold no tar, because inspecting does not reveal that. `cut.zip`
    // has lost its 22-byte end record and 8 bytes before it, and counts as corrupted.
    const Kind expected[] = {
        issue(Case::notArchive),     Kind(ArchiveInput::Archive{ArchiveFormat::zip}),
        Kind(ArchiveInput::File{}),  Kind(ArchiveInput::Archive{ArchiveFormat::zip}),
        issue(Case::standaloneGzip), Kind(ArchiveInput::Archive{ArchiveFormat::tarGzip}),
        issue(Case::split),          issue(Case::split),
        issue(Case::split),          issue(Case::zipx),
        issue(Case::selfExtracting), issue(Case::split),
        issue(Case::split),          Kind(ArchiveInput::Archive{ArchiveFormat::zip}),
        issue(Case::corrupted),      issue(Case::split),
    };
    // The two arrays are matched by index alone, so a new row has to go into both at the same
    // position.
    for (size_t i = 0; i < std::size(files); ++i) {
        writeFile(path("in/" + files[i].first), files[i].second);
        const ArchiveInput input = ArchiveInput::inspect(QUrl::fromLocalFile(path("in/" + files[i].first)));
        EXPECT_EQ(input.kind, expected[i]) << files[i].first.toStdString();
        // The size is reported for refused files too, not just for usable archives.
        EXPECT_EQ(input.bytes, files[i].second.size());
    }
    const std::pair<const char*, Case> rars[] = {{"volume.rar", Case::split},
                                                 {"encrypted-headers.rar", Case::encrypted},
                                                 {"volume5.rar", Case::split},
                                                 {"encrypted5.rar", Case::encrypted}};
    for (const auto& [name, failure] : rars) {
        EXPECT_EQ(ArchiveInput::inspect(QUrl::fromLocalFile(kTestData + "/" + name)).kind, issue(failure))
            << name;
    }
    EXPECT_EQ(ArchiveInput::inspect(QUrl::fromLocalFile(path("in"))).kind, Kind(ArchiveInput::Directory{}));
    EXPECT_FALSE(rar4Head.isEmpty());
}

// Each archive breaks one rule, and several put a harmless entry first, so that the refusal may
// come after something has already been unpacked. The file already in the destination shows that a
// failure neither adds nor removes anything there.
TEST_F(ArchiveServiceTest, HostileArchivesFailAndLeaveTheDestinationUnchanged) {
    QDir().mkpath(path("dest"));
    writeFile(path("dest/already here"), "keep");
    writeFile(path("src/secret.txt"), "secret");
    QDir().mkpath(path("hostile"));
    // In the script, `reg` makes a file entry with data and `special` a header without any.
    // tarfile and zipfile store the names as given, which is how `../` and absolute paths get into
    // the archives.
    python(
        QStringLiteral("import tarfile,io,zipfile,os,sys\n"
                       "d=sys.argv[1]\n"
                       "def tgz(name,members):\n"
                       "  with tarfile.open(os.path.join(d,name),'w:gz') as t:\n"
                       "    for m,data in members:\n"
                       "      t.addfile(m,io.BytesIO(data) if data is not None else None)\n"
                       "def reg(n,data=b'x'):\n"
                       "  i=tarfile.TarInfo(n); i.size=len(data); return (i,data)\n"
                       "def special(n,kind,target=''):\n"
                       "  i=tarfile.TarInfo(n); i.type=kind; i.linkname=target; return (i,None)\n"
                       "tgz('traversal.tar.gz',[reg('ok.txt'),reg('../evil.txt')])\n"
                       "tgz('absolute.tar.gz',[reg('/tmp/evil.txt')])\n"
                       "tgz('symlink.tar.gz',[reg('ok.txt'),special('link',tarfile.SYMTYPE,'/etc/passwd')])\n"
                       "tgz('hardlink.tar.gz',[reg('ok.txt'),special('hard',tarfile.LNKTYPE,'ok.txt')])\n"
                       "tgz('fifo.tar.gz',[special('pipe',tarfile.FIFOTYPE)])\n"
                       "tgz('device.tar.gz',[special('dev',tarfile.CHRTYPE)])\n"
                       "tgz('big.tar.gz',[reg('big.bin',b'z'*300000)])\n"
                       "tgz('collide.tar.gz',[reg('Read.me'),reg('READ.ME')])\n"
                       "tgz('folderfile.tar.gz',[reg('a'),reg('a/b')])\n"
                       "with zipfile.ZipFile(os.path.join(d,'traversal.zip'),'w') as z:\n"
                       "  z.writestr('good.txt','x'); z.writestr('..\\\\evil.txt','x')\n"
                       "with zipfile.ZipFile(os.path.join(d,'drive.zip'),'w') as z:\n"
                       "  z.writestr('C:/evil.txt','x')\n"
                       "with zipfile.ZipFile(os.path.join(d,'collide.zip'),'w') as z:\n"
                       "  z.writestr('caf\\u00e9.txt','x'); z.writestr('cafe\\u0301.txt','y')\n"
                       "with zipfile.ZipFile(os.path.join(d,'bzip2.zip'),'w') as z:\n"
                       "  z.writestr('b.txt','b'*100,zipfile.ZIP_BZIP2)\n"),
        {path("hostile")});
    ASSERT_EQ(
        runTool("zip", {"-q", "-P", "password", path("hostile/encrypted.zip"), "secret.txt"}, path("src"))
            .exitCode,
        0);
    ASSERT_EQ(::symlink("/etc/passwd", path("src/link").toUtf8().constData()), 0);
    // `-y` stores the link itself; without it zip would follow the link and store the content of
    // its target.
    ASSERT_EQ(runTool("zip", {"-q", "-y", path("hostile/symlink.zip"), "link"}, path("src")).exitCode, 0);

    // An unsafe path is reported by entry name, a link or special file by the archive's name.
    // `Read.me` and `READ.ME` collide because names that differ only in case count as the same
    // path. In `folderfile.tar.gz`, `a` is first a file and then has to be the parent folder of
    // `a/b`.
    const std::pair<const char*, ArchiveFailure> rows[] = {
        {"traversal.tar.gz", ArchiveFailure(Case::unsafePath, "../evil.txt")},
        {"absolute.tar.gz", ArchiveFailure(Case::unsafePath, "/tmp/evil.txt")},
        {"symlink.tar.gz", ArchiveFailure(Case::unsafeEntry, "symlink.tar.gz")},
        {"hardlink.tar.gz", ArchiveFailure(Case::unsafeEntry, "hardlink.tar.gz")},
        {"fifo.tar.gz", ArchiveFailure(Case::unsafeEntry, "fifo.tar.gz")},
        {"device.tar.gz", ArchiveFailure(Case::unsafeEntry, "device.tar.gz")},
        {"collide.tar.gz", ArchiveFailure(Case::duplicatePath, "READ.ME")},
        {"folderfile.tar.gz", ArchiveFailure(Case::duplicatePath, "a")},
        // libarchive turns the backslash of a name into "/" itself.
        {"traversal.zip", ArchiveFailure(Case::unsafePath, "../evil.txt")},
        {"drive.zip", ArchiveFailure(Case::unsafePath, "C:/evil.txt")},
        // libarchive hands UTF-8 names over composed, so the second name meets the first exactly.
        {"collide.zip", ArchiveFailure(Case::duplicatePath, QStringLiteral("caf\u00E9.txt"))},
        {"bzip2.zip", ArchiveFailure(Case::zipx)},
        {"encrypted.zip", ArchiveFailure(Case::encrypted)},
        {"symlink.zip", ArchiveFailure(Case::unsafeEntry, "symlink.zip")},
    };
    for (const auto& [name, failure] : rows) {
        EXPECT_EQ(extractFailure(path("hostile/") + name, path("dest")), failure) << name;
        EXPECT_EQ(namesIn(path("dest")), QStringList{"already here"}) << name;
    }

    // A 229-byte 7-Zip archive whose packed header claims to unpack to about 2 TiB: libarchive
    // asks for that much memory at once, is refused, and the archive fails as damaged.
    EXPECT_EQ(extractFailure(kTestData + "/huge-header-claim.7z", path("dest")),
              ArchiveFailure(Case::corrupted));
    EXPECT_EQ(namesIn(path("dest")), QStringList{"already here"});

    // Over the size budget: the declared size, and the decompressed stream itself.
    const ArchiveService small(ArchiveLimits{1000, 100, 0});
    // The calls below go to `small` directly and not through the fixture's helper, so the locale
    // has to be set here.
    const ScopedUtf8Locale locale;
    try {
        // The single entry declares 300,000 bytes against a limit of 1,000.
        small.extract(path("hostile/big.tar.gz"), path("dest"), ArchiveZIPEncoding::automatic, false, {});
        ADD_FAILURE() << "no limit";
    } catch (const ArchiveFailure& failure) {
        EXPECT_EQ(failure.failureCase(), Case::limit);
    }
    EXPECT_EQ(namesIn(path("dest")), QStringList{"already here"});
}

TEST_F(ArchiveServiceTest, ADecompressedStreamBeyondItsBudgetIsOverTheLimit) {
    QDir().mkpath(path("dest"));
    // 3 MB of zeros after the tar end: more than the budget of 1 KB plus the allowance would be
    // huge, so the budget is made to bite by a limit far below zero.
    python(QStringLiteral("import tarfile,io,sys\n"
                          "t=tarfile.open(sys.argv[1],'w:gz')\n"
                          "i=tarfile.TarInfo('f'); i.size=1; t.addfile(i,io.BytesIO(b'x')); t.close()\n"),
           {path("small.tar.gz")});
    // The limit comes to -2147479552 bytes, so even the one byte stored in the archive is too
    // much. The test checks just the failure case, so it does not tell which of the size checks
    // raised it.
    const ArchiveService negative(ArchiveLimits{-2147483648LL + 4096, 100, 0});
    const ScopedUtf8Locale locale;
    try {
        negative.extract(path("small.tar.gz"), path("dest"), ArchiveZIPEncoding::automatic, false, {});
        ADD_FAILURE() << "no limit";
    } catch (const ArchiveFailure& failure) {
        EXPECT_EQ(failure.failureCase(), Case::limit);
    }
    EXPECT_TRUE(namesIn(path("dest")).isEmpty());
}

// The surplus bytes lie inside the compressed stream, so the gzip layer and its checksum are
// intact. Only reading on past the end of the tar can reveal them.
TEST_F(ArchiveServiceTest, TrailingDataAfterTheTarIsCorrupted) {
    QDir().mkpath(path("dest"));
    writeFile(path("src/f"), "x");
    const QByteArray tar = runTool("bsdtar", {"-cf", "-", "f"}, path("src")).output;
    // Zero padding after a tar is normal, so the 4,096 zeros alone would be no reason to refuse
    // it; the four bytes behind them are.
    writeFile(path("junk.tar.gz"), runTool("gzip", {"-c"}, {}, tar + QByteArray(4096, '\0') + "junk").output);
    EXPECT_EQ(extractFailure(path("junk.tar.gz"), path("dest")), ArchiveFailure(Case::corrupted));
    EXPECT_TRUE(namesIn(path("dest")).isEmpty());
}

// The patch swaps one byte for one byte, so all offsets in the ZIP stay valid, and `replace`
// changes the name in both the local header and the central directory.
TEST_F(ArchiveServiceTest, ZipNamesAreDecodedWithTheChosenEncoding) {
    QDir().mkpath(path("dest"));
    // Python marks non-ASCII names as UTF-8, so a CP437 name (é is 0x82) is patched in.
    python(QStringLiteral("import zipfile,sys\n"
                          "z=zipfile.ZipFile(sys.argv[1],'w'); z.writestr('cafX.txt','cp437'); z.close()\n"
                          "b=open(sys.argv[1],'rb').read().replace(b'cafX.txt',b'caf\\x82.txt')\n"
                          "open(sys.argv[1],'wb').write(b)\n"),
           {path("old.zip")});
    // The byte 0x82 after `caf` is not valid UTF-8 and the entry is not marked as such. Automatic
    // decoding has to fail here rather than invent a name; the same file then extracts once CP437
    // is chosen.
    EXPECT_EQ(extractFailure(path("old.zip"), path("dest")), ArchiveFailure(Case::encoding));
    EXPECT_TRUE(namesIn(path("dest")).isEmpty());
    const QString folder = extract(path("old.zip"), path("dest"), ArchiveZIPEncoding::cp437);
    EXPECT_EQ(readFile(folder + QStringLiteral("/caf\u00E9.txt")), "cp437");
}

TEST_F(ArchiveServiceTest, CountsEntriesAndImpliedFoldersAgainstTheItemLimit) {
    QDir().mkpath(path("dest"));
    python(QStringLiteral("import zipfile,sys\n"
                          "z=zipfile.ZipFile(sys.argv[1],'w')\n"
                          "for i in range(5): z.writestr('f%d'%i,'x')\n"
                          "z.close()\n"
                          "z=zipfile.ZipFile(sys.argv[2],'w'); z.writestr('a/b/c/d/e','x'); z.close()\n"),
           {path("five.zip"), path("deep.zip")});
    // The byte limit of 1 MiB is far out of reach, so the count of 4 is what bites. `five.zip` has
    // five entries. `deep.zip` has one, but it needs the paths `a`, `a/b`, `a/b/c`, `a/b/c/d` and
    // `a/b/c/d/e`, which also makes five.
    const ArchiveService four(ArchiveLimits{1 << 20, 4, 0});
    const ScopedUtf8Locale locale;
    for (const char* name : {"five.zip", "deep.zip"}) {
        try {
            four.extract(path(name), path("dest"), ArchiveZIPEncoding::automatic, false, {});
            ADD_FAILURE() << name;
        } catch (const ArchiveFailure& failure) {
            EXPECT_EQ(failure.failureCase(), Case::limit) << name;
        }
    }
    EXPECT_TRUE(namesIn(path("dest")).isEmpty());
}

TEST_F(ArchiveServiceTest, ExtractsBesideOthersUnderTheArchiveNameAndNumbersOnRequest) {
    writeFile(path("src/f"), "1");
    for (const char* name : {"Backup.tar.gz", "Data.tgz"}) {
        ASSERT_EQ(runTool("bsdtar", {"-czf", path(name), "f"}, path("src")).exitCode, 0);
    }
    QDir().mkpath(path("dest/Backup"));
    // An existing folder is an error even when it is empty, as here; nothing is merged into it.
    // With keepBoth set, the next call picks the first numbered name, which is 2.
    EXPECT_EQ(extractFailure(path("Backup.tar.gz"), path("dest")), ArchiveFailure(Case::exists));
    EXPECT_EQ(extract(path("Backup.tar.gz"), path("dest"), ArchiveZIPEncoding::automatic, true),
              path("dest/Backup 2"));
    EXPECT_EQ(extract(path("Data.tgz"), path("dest")), path("dest/Data"));
    EXPECT_EQ(namesIn(path("dest")), (QStringList{"Backup", "Backup 2", "Data"}));
    // `.tar.gz` is removed as a whole and in any letter case. For a file called just `.tar.gz`
    // that would leave an empty name, so only the last suffix goes and `.tar` remains.
    EXPECT_EQ(ArchiveService::extractionFolderName("/x/data.zip"), "data");
    EXPECT_EQ(ArchiveService::extractionFolderName("/x/A.TAR.GZ"), "A");
    EXPECT_EQ(ArchiveService::extractionFolderName("/x/.tar.gz"), ".tar");
    EXPECT_EQ(ArchiveService::extractionFolderName("/x/noext"), "noext");
}

TEST_F(ArchiveServiceTest, RefusesInputsThatAreNotPlainFilesOrFolders) {
    writeFile(path("in/folder/ok.txt"), "x");
    // The target exists beside the link, so the refusal is about the link itself and not about a
    // missing file.
    ASSERT_EQ(::symlink("ok.txt", path("in/folder/alias").toUtf8().constData()), 0);
    writeFile(path("in/other/ok.txt"), "x");
    // A plain open of a FIFO for reading waits for a writer, so an implementation that opened it
    // that way would hang here instead of failing.
    ASSERT_EQ(::mkfifo(path("in/other/pipe").toUtf8().constData(), 0600), 0);
    ASSERT_EQ(::symlink(path("in/other").toUtf8().constData(), path("in/linked").toUtf8().constData()), 0);
    writeFile(path("in/names/aux.txt"), "x");
    writeFile(path("in/names/b?.txt"), "x");
    writeFile(path("in/names/fine.txt"), "x");
    writeFile(path("in/twin/a/same"), "x");
    writeFile(path("in/twin/b/same"), "x");
    // This pair needs a file system that distinguishes case; on any other the second write would
    // replace the first file and leave nothing to collide.
    writeFile(path("in/case/Readme"), "x");
    writeFile(path("in/case/README"), "x");
    QDir().mkpath(path("dest"));

    EXPECT_EQ(compressFailure({path("in/folder")}), ArchiveFailure(Case::unsafeEntry, "alias"));
    EXPECT_EQ(compressFailure({path("in/other")}), ArchiveFailure(Case::unsafeEntry, "other/pipe"));
    EXPECT_EQ(compressFailure({path("in/linked")}), ArchiveFailure(Case::unsafeEntry, "linked"));
    // All unsuitable names are gathered into one failure, separated by line breaks, so the user
    // can mend them together. `aux` is a device name on Windows and `?` is not allowed there;
    // `fine.txt` must not be listed.
    EXPECT_EQ(compressFailure({path("in/names")}),
              ArchiveFailure(Case::invalidName, "names/aux.txt\nnames/b?.txt"));
    // The inputs come from different folders, but each would be stored at the top level as `same`.
    EXPECT_EQ(compressFailure({path("in/twin/a/same"), path("in/twin/b/same")}),
              ArchiveFailure(Case::duplicatePath, "same"));
    EXPECT_EQ(compressFailure({path("in/case")}), ArchiveFailure(Case::duplicatePath, "case/Readme"));
    EXPECT_EQ(compressFailure({}), ArchiveFailure(Case::io));
    EXPECT_EQ(compressFailure({path("in/names/fine.txt")}, ArchiveFormat::rar),
              ArchiveFailure(Case::invalidName, "Out"));
    // Windows device names are refused for the archive itself too. The call is written out because
    // compressFailure always uses the name `Out`.
    try {
        service.compress({path("in/names/fine.txt")}, ArchiveFormat::zip, QStringLiteral("con"), path("dest"),
                         false, {});
        ADD_FAILURE() << "reserved archive name accepted";
    } catch (const ArchiveFailure& failure) {
        EXPECT_EQ(failure, ArchiveFailure(Case::invalidName, "con"));
    }
    // A name longer than this computer takes is refused as such, not as a Windows name.
    try {
        // 300 ASCII characters are 300 bytes, over the limit of 255 even before the extension is
        // added.
        service.compress({path("in/names/fine.txt")}, ArchiveFormat::zip, QString(300, QLatin1Char('a')),
                         path("dest"), false, {});
        ADD_FAILURE() << "a 300-byte name accepted";
    } catch (const ArchiveFailure& failure) {
        EXPECT_EQ(failure.failureCase(), Case::nameTooLong);
        EXPECT_EQ(failure.message(),
                  QStringLiteral("This name is longer than this computer allows for a file name "
                                 "(255 bytes). Shorten it, then try again."));
    }
    EXPECT_TRUE(namesIn(path("dest")).isEmpty());
}

TEST_F(ArchiveServiceTest, AnInputThatChangesWhileItIsReadFails) {
    writeFile(path("in/work/a.txt"), QByteArray(600000, 'a'));
    writeFile(path("in/work/b.txt"), "b");
    QDir().mkpath(path("dest"));
    // The unary plus turns each captureless lambda into a function pointer; without it the three
    // would have different types and could not form one list. They shorten the file, lengthen it,
    // and change nothing but its modification time.
    const auto mutations = {+[](const QString& file) { writeFile(file, "shorter"); },
                            +[](const QString& file) {
                                QFile f(file);
                                if (f.open(QIODevice::Append)) {
                                    f.write("more");
                                }
                            },
                            +[](const QString& file) {
                                // UTIME_OMIT leaves the access time alone, and the modification
                                // time becomes 42 seconds after the epoch. Size and content stay
                                // the same, so only a comparison of times can notice this change.
                                const timespec times[2] = {{0, UTIME_OMIT}, {42, 0}};
                                ::utimensat(AT_FDCWD, file.toUtf8().constData(), times, 0);
                            }};
    for (const auto mutate : mutations) {
        // Restores the content and size that the previous round altered.
        writeFile(path("in/work/a.txt"), QByteArray(600000, 'a'));
        bool done = false;
        const auto progress = [&](const ArchiveProgress& report) {
            // Waits for a fraction above zero while `a.txt` is the current item, so work on the
            // file has begun before it is altered. Progress runs on the operation's own thread, so
            // the change is complete before compression continues.
            if (!done && report.item == QLatin1String("work/a.txt") && report.fraction.value_or(0) > 0) {
                done = true;
                mutate(path("in/work/a.txt"));
            }
        };
        try {
            service.compress({path("in/work")}, ArchiveFormat::tarGzip, "Work", path("dest"), false,
                             progress);
            // Also reached if no report ever met the condition above, so the test cannot pass
            // without having made the change.
            ADD_FAILURE() << "change not noticed";
        } catch (const ArchiveFailure& failure) {
            EXPECT_EQ(failure, ArchiveFailure(Case::changed, "work/a.txt"));
        }
        EXPECT_TRUE(namesIn(path("dest")).isEmpty());
    }
}

TEST_F(ArchiveServiceTest, CancellationLeavesNothingBehind) {
    writeFile(path("in/big/data.bin"), QByteArray(2 * 1024 * 1024, 'd'));
    QDir().mkpath(path("dest"));
    // The archive for the extraction round is written into `in`, which leaves `dest` empty for
    // both rounds.
    const QString archive =
        service.compress({path("in/big")}, ArchiveFormat::zip, "Big", path("in"), false, {});
    for (const bool compressing : {true, false}) {
        CancellationSource source;
        int reports = 0;
        int afterCancel = 0;
        const auto progress = [&](const ArchiveProgress&) {
            // Checked before the cancel below, so the second report, which triggers the
            // cancellation, is not counted as coming after it.
            if (source.isCancelled()) {
                ++afterCancel;
            }
            if (++reports == 2) {
                source.cancel();
            }
        };
        if (compressing) {
            EXPECT_THROW(service.compress({path("in/big")}, ArchiveFormat::sevenZip, "Big", path("dest"),
                                          false, progress, source.token()),
                         CancellationError);
        } else {
            EXPECT_THROW(extract(archive, path("dest"), ArchiveZIPEncoding::automatic, false, progress,
                                 source.token()),
                         CancellationError);
        }
        // One further report may still get through before the token is looked at again, but the
        // work must not go on reporting.
        EXPECT_LE(afterCancel, 1);
        EXPECT_TRUE(namesIn(path("dest")).isEmpty());
    }
}

TEST_F(ArchiveServiceTest, AJobClearsStagingLeftByAProcessThatIsGone) {
    writeFile(path("in/f.txt"), "x");
    // Starts from this process's own record and changes only the process id, so every other field
    // matches a live owner and the ended process is the sole reason to treat the folder as
    // abandoned.
    StagingOwner gone = StagingOwner::current().value();
    gone.pid = static_cast<pid_t>(testing::endedProcessId());
    writeFile(path("dest/.brimvale-staging-killed/contents/part.bin"), QByteArray(4096, 'p'));
    writeFile(path("dest/.brimvale-staging-killed/owner"), gone.serialized());
    ASSERT_EQ(::chmod(path("dest/.brimvale-staging-killed").toUtf8().constData(), 0700), 0);
    // An ordinary job with no connection to the old folder; clearing up is a side effect of
    // working in the same destination.
    service.compress({path("in/f.txt")}, ArchiveFormat::zip, "A", path("dest"), false, {});
    EXPECT_EQ(namesIn(path("dest")), QStringList{"A.zip"});
}

TEST_F(ArchiveServiceTest, KeepsTheFreeSpaceReserve) {
    writeFile(path("in/f.txt"), "x");
    QDir().mkpath(path("dest"));
    // The reserve is about 4 EiB, more than a volume will have free. Half the maximum leaves room
    // to add sizes to it without overflowing int64_t.
    const ArchiveService greedy(ArchiveLimits{1 << 20, 100, std::numeric_limits<int64_t>::max() / 2});
    try {
        greedy.compress({path("in/f.txt")}, ArchiveFormat::sevenZip, "A", path("dest"), false, {});
        ADD_FAILURE() << "7-Zip started without room";
    } catch (const ArchiveFailure& failure) {
        EXPECT_EQ(failure.failureCase(), Case::diskSpace);
    }
    EXPECT_TRUE(namesIn(path("dest")).isEmpty());
    // ZIP checks nothing before writing; extracting checks the reserve first.
    const QString zip = greedy.compress({path("in/f.txt")}, ArchiveFormat::zip, "A", path("dest"), false, {});
    const ScopedUtf8Locale locale;
    try {
        greedy.extract(zip, path("dest"), ArchiveZIPEncoding::automatic, false, {});
        ADD_FAILURE() << "extracted without room";
    } catch (const ArchiveFailure& failure) {
        EXPECT_EQ(failure.failureCase(), Case::diskSpace);
    }
    // The archive from the ZIP step is all that remains: the refused extraction has made no folder
    // `A` beside it.
    EXPECT_EQ(namesIn(path("dest")), QStringList{"A.zip"});
}

TEST_F(ArchiveServiceTest, ReportsProgressInOrderBelowCompletion) {
    makeSampleTree(path("src/P"));
    QDir().mkpath(path("dest"));
    std::vector<ArchiveProgress> reports;
    const QString archive = service.compress({path("src/P")}, ArchiveFormat::tarGzip, "P", path("dest"),
                                             false, [&](const ArchiveProgress& p) { reports.push_back(p); });
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front().item, "P");
    // The last report names the finished file and has no fraction, as the remaining time of the
    // closing step is not measured.
    EXPECT_EQ(reports.back(), (ArchiveProgress{"P.tar.gz", std::nullopt}));
    double last = 0;
    for (const auto& report : reports) {
        // Reports without a fraction are skipped. The others may repeat a value but not fall, and
        // they stop at 0.98, so a progress bar does not look finished before the call has
        // returned.
        if (report.fraction) {
            EXPECT_GE(*report.fraction, last);
            EXPECT_LE(*report.fraction, 0.98);
            last = *report.fraction;
        }
    }
    // The sink only appends, so the reports of the compression have to go before those of the
    // extraction are collected.
    reports.clear();
    extract(archive, path("dest"), ArchiveZIPEncoding::automatic, false,
            [&](const ArchiveProgress& p) { reports.push_back(p); });
    ASSERT_FALSE(reports.empty());
    // Unlike compression, extraction ends with a report that does carry a fraction, under the same
    // 0.98 ceiling.
    EXPECT_TRUE(reports.back().fraction.has_value());
    EXPECT_LE(*reports.back().fraction, 0.98);
}

}  // namespace
}  // namespace brimvale
