/*
 * Exercises both ends of the hand-over inside one process, over real sockets in a temporary data
 * folder. The running instance lives on the test's thread and answers from its event loop, so a
 * handOver that is expected to reach it runs on another thread while waitUntil lets the loop work.
 * Tests attach a recorder before sending and then check both the sender's result and the argument
 * lists that came out. Some tests go below the class, with raw sockets and hand-built messages, to
 * create dead socket files and malformed input. The last two need no socket and check only how
 * arguments become URLs.
 */
#include "app/instance/single_instance.h"

#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <memory>
#include <thread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace brimvale {
namespace {

using testing::TemporaryHome;
using testing::waitUntil;

// handOver blocks until the running instance answers, and the instance answers from this
// thread's event loop, so the later start runs on a thread of its own.
bool handOverFromAnotherThread(const QStringList& arguments) {
    // The list is captured by value, so the other thread works on its own copy.
    auto result = std::async(std::launch::async, [arguments] { return SingleInstance::handOver(arguments); });
    // An EXPECT is used because ASSERT cannot return from a function that has a result. If the
    // wait runs out, the failure is recorded and get still blocks until handOver returns.
    EXPECT_TRUE(
        waitUntil([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    return result.get();
}

// Every hand-over the instance passes on, in order.
std::shared_ptr<std::vector<QStringList>> record(SingleInstance& instance) {
    // Shared between the caller and the connected lambda, so the list stays valid whichever of
    // them goes first.
    auto received = std::make_shared<std::vector<QStringList>>();
    QObject::connect(&instance, &SingleInstance::argumentsReceived,
                     [received](const QStringList& arguments) { received->push_back(arguments); });
    return received;
}

// The length is a parameter of its own, not taken from the body, so a test can send a header that
// disagrees with what follows. The shifts 24, 16, 8 and 0 write the highest byte first: 10 becomes
// 00 00 00 0a.
QByteArray frame(const QByteArray& magic, quint32 length, const QByteArray& body) {
    QByteArray bytes = magic;
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.append(static_cast<char>((length >> shift) & 0xff));
    }
    return bytes + body;
}

// Each inner block has a home of its own. The name must stay the same within one home and differ
// between the two, because it contains a digest of the data folder's path.
TEST(SingleInstance, NamesOneSocketPerDataFolder) {
    QString first;
    QString second;
    {
        TemporaryHome home;
        first = SingleInstance::socketName();
        EXPECT_EQ(SingleInstance::socketName(), first);
    }
    {
        TemporaryHome home;
        second = SingleInstance::socketName();
    }
    EXPECT_NE(first, second);
    EXPECT_TRUE(QDir::isAbsolutePath(first));
    // sun_path has 108 bytes, one of which is needed for the terminating zero.
    EXPECT_LT(QFile::encodeName(first).size(), 108);
}

TEST(SingleInstance, KeepsItsSocketInAFolderOnlyThisUserCanReach) {
    TemporaryHome home;
    QTemporaryDir shared;
    // QTemporaryDir makes its folder private, so the permissions are widened to 0755 for the
    // runtime folder to be refused.
    ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 0755), 0);
    // A null result means the variable was unset, an empty one that it was set to nothing; the
    // restore below keeps the two apart.
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(shared.path()));
    // The name is taken while the variable points at the shared folder, and the variable is put
    // back before the check, so a failure does not leave it changed for later tests.
    const QString name = SingleInstance::socketName();
    saved.isNull() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", saved);
    EXPECT_FALSE(name.startsWith(shared.path())) << qPrintable(name);

    // From here on the restored environment applies, so this part checks the folder and socket
    // that an ordinary start would use.
    SingleInstance instance;
    ASSERT_TRUE(instance.listen());
    struct stat folder {};
    ASSERT_EQ(::lstat(QFile::encodeName(QFileInfo(SingleInstance::socketName()).path()).constData(), &folder),
              0);
    EXPECT_EQ(folder.st_uid, ::geteuid());
    EXPECT_EQ(folder.st_mode & 077, 0u);
    struct stat socketFile {};
    // lstat describes the entry itself, so a link to a socket would not pass for one.
    ASSERT_EQ(::lstat(QFile::encodeName(SingleInstance::socketName()).constData(), &socketFile), 0);
    EXPECT_TRUE(S_ISSOCK(socketFile.st_mode));
    EXPECT_EQ(socketFile.st_mode & 077, 0u);
}

// Traces each kind of argument through a whole hand-over: the program name is skipped,
// "docs/../report.pdf" is shortened without a docs folder existing, URLs pass unchanged, "--"
// disappears, and "-dash.zip" after it becomes a path. The last name checks that non-ASCII text
// survives the UTF-8 encoding.
TEST(SingleInstance, HandsArgumentsToTheRunningInstanceWithAbsolutePaths) {
    TemporaryHome home;
    SingleInstance running;
    ASSERT_TRUE(running.listen());
    const auto received = record(running);

    const QStringList arguments = {QStringLiteral("/usr/bin/brimvale"),
                                   QStringLiteral("docs/../report.pdf"),
                                   QStringLiteral("/abs/notes.md"),
                                   QStringLiteral("com.brimvale.brimvale.auth:/apple?state=s&ticket=t"),
                                   QStringLiteral("brimvale:open"),
                                   QStringLiteral("--"),
                                   QStringLiteral("-dash.zip"),
                                   QString::fromUtf8("Zürich ✓.csv")};
    ASSERT_TRUE(handOverFromAnotherThread(arguments));

    ASSERT_EQ(received->size(), 1u);
    const QDir here = QDir::current();
    EXPECT_EQ(
        received->at(0),
        (QStringList{here.absoluteFilePath(QStringLiteral("report.pdf")), QStringLiteral("/abs/notes.md"),
                     QStringLiteral("com.brimvale.brimvale.auth:/apple?state=s&ticket=t"),
                     QStringLiteral("brimvale:open"), here.absoluteFilePath(QStringLiteral("-dash.zip")),
                     here.absoluteFilePath(QString::fromUtf8("Zürich ✓.csv"))}));
}

// With just the program name, the message is the 8-byte header with length 0. It must still be
// acknowledged and emitted, as an empty list, because the receiver uses it to bring the window
// forward.
TEST(SingleInstance, ASecondStartWithoutFilesStillReachesTheRunningInstance) {
    TemporaryHome home;
    SingleInstance running;
    ASSERT_TRUE(running.listen());
    const auto received = record(running);

    ASSERT_TRUE(handOverFromAnotherThread({QStringLiteral("brimvale")}));
    ASSERT_EQ(received->size(), 1u);
    EXPECT_TRUE(received->at(0).isEmpty());
}

// This call may run on the test's own thread: no socket can be connected to, so it returns without
// waiting for an answer.
TEST(SingleInstance, FindsNoInstanceWhenNoneRuns) {
    TemporaryHome home;
    EXPECT_FALSE(SingleInstance::handOver({QStringLiteral("brimvale"), QStringLiteral("/tmp/a.pdf")}));
}

// The running instance keeps the socket it opened under the first home, while the later start
// computes its name under the second and so looks elsewhere.
TEST(SingleInstance, InstancesOfOtherDataFoldersAreNotReached) {
    TemporaryHome other;
    SingleInstance running;
    ASSERT_TRUE(running.listen());
    const auto received = record(running);
    {
        TemporaryHome mine;
        EXPECT_FALSE(handOverFromAnotherThread({QStringLiteral("brimvale"), QStringLiteral("/tmp/a.pdf")}));
    }
    EXPECT_EQ(received->size(), 0u);
}

// The second call puts a file before the option, which shows that one option keeps the whole start
// here and that the file is not sent on its own.
TEST(SingleInstance, OptionsKeepTheStartToItself) {
    TemporaryHome home;
    SingleInstance running;
    ASSERT_TRUE(running.listen());
    const auto received = record(running);

    EXPECT_FALSE(handOverFromAnotherThread({QStringLiteral("brimvale"), QStringLiteral("--version")}));
    EXPECT_FALSE(handOverFromAnotherThread({QStringLiteral("brimvale"), QStringLiteral("/tmp/a.pdf"),
                                            QStringLiteral("-platform"), QStringLiteral("xcb")}));
    // Gives a message sent by mistake the chance to arrive before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(received->size(), 0u);
}

// The second listen finds the first by connecting to it and closing again. The first must still
// work afterwards, and that empty connection must not appear as a hand-over, hence the count of 1.
TEST(SingleInstance, ASecondListenerDefersToTheOneThatAnswers) {
    TemporaryHome home;
    SingleInstance first;
    ASSERT_TRUE(first.listen());
    SingleInstance second;
    EXPECT_FALSE(second.listen());
    EXPECT_TRUE(first.isListening());
    const auto received = record(first);
    EXPECT_TRUE(handOverFromAnotherThread({QStringLiteral("brimvale"), QStringLiteral("/tmp/a.pdf")}));
    EXPECT_EQ(received->size(), 1u);
}

// A running instance whose window is busy for seconds (a large document opening, a loaded
// machine) still takes a later start's files: the later start waits for its answer instead of
// giving up after a few seconds and starting a second instance over the same data. Its answer
// does not wait for the files to be opened either.
TEST(SingleInstance, ABusyRunningInstanceStillTakesTheFiles) {
    TemporaryHome home;
    SingleInstance running;
    ASSERT_TRUE(running.listen());
    const auto received = record(running);
    // Filled in by the handler below, so valid() also tells the test that the first hand-over was
    // emitted.
    std::future<bool> second;
    QObject::connect(&running, &SingleInstance::argumentsReceived, [&](const QStringList& arguments) {
        // The handler runs again when the second file arrives; without this test it would start
        // yet another hand-over.
        if (arguments == QStringList{QStringLiteral("/tmp/first.pdf")}) {
            // The next start comes while this one's file is still being opened.
            second = std::async(std::launch::async, [] {
                return SingleInstance::handOver({QStringLiteral("brimvale"), QStringLiteral("/tmp/second.pdf")});
            });
            // Sleeping on the event loop's thread stands in for a busy window. 6.5 seconds is
            // longer than the 5-second kAnswerTimeoutMs and far below the 60 seconds a later start
            // waits. The second start can connect and send meanwhile, but gets its answer only
            // when the loop runs again.
            std::this_thread::sleep_for(std::chrono::milliseconds(6500));
        }
    });

    auto first = std::async(std::launch::async, [] {
        return SingleInstance::handOver({QStringLiteral("brimvale"), QStringLiteral("/tmp/first.pdf")});
    });
    ASSERT_TRUE(waitUntil([&] { return second.valid(); }));
    // A wait of zero asks whether the first start has already finished. It can have, because the
    // answer is flushed before argumentsReceived is emitted and so before the sleep.
    EXPECT_EQ(first.wait_for(std::chrono::seconds(0)), std::future_status::ready)
        << "the first start waited for its file to be opened";
    EXPECT_TRUE(first.get());
    // The loop now accepts the second connection. Its 5-second limit for delivering a message
    // starts at that point, so the time spent sleeping does not count against it.
    ASSERT_TRUE(waitUntil([&] { return second.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_TRUE(second.get()) << "the later start gave up on a busy instance";
    EXPECT_EQ(received->size(), 2u);
}

TEST(SingleInstance, ReplacesASocketFileNobodyAnswersOn) {
    TemporaryHome home;
    {
        // Take the folder the way a running instance would, then leave a dead socket behind.
        SingleInstance earlier;
        // Listening creates the private folder that handOver and bind need. Leaving the block
        // closes this server and frees the name for the raw socket.
        ASSERT_TRUE(earlier.listen());
    }
    const QByteArray path = QFile::encodeName(SingleInstance::socketName());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The copy has no length check of its own; it relies on socketName keeping the path within
    // sun_path.
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    // bind creates the socket file, and closing the descriptor does not remove it. As listen was
    // not called on it, connecting is refused, just as after an instance that ended abruptly.
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(QString::fromLocal8Bit(path)));
    // A dead socket counts as no instance. handOver leaves the file in place; it is listen that
    // removes it.
    EXPECT_FALSE(SingleInstance::handOver({QStringLiteral("brimvale")}));

    SingleInstance running;
    ASSERT_TRUE(running.listen());
    const auto received = record(running);
    EXPECT_TRUE(handOverFromAnotherThread({QStringLiteral("brimvale"), QStringLiteral("/tmp/a.pdf")}));
    EXPECT_EQ(received->size(), 1u);
}

// Each case fails at a different point of readFrom: the first on its opening four bytes, the next
// two on the length in the header, then one in decoding, one on the missing final zero and one on
// surplus bytes, 12 where the header allows 10. None may be answered or emitted.
TEST(SingleInstance, DropsPeersThatSendAnythingButAHandOver) {
    TemporaryHome home;
    SingleInstance running;
    ASSERT_TRUE(running.listen());
    const auto received = record(running);

    struct Case {
        QByteArray bytes;
        const char* why;
    };
    const Case cases[] = {
        {QByteArray("GET / HTTP/1.1\r\n\r\n"), "another protocol"},
        {frame("BVH1", SingleInstance::kMaxMessageBytes + 1, "a"), "a body above the limit"},
        {frame("BVH1", 0xffffffffu, {}), "the largest length"},
        {frame("BVH1", 4, QByteArray("a\xff\xfe", 3) + '\0'), "bytes that are not UTF-8"},
        {frame("BVH1", 3, "abc"), "an argument without its terminator"},
        {frame("BVH1", 2, QByteArray("a\0b\0", 4)), "more bytes than the length says"},
    };
    for (const auto& c : cases) {
        QLocalSocket peer;
        peer.connectToServer(SingleInstance::socketName());
        ASSERT_TRUE(peer.waitForConnected(5000)) << c.why;
        peer.write(c.bytes);
        // The peer does not close the connection itself, so reaching this state shows that the
        // instance dropped it.
        ASSERT_TRUE(waitUntil([&] { return peer.state() == QLocalSocket::UnconnectedState; })) << c.why;
        EXPECT_TRUE(peer.readAll().isEmpty()) << c.why;
    }
    EXPECT_EQ(received->size(), 0u);

    // A peer that stops halfway holds nobody up.
    QLocalSocket stalled;
    stalled.connectToServer(SingleInstance::socketName());
    ASSERT_TRUE(stalled.waitForConnected(5000));
    // The header promises 10 bytes and 3 follow, so 11 of 18 have arrived. readFrom stores them
    // and returns to the event loop, which leaves it free to serve the complete hand-over below.
    stalled.write(frame("BVH1", 10, "abc"));
    ASSERT_TRUE(stalled.waitForBytesWritten(5000));
    EXPECT_TRUE(handOverFromAnotherThread({QStringLiteral("brimvale"), QStringLiteral("/tmp/a.pdf")}));
    ASSERT_EQ(received->size(), 1u);
    EXPECT_EQ(received->at(0), QStringList{QStringLiteral("/tmp/a.pdf")});
}

// The folder is passed in and need not exist, so the results do not depend on where the test runs.
// "--smoke" is skipped while "--odd.pdf" after "--" is a file, "../b.md" climbs to /home/u, "%20"
// in a file URL equals a space in a path, and the # in "my file#1.pdf" stays in the name.
TEST(SingleInstance, TurnsArgumentsIntoURLs) {
    const QString here = QStringLiteral("/home/u/work");
    const QList<QUrl> urls = SingleInstance::urlsFromArguments(
        {QStringLiteral("--smoke"), QStringLiteral("a.pdf"), QStringLiteral("../b.md"),
         QStringLiteral("/x/c.zip"), QStringLiteral("brimvale:open?x=1"),
         QStringLiteral("com.brimvale.brimvale.auth:/google?state=s&error=e"),
         QStringLiteral("file:///x/d%20e.pdf"), QStringLiteral("my file#1.pdf"), QStringLiteral("--"),
         QStringLiteral("--odd.pdf")},
        here);
    EXPECT_EQ(urls, (QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/home/u/work/a.pdf")),
                                 QUrl::fromLocalFile(QStringLiteral("/home/u/b.md")),
                                 QUrl::fromLocalFile(QStringLiteral("/x/c.zip")),
                                 QUrl(QStringLiteral("brimvale:open?x=1")),
                                 QUrl(QStringLiteral("com.brimvale.brimvale.auth:/google?state=s&error=e")),
                                 QUrl::fromLocalFile(QStringLiteral("/x/d e.pdf")),
                                 QUrl::fromLocalFile(QStringLiteral("/home/u/work/my file#1.pdf")),
                                 QUrl::fromLocalFile(QStringLiteral("/home/u/work/--odd.pdf"))}));
}

// Both names have the form of a URL with the scheme "notes". The one that exists in the given
// folder becomes a file and the other stays a URL, so the result depends on the disk at the time
// of the call.
TEST(SingleInstance, AFileWhoseNameLooksLikeAURLIsAFile) {
    QTemporaryDir dir;
    QFile odd(dir.filePath(QStringLiteral("notes:today.md")));
    ASSERT_TRUE(odd.open(QIODevice::WriteOnly));
    odd.close();
    EXPECT_EQ(SingleInstance::urlsFromArguments(
                  {QStringLiteral("notes:today.md"), QStringLiteral("notes:other.md")}, dir.path()),
              (QList<QUrl>{QUrl::fromLocalFile(dir.filePath(QStringLiteral("notes:today.md"))),
                           QUrl(QStringLiteral("notes:other.md"))}));
}

}  // namespace
}  // namespace brimvale
