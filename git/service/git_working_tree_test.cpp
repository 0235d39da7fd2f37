/*
 * Drives the repository service against real git repositories on disk and checks both the replies
 * and what is left in the files. The fixture clones a repository, registers it with an "add"
 * request and stamps the returned id and the expected branch on later requests. Each test then
 * changes files directly or through git, sends a request through `call` and compares error, issue,
 * data or version. A request object that is sent again first gets a fresh request id. A save
 * depends on an earlier read, because it must carry the version which that read returned.
 */
#include "git/service/git_repository_service.h"

#include "core/path_bytes.h"
#include "core/run_sync.h"
#include "git/testing/git_test_repositories.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace brimvale {
namespace {

using git_testing::GitSandbox;

// Members are destroyed in reverse order of declaration, so the service goes first and the sandbox
// that holds its repositories and registry outlives it.
class GitWorkingTreeTest : public ::testing::Test {
protected:
    // The clone has to exist before "add" is sent, and `id` has to be filled before `request` is
    // of use. If "add" returns no id, `id` stays empty and the tests fail on their first reply.
    GitWorkingTreeTest() {
        GitRepositoryService::Options options;
        options.registryPath = sandbox.root() + QStringLiteral("/data/git-repositories.json");
        options.environment = sandbox.environment();
        service = std::make_unique<GitRepositoryService>(options);
        work = sandbox.cloneWithOrigin(QStringLiteral("work"));
        GitWire add = GitWire::make(QStringLiteral("add"));
        add.path = work;
        id = call(add).repositoryID.value_or(QString());
        // This is the full ref name, the form in which replies report `worktreeHead`.
        head = QStringLiteral("refs/heads/main");
    }

    // Blocks until the service has answered. The request is taken by value, so a test can keep its
    // own copy, change a field and send it again.
    GitWire call(GitWire request) { return runSync(service->request(std::move(request))); }

    // Leaves `path` unset when the argument is null, which is how the repository root is listed
    // and how a missing path is tested.
    GitWire request(const char* op, const QString& path = {}) {
        GitWire wire = GitWire::make(QLatin1String(op));
        wire.repositoryID = id;
        if (!path.isNull()) {
            wire.path = path;
        }
        // Tells the service which branch the client believes is checked out; a test overwrites it
        // or switches the branch to provoke a refusal.
        wire.worktreeHead = head;
        return wire;
    }

    GitWire readFile(const QString& path) { return call(request("readFile", path)); }

    QString file(const QString& path) const { return work + QLatin1Char('/') + path; }

    GitSandbox sandbox;
    std::unique_ptr<GitRepositoryService> service;
    QString work;
    QString id;
    QString head;
};

// Covers both kinds of refusal: paths rejected for their shape, and well-formed paths rejected for
// what lies on disk.
TEST_F(GitWorkingTreeTest, HostilePathsAndObjectsAreRefused) {
    // 49,152 bytes is 48 x 1024, the largest size still returned. "over" has one byte more and
    // must come back without data.
    GitSandbox::writeFile(file(QStringLiteral("exact")), QByteArray(49'152, 'a'));
    GitSandbox::writeFile(file(QStringLiteral("over")), QByteArray(49'153, 'a'));
    GitSandbox::writeFile(file(QStringLiteral("dir/inner")), "x\n");
    GitSandbox::writeFile(sandbox.root() + QStringLiteral("/outside"), "secret\n");
    // QFile::link makes symbolic links, one to a file outside the repository and one to a folder
    // inside it. The system call ::link below makes a second hard name for "exact".
    QFile::link(sandbox.root() + QStringLiteral("/outside"), file(QStringLiteral("link")));
    QFile::link(file(QStringLiteral("dir")), file(QStringLiteral("dirlink")));
    ::link(QFile::encodeName(file(QStringLiteral("exact"))).constData(),
           QFile::encodeName(file(QStringLiteral("hard"))).constData());
    sandbox.git(work, {QStringLiteral("init"), QStringLiteral("--quiet"), file(QStringLiteral("nested"))});
    GitSandbox::writeFile(file(QStringLiteral("nested/x")), "x\n");
    GitSandbox::writeFile(file(QStringLiteral("newline\nname")), "x\n");

    const QString choose = QStringLiteral("Choose a path inside the selected repository.");
    const QString notRegular = QStringLiteral("Only regular files without links can be opened.");
    // Each path is paired with its expected error, where nullopt means the file opens. The path of
    // 4,097 characters exceeds by one a limit of 4,096, and a line break in a name is allowed.
    // "dirlink/inner" shows that a link in the middle of a path is not followed, even when it
    // leads back into the repository.
    const std::vector<std::pair<QString, std::optional<QString>>> cases = {
        {QString(), choose},
        {QStringLiteral("/README"), choose},
        {QStringLiteral("dir//inner"), choose},
        {QStringLiteral("dir/../README"), choose},
        {QStringLiteral("./README"), choose},
        {QStringLiteral(".git/config"), choose},
        {QStringLiteral(".GIT/config"), choose},
        {QStringLiteral("dir/"), choose},
        {QStringLiteral("link"), notRegular},
        {QStringLiteral("hard"), notRegular},
        {QStringLiteral("dir"), notRegular},
        {QStringLiteral("nested/x"), QStringLiteral("Open this nested repository separately.")},
        {QStringLiteral("dirlink/inner"), QStringLiteral("Not a directory")},
        {QStringLiteral("missing"), QStringLiteral("No such file or directory")},
        {QStringLiteral("dir/inner"), std::nullopt},
        {QStringLiteral("newline\nname"), std::nullopt},
        {QString(4097, QLatin1Char('a')), choose},
    };
    for (const auto& [path, error] : cases) {
        const GitWire reply = readFile(path);
        EXPECT_EQ(reply.error, error) << path.toStdString();
    }
    // Size is reported as a file issue, not through the errors checked above.
    EXPECT_EQ(readFile(QStringLiteral("over")).fileIssue, QStringLiteral("large"));
    EXPECT_FALSE(readFile(QStringLiteral("over")).fileData);
    ::unlink(QFile::encodeName(file(QStringLiteral("hard"))).constData());
    // "exact" can be opened only now: while "hard" existed the file had two names and counted as
    // linked.
    EXPECT_EQ(readFile(QStringLiteral("exact")).fileData.value_or(QByteArray()).size(), 49'152);
    // The explicit length 3 keeps the zero byte, at which a plain C string would end. That byte is
    // what makes the content count as binary.
    GitSandbox::writeFile(file(QStringLiteral("binary")), QByteArray("a\0b", 3));
    EXPECT_EQ(readFile(QStringLiteral("binary")).fileIssue, QStringLiteral("format"));
}

// 130 files give pages of 64, 64 and 2 entries, so two full pages and a short last one are
// covered.
TEST_F(GitWorkingTreeTest, ListingsPageBy64AndMarkIgnoredEntries) {
    for (int i = 0; i < 130; ++i) {
        // The number is padded to three digits, f000 to f129, so name order equals numeric order
        // and the cursors below can be predicted.
        GitSandbox::writeFile(file(QStringLiteral("many/f%1").arg(i, 3, 10, QLatin1Char('0'))), "x");
    }
    GitWire list = request("listDirectory", QStringLiteral("many"));
    GitWire page = call(list);
    EXPECT_EQ(page.entries->size(), 64u);
    // The cursor is the name of the last entry on the page: f000 to f063 are 64 names. Sending it
    // back continues with f064.
    EXPECT_EQ(page.cursor, QStringLiteral("f063"));
    list.cursor = page.cursor;
    list.requestID = GitWire::make(QStringLiteral("x")).requestID;
    page = call(list);
    EXPECT_EQ(page.cursor, QStringLiteral("f127"));
    list.cursor = page.cursor;
    list.requestID = GitWire::make(QStringLiteral("x")).requestID;
    page = call(list);
    EXPECT_EQ(page.entries->size(), 2u);
    // A missing cursor marks the last page.
    EXPECT_FALSE(page.cursor);

    GitSandbox::writeFile(file(QStringLiteral(".gitignore")), "*.log\n");
    GitSandbox::writeFile(file(QStringLiteral("a.log")), "x");
    sandbox.git(work, {QStringLiteral("init"), QStringLiteral("--quiet"), file(QStringLiteral("inner"))});
    GitWire root = request("listDirectory");
    const GitWire hidden = call(root);
    std::vector<QString> names;
    for (const GitDirectoryEntry& entry : *hidden.entries) {
        names.push_back(entry.name);
    }
    // Names sort by character code: the dot comes before capitals and capitals before small
    // letters. The ignored a.log is left out, and so is the .git folder.
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral(".gitignore"), QStringLiteral("README"),
                                           QStringLiteral("inner"), QStringLiteral("many")}));
    EXPECT_EQ(hidden.entries->at(2).kind, GitDirectoryEntry::Kind::repository);
    // With ignored entries shown, a.log sorts between README and inner, which makes five entries
    // and puts it at index 2.
    root.showIgnored = true;
    root.requestID = GitWire::make(QStringLiteral("x")).requestID;
    const GitWire shown = call(root);
    ASSERT_EQ(shown.entries->size(), 5u);
    EXPECT_EQ(shown.entries->at(2).name, QStringLiteral("a.log"));
    EXPECT_EQ(shown.entries->at(2).ignored, true);
    EXPECT_FALSE(shown.entries->at(1).ignored);
    // An ignored file can be listed on request, yet reading it is still refused.
    EXPECT_EQ(readFile(QStringLiteral("a.log")).fileIssue, QStringLiteral("ignored"));
}

// The file is given everything a careless rewrite would lose, then saved with changed text.
TEST_F(GitWorkingTreeTest, ASaveKeepsTheFilesBomLineEndingsModeAclAndAttributes) {
    const QString path = QStringLiteral("tool.sh");
    // The first three bytes are the UTF-8 byte order mark, and both lines end in CR LF.
    GitSandbox::writeFile(file(path), "\xEF\xBB\xBFline one\r\nline two\r\n");
    const QByteArray native = QFile::encodeName(file(path));
    ASSERT_EQ(::chmod(native.constData(), 0755), 0);
    ASSERT_EQ(::setxattr(native.constData(), "user.brimvale.test", "kept", 4, 0), 0);
    QProcess setfacl;
    setfacl.start(QStringLiteral("setfacl"),
                  {QStringLiteral("-m"), QStringLiteral("u:nobody:r"), file(path)});
    ASSERT_TRUE(setfacl.waitForFinished());
    ASSERT_EQ(setfacl.exitCode(), 0) << setfacl.readAllStandardError().constData();

    const GitWire read = readFile(path);
    // The streamed message is evaluated only when the assertion fails, so `error` is dereferenced
    // only when it holds a value.
    ASSERT_FALSE(read.error) << read.error->toStdString();
    EXPECT_EQ(read.worktreeHead, head);
    GitWire save = request("saveFile", path);
    // The client sends plain text with neither mark nor CR. The save has to put both back, as the
    // comparison with the bytes on disk shows.
    save.fileData = QByteArray("line one\nline 2\n");
    save.fileVersion = read.fileVersion;
    const GitWire saved = call(save);
    ASSERT_FALSE(saved.error) << saved.error->toStdString();
    EXPECT_NE(saved.fileVersion, read.fileVersion);
    EXPECT_EQ(GitSandbox::readFile(file(path)), "\xEF\xBB\xBFline one\r\nline 2\r\n");
    struct stat status = {};
    ASSERT_EQ(::stat(native.constData(), &status), 0);
    // The mask drops the file type bits. With an ACL the group digit shows the ACL mask, here the
    // union of the group's r-x and nobody's r--, so it still reads 5.
    EXPECT_EQ(status.st_mode & 07777, 0755u);
    // The attribute was stored as four bytes without a terminator; the zeroed buffer supplies one
    // for the comparison.
    char value[16] = {};
    EXPECT_EQ(::getxattr(native.constData(), "user.brimvale.test", value, sizeof value), 4);
    EXPECT_EQ(QByteArray(value), "kept");
    QProcess getfacl;
    getfacl.start(QStringLiteral("getfacl"), {QStringLiteral("--omit-header"), file(path)});
    ASSERT_TRUE(getfacl.waitForFinished());
    EXPECT_TRUE(getfacl.readAllStandardOutput().contains("user:nobody:r--"));
    // No temporary file may stay behind. The Hidden flag is needed because the names start with a
    // dot.
    EXPECT_TRUE(QDir(work).entryList({QStringLiteral(".brimvale-*")}, QDir::Files | QDir::Hidden).isEmpty());

    // Saving the same text writes nothing and keeps the version.
    GitWire same = request("saveFile", path);
    same.fileData = QByteArray("line one\nline 2\n");
    same.fileVersion = saved.fileVersion;
    EXPECT_EQ(call(same).fileVersion, saved.fileVersion);
}

// A save is accepted only if both the file and the branch are still what the client last saw.
TEST_F(GitWorkingTreeTest, ASaveAfterAnOutsideEditOrABranchSwitchConflicts) {
    const QString path = QStringLiteral("README");
    const GitWire read = readFile(path);
    // This edit falls between the read and the save, so the version sent below describes content
    // that is gone.
    GitSandbox::writeFile(file(path), "edited elsewhere\n");
    GitWire save = request("saveFile", path);
    save.fileData = QByteArray("mine\n");
    save.fileVersion = read.fileVersion;
    const GitWire conflict = call(save);
    EXPECT_EQ(conflict.error,
              QStringLiteral("The file or branch changed on disk. Your draft is still available."));
    EXPECT_EQ(conflict.fileIssue, QStringLiteral("conflict"));
    EXPECT_EQ(GitSandbox::readFile(file(path)), "edited elsewhere\n");

    GitWire shortVersion = request("saveFile", path);
    shortVersion.fileData = QByteArray("mine\n");
    // A version of the wrong length gets a different answer from an outdated one: it is treated as
    // if the file had never been opened.
    shortVersion.fileVersion = QString(63, QLatin1Char('a'));
    EXPECT_EQ(call(shortVersion).error, QStringLiteral("Open the file before saving it."));

    // The new branch starts at the same commit and leaves the file alone, so only the head name
    // differs from the refs/heads/main in the request.
    sandbox.git(work, {QStringLiteral("switch"), QStringLiteral("-c"), QStringLiteral("other")});
    EXPECT_EQ(readFile(path).fileIssue, QStringLiteral("conflict")) << "the client still shows main";
    EXPECT_TRUE(QDir(work).entryList({QStringLiteral(".brimvale-*")}, QDir::Files | QDir::Hidden).isEmpty());
}

// Sets up a changed tracked file, an untracked file, an untracked link and an intent-to-add file,
// because each takes a different way back to the committed state.
TEST_F(GitWorkingTreeTest, DiscardRestoresTrackedFilesAndDeletesUntrackedOnes) {
    GitSandbox::writeFile(file(QStringLiteral("README")), "changed\n");
    GitSandbox::writeFile(file(QStringLiteral("new")), "n\n");
    GitSandbox::writeFile(sandbox.root() + QStringLiteral("/target"), "keep\n");
    QFile::link(sandbox.root() + QStringLiteral("/target"), file(QStringLiteral("link")));
    GitSandbox::writeFile(file(QStringLiteral("intent")), "i\n");
    // "add -N" puts the path in the index without its content, so there is no committed version to
    // restore and the file has to be deleted.
    sandbox.git(work, {QStringLiteral("add"), QStringLiteral("-N"), QStringLiteral("intent")});

    // A wrong head is refused before anything is touched, as the unchanged README confirms.
    GitWire stale = request("discardAll");
    stale.worktreeHead = QStringLiteral("refs/heads/elsewhere");
    EXPECT_EQ(call(stale).error, QStringLiteral("The file status changed. Refresh and try again."));
    EXPECT_EQ(GitSandbox::readFile(file(QStringLiteral("README"))), "changed\n");

    GitWire one = request("discard", QStringLiteral("README"));
    ASSERT_FALSE(call(one).error);
    EXPECT_EQ(GitSandbox::readFile(file(QStringLiteral("README"))), "hello\n");
    // Discarding one path leaves the other changes alone.
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("new"))));

    const GitWire all = call(request("discardAll"));
    ASSERT_FALSE(all.error) << all.error->toStdString();
    EXPECT_TRUE(all.snapshot->changes.empty());
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("new"))));
    // isSymLink looks at the link itself, whereas QFile::exists would follow it to the target. The
    // target must survive, since only the link belongs to the repository.
    EXPECT_FALSE(QFileInfo(file(QStringLiteral("link"))).isSymLink());
    EXPECT_EQ(GitSandbox::readFile(sandbox.root() + QStringLiteral("/target")), "keep\n");
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("intent"))));
    EXPECT_FALSE(call(request("discardAll")).error) << "nothing left to discard";

    sandbox.git(work, {QStringLiteral("init"), QStringLiteral("--quiet"), file(QStringLiteral("nested"))});
    GitSandbox::writeFile(file(QStringLiteral("nested/data")), "d\n");
    GitSandbox::writeFile(file(QStringLiteral("README")), "changed again\n");
    // An untracked nested repository blocks the whole request. The check comes before the first
    // change, so README keeps its edit too.
    EXPECT_EQ(call(request("discardAll")).error,
              QStringLiteral("A folder or submodule blocks discarding these changes."));
    EXPECT_EQ(GitSandbox::readFile(file(QStringLiteral("README"))), "changed again\n") << "nothing discarded";
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("nested/data"))));
}

// README ends up with one staged and one unstaged change, so the two sides give different diffs.
TEST_F(GitWorkingTreeTest, FileStatusShowsTheChangeAndTheRequestedSide) {
    GitSandbox::writeFile(file(QStringLiteral("README")), "staged\n");
    sandbox.git(work, {QStringLiteral("add"), QStringLiteral("README")});
    GitSandbox::writeFile(file(QStringLiteral("README")), "staged\nand more\n");
    GitWire status = request("fileStatus", QStringLiteral("README"));
    GitWire reply = call(status);
    EXPECT_EQ(reply.fileChange->index, QStringLiteral("M"));
    EXPECT_FALSE(reply.text) << "no text without staged";
    // The unstaged side compares the file with the index, where "staged" is already present, so
    // only the second line is an addition.
    status.staged = false;
    status.requestID = GitWire::make(QStringLiteral("x")).requestID;
    reply = call(status);
    EXPECT_TRUE(reply.text->contains(QStringLiteral("+and more")));
    EXPECT_EQ(reply.staged, false);
    // The staged side compares the index with the last commit and shows the first line as added.
    status.staged = true;
    status.requestID = GitWire::make(QStringLiteral("x")).requestID;
    reply = call(status);
    EXPECT_TRUE(reply.text->contains(QStringLiteral("+staged")));
    EXPECT_EQ(reply.staged, true);
    // One byte above the preview limit of 24,000. The letters are ASCII, so bytes and characters
    // count the same.
    GitSandbox::writeFile(file(QStringLiteral("untracked")), QByteArray(24'001, 'u'));
    GitWire untracked = request("fileStatus", QStringLiteral("untracked"));
    untracked.staged = true;
    reply = call(untracked);
    EXPECT_EQ(reply.text, QString(24'000, QLatin1Char('u')) + QStringLiteral("\n\u2026Preview truncated"));
    // The staged side was asked for, but an untracked file has none, so the reply says which side
    // it really shows.
    EXPECT_EQ(reply.staged, false);
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

// On Linux a file name is a string of bytes. Listing and opening have to agree on one QString form
// that leads back to those same bytes.
TEST_F(GitWorkingTreeTest, AFileWhoseNameIsNotUtf8IsListedAndOpened) {
    // The byte E9 announces a three-byte UTF-8 sequence, but a dot follows, so the name is not
    // valid UTF-8.
    const QByteArray name = QByteArray("caf\xe9.txt");
    {
        // Built and opened as bytes, so no conversion through QString can alter the name on its
        // way to disk.
        const QByteArray native = QFile::encodeName(work) + '/' + name;
        FILE* handle = ::fopen(native.constData(), "wb");
        ASSERT_TRUE(handle);
        ::fputs("latin\n", handle);
        ::fclose(handle);
    }
    const QString path = pathFromBytes(name);
    const GitWire listing = call(request("listDirectory"));
    ASSERT_TRUE(listing.entries) << listing.error.value_or(QString()).toStdString();
    EXPECT_TRUE(std::any_of(listing.entries->begin(), listing.entries->end(),
                            [&](const GitDirectoryEntry& entry) { return entry.name == path; }));
    const GitWire read = readFile(path);
    ASSERT_FALSE(read.error) << read.error->toStdString();
    EXPECT_EQ(read.fileData.value_or(QByteArray()), QByteArray("latin\n"));
}

}  // namespace
}  // namespace brimvale
