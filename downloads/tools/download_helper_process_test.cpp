/*
 * Exercises the helper process with real shell children, along with the line splitter, the tool
 * search and the identity comparison it is used with. The fixture turns an asynchronous run into a
 * blocking call that collects the lines and the exit status. Scripts that trap signals print
 * "ready" only after the trap is set, and the tests send their stop after that line; an earlier
 * signal would meet the shell's default action and change the result. The machine must provide
 * /bin/sh, ps and sleep as well as the download tools.
 */
#include "downloads/tools/download_helper_process.h"
#include "downloads/tools/download_tools.h"
#include "downloads/tools/helper_line_splitter.h"
#include "downloads/tools/process_identity.h"

#include "core/run_sync.h"
#include "downloads/errors/download_error.h"
#include "testing/support/test_files.h"
#include "testing/support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <unistd.h>
#include <thread>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

struct Line {
    QString text;
    bool fromStandardError;
    bool operator==(const Line&) const = default;
};

TEST(HelperLineSplitter, CutsAtCarriageReturnsAndLineFeedsAndCapsPendingLines) {
    HelperLineSplitter splitter;
    // "\r\n" ends one line, not two, and the empty line between the two feeds after "b" is
    // dropped. The "c" has no line end and comes out of finish().
    QStringList lines = splitter.feed(QByteArray("a\r\nb\n\nc"));
    lines += splitter.finish();
    EXPECT_EQ(lines, (QStringList{"a", "b", "c"}));

    HelperLineSplitter progress;
    // The "3" stays pending until the next chunk completes it to "30%".
    EXPECT_EQ(progress.feed("10%\r20%\r3"), (QStringList{"10%", "20%"}));
    EXPECT_EQ(progress.feed("0%\r"), QStringList{"30%"});

    // 48 chunks of 64 KiB make 3 MiB without a line end, which the splitter has to hand out in
    // pieces instead of holding it all.
    HelperLineSplitter flood;
    const QByteArray chunk(64 * 1024, 'x');
    QStringList pieces;
    for (int i = 0; i < 48; ++i) {  // 3 MiB without a line end
        pieces += flood.feed(chunk);
    }
    pieces += flood.finish();
    qsizetype total = 0;
    // A piece is released only once it has passed the limit, so each one but the last is larger
    // than it; the last is whatever remained. The sum shows that no byte was lost or repeated.
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        total += pieces[i].size();
        if (i + 1 < pieces.size()) {
            EXPECT_GT(pieces[i].size(), HelperLineSplitter::kMaxPendingBytes);
        }
    }
    EXPECT_EQ(total, 3 * 1024 * 1024);
}

TEST(DownloadTools, SearchListAndChildEnvironment) {
    // The PATH holds an entry already among the fixed folders, an empty one, a new one and a
    // relative one. Only /custom/bin adds to the list, ahead of /usr/bin and /bin; /usr/local/bin
    // appears once.
    const QMap<QString, QString> environment{{"PATH", "/usr/local/bin::/custom/bin:relative/bin"},
                                             {"BRIMVALE_HOME", "/secret"},
                                             {"PYTHONIOENCODING", "latin-1"},
                                             {"HOME_THING", "kept"}};
    EXPECT_EQ(DownloadTools::searchDirectories(environment, "/home/ann"),
              (QStringList{"/opt/homebrew/bin", "/usr/local/bin", "/home/ann/.local/bin", "/opt/local/bin",
                           "/home/ann/bin", "/custom/bin", "/usr/bin", "/bin"}));
    const QMap<QString, QString> child = DownloadTools::childEnvironment(environment);
    // BRIMVALE_HOME is withheld from the child, while HOME_THING shows that a name merely
    // resembling it is left alone.
    EXPECT_FALSE(child.contains("BRIMVALE_HOME"));
    EXPECT_EQ(child.value("HOME_THING"), "kept");
    // The encoding is forced over the caller's "latin-1", whereas LC_ALL is only filled in when
    // absent: the last check keeps "C".
    EXPECT_EQ(child.value("PYTHONIOENCODING"), "utf-8");
    EXPECT_EQ(child.value("PYTHONUNBUFFERED"), "1");
    EXPECT_EQ(child.value("LC_ALL"), "C.UTF-8");
    EXPECT_FALSE(child.value("PATH").contains("relative"));
    EXPECT_EQ(DownloadTools::childEnvironment({{"LC_ALL", "C"}}).value("LC_ALL"), "C");
}

// The first two folders each hold a "yt-dlp" that must be passed over, so that the search has to
// go on to the third. A folder usually carries the execute bit, so testing that bit alone would
// accept the first.
TEST(DownloadTools, LocatesExecutableFilesOnly) {
    QTemporaryDir root;
    const QString first = root.filePath("first");
    const QString second = root.filePath("second");
    const QString third = root.filePath("third");
    QDir().mkpath(first + "/yt-dlp");  // a folder
    QDir().mkpath(second);
    testing::writeFile(second + "/yt-dlp", "#!/bin/sh\n");  // not executable
    QDir().mkpath(third);
    // A symbolic link to an executable counts, and the result is the link's own path, not its
    // target.
    ASSERT_TRUE(QFile::link("/bin/true", third + "/yt-dlp"));
    const DownloadTools tools = DownloadTools::locate({first, second, third});
    EXPECT_EQ(tools.ytDLP, third + "/yt-dlp");
    EXPECT_FALSE(tools.aria2c);
    // The real tools, installed from Debian.
    const DownloadTools installed = DownloadTools::standard();
    EXPECT_TRUE(installed.ytDLP && installed.ffmpeg && installed.aria2c);
}

class DownloadHelperProcessTest : public ::testing::Test {
protected:
    // Blocks until the child has ended. `also` is called from inside the line handler, while the
    // child may still be running, so a test can stop the process or look at its pid file at that
    // moment.
    std::vector<Line> run(DownloadHelperProcess& process, int* status = nullptr,
                          std::function<void(const Line&)> also = {}) {
        std::vector<Line> lines;
        const int code = runSync(process.run([&](const QString& text, bool fromError) {
            lines.push_back({text, fromError});
            if (also) {
                also(lines.back());
            }
        }));
        if (status) {
            *status = code;
        }
        return lines;
    }
    // The class cannot be copied; returning the temporary directly builds it in the caller's
    // variable.
    static DownloadHelperProcess shell(const QString& script, std::optional<QString> pidFile = std::nullopt) {
        return DownloadHelperProcess("/bin/sh", {"-c", script}, DownloadTools::childEnvironment(DownloadTools::processEnvironment()),
                                     std::nullopt, std::move(pidFile));
    }
    QTemporaryDir dir_;
};

TEST_F(DownloadHelperProcessTest, DeliversLinesOfBothStreamsAndTheStatus) {
    DownloadHelperProcess process = shell(R"(printf 'a\r\nb\n\nc'; printf 'oops\n' >&2; exit 3)");
    int status = 0;
    const std::vector<Line> lines = run(process, &status);
    EXPECT_EQ(status, 3);
    // The two streams are read separately, so their relative order is not fixed. Standard output
    // is compared in order by itself, and the error line is only searched for.
    std::vector<Line> out;
    for (const Line& line : lines) {
        if (!line.fromStandardError) {
            out.push_back(line);
        }
    }
    EXPECT_EQ(out, (std::vector<Line>{{"a", false}, {"b", false}, {"c", false}}));
    EXPECT_NE(std::find(lines.begin(), lines.end(), Line{"oops", true}), lines.end());
}

TEST_F(DownloadHelperProcessTest, TheChildLeadsItsOwnProcessGroupAndIsRecordedWhileItRuns) {
    const QString pidFile = dir_.filePath("tool.pid");
    // $$ is the shell's own pid, so the printed group equals processId() only if the shell leads
    // its group.
    DownloadHelperProcess process = shell("ps -o pgid= -p $$", pidFile);
    QString recorded;
    // Read from within the handler, because the file is gone by the time run() returns.
    const std::vector<Line> lines = run(process, nullptr, [&](const Line&) { recorded = testing::readFile(pidFile); });
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].text.trimmed().toInt(), process.processId());
    // The space after the pid keeps 42 from matching a record that starts with 421.
    EXPECT_TRUE(recorded.startsWith(QString::number(process.processId()) + u' ')) << recorded.toStdString();
    EXPECT_FALSE(QFile::exists(pidFile));
}

TEST_F(DownloadHelperProcessTest, AStopBeforeTheLaunchLaunchesNothing) {
    const QString pidFile = dir_.filePath("never.pid");
    DownloadHelperProcess process = shell("touch " + dir_.filePath("ran"), pidFile);
    // Returns at once despite the grace of 5 seconds, as there is no child to wait for. The script
    // would create "ran", so its absence proves that nothing was launched.
    process.terminate(SIGTERM, 5);
    EXPECT_THROW(run(process), CancellationError);
    EXPECT_FALSE(QFile::exists(dir_.filePath("ran")));
    EXPECT_FALSE(QFile::exists(pidFile));
}

TEST_F(DownloadHelperProcessTest, AFailedLaunchNamesTheTool) {
    DownloadHelperProcess process("/nonexistent/bin/yt-dlp", {}, {});
    try {
        run(process);
        // Reached only when run() returns without throwing.
        ADD_FAILURE();
    } catch (const DownloadError& e) {
        EXPECT_EQ(e.kind(), DownloadError::Kind::tool);
        EXPECT_TRUE(e.text().startsWith("Could not start yt-dlp: ")) << e.text().toStdString();
    }
}

// An empty trap makes the shell ignore INT and TERM, and the sleep it starts inherits that. Only
// SIGKILL, which cannot be ignored, ends the loop.
const char* kStubborn = R"(trap '' INT TERM; echo ready; while :; do sleep 0.05; done)";

TEST_F(DownloadHelperProcessTest, InterruptEscalatesToKillOnAChildIgnoringSignals) {
    DownloadHelperProcess process = shell(kStubborn);
    int status = 0;
    run(process, &status, [&](const Line& line) {
        if (line.text == "ready") {
            // Returns at once, so the handler does not hold up the event loop. SIGINT goes out
            // now, SIGTERM after 0.2 s and SIGKILL after 0.4 s, and the status shows that the last
            // one was needed.
            process.interrupt(0.2);
        }
    });
    EXPECT_EQ(status, SIGKILL);
    EXPECT_TRUE(process.isStopping());
}

TEST_F(DownloadHelperProcessTest, TerminateWaitsItsGraceThenKills) {
    DownloadHelperProcess process = shell(kStubborn);
    std::thread stopper;
    int status = 0;
    run(process, &status, [&](const Line& line) {
        if (line.text == "ready") {
            // terminate() blocks its caller, so a second thread takes the wait and the run's
            // thread keeps handling events. This is the path on which terminate() leaves the child
            // pointer alone.
            stopper = std::thread([&process] { process.terminate(SIGTERM, 0.3); });
        }
    });
    // Must come before the end of the test: destroying a joinable std::thread ends the program,
    // and the thread still refers to process.
    stopper.join();
    EXPECT_EQ(status, SIGKILL);
}

TEST_F(DownloadHelperProcessTest, TerminateOnTheRunsThreadEndsTheRunBeforeItReturns) {
    const QString pidFile = dir_.filePath("tool.pid");
    // On TERM the script prints a last line and exits with 5, so the stop is over well before its
    // grace, and the status tells this exit from a kill.
    DownloadHelperProcess process = shell("trap 'echo bye; exit 5' TERM; echo ready; while :; do sleep 0.05; done", pidFile);
    std::vector<Line> lines;
    // The shell may also tell on standard error of the sleep the signal ended.
    QCoro::Task<int> running = process.run([&](const QString& text, bool fromError) {
        if (!fromError) {
            lines.push_back({text, fromError});
        }
    });
    // Turns the event loop until the first line arrives; the trap is in place by then.
    ASSERT_TRUE(testing::waitUntil([&] { return !lines.empty(); }));
    process.terminate(SIGTERM, 5);
    // No event loop has turned since the signal: the run is over all the same, its last line
    // handed on and its pid file gone.
    EXPECT_TRUE(running.isReady());
    EXPECT_EQ(lines, (std::vector<Line>{{"ready", false}, {"bye", false}}));
    EXPECT_FALSE(QFile::exists(pidFile));
    // The task is already finished, so this only fetches its result.
    EXPECT_EQ(runSync(std::move(running)), 5);
}

TEST_F(DownloadHelperProcessTest, CancellingTheRunInterruptsTheChild) {
    // Status 7 can come only from the INT trap, so the first signal was enough and no escalation
    // took part.
    DownloadHelperProcess process = shell("trap 'exit 7' INT; echo ready; while :; do sleep 0.05; done");
    CancellationSource cancel;
    int status = runSync(process.run(
        [&](const QString& text, bool) {
            if (text == "ready") {
                cancel.cancel();
            }
        },
        cancel.token()));
    EXPECT_EQ(status, 7);
}

TEST_F(DownloadHelperProcessTest, StalePidFilesStopOnlyTheSameProcess) {
    QProcess sleeper;
    sleeper.start("sleep", {"30"});
    ASSERT_TRUE(sleeper.waitForStarted());
    const pid_t pid = pid_t(sleeper.processId());
    const QString pidFile = dir_.filePath("stale.pid");

    // The live pid with a false start time, a first word that is no number, and an empty file. In
    // each case the file must go and the sleeper must stay.
    const QByteArray others[] = {QByteArray::number(pid) + " 1 2", "not-a-pid 1 2", ""};
    for (const QByteArray& text : others) {
        testing::writeFile(pidFile, text);
        DownloadHelperProcess::stopStaleProcess(pidFile, 1);
        EXPECT_FALSE(QFile::exists(pidFile)) << text.constData();
        EXPECT_EQ(sleeper.state(), QProcess::Running) << text.constData();
    }

    // The right identity, but a command line that does not name the entry's folder.
    testing::writeFile(pidFile, processIdentity(pid).value_or("").toUtf8());
    // The sleeper's arguments are "sleep" and "30"; neither contains the folder, so the matching
    // identity is not enough.
    DownloadHelperProcess::stopStaleProcess(pidFile, 1, dir_.filePath(".Brimvale-entry"));
    EXPECT_FALSE(QFile::exists(pidFile));
    EXPECT_EQ(sleeper.state(), QProcess::Running);

    // This test's own process, named by a forged file, is never signalled either.
    testing::writeFile(pidFile, processIdentity(getpid()).value_or("").toUtf8());
    DownloadHelperProcess::stopStaleProcess(pidFile, 1, dir_.filePath(".Brimvale-entry"));
    EXPECT_FALSE(QFile::exists(pidFile));

    testing::writeFile(pidFile, processIdentity(pid).value_or("").toUtf8());
    // Identity and argument both match now: "30" is the sleeper's second argument, and SIGTERM
    // ends it.
    DownloadHelperProcess::stopStaleProcess(pidFile, 3, QStringLiteral("30"));
    EXPECT_TRUE(sleeper.waitForFinished(5000));
    EXPECT_FALSE(QFile::exists(pidFile));
}

TEST(ProcessIdentity, AStartTimeOneSecondApartIsTheSameProcess) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    // The first and third numbers must be equal, while the second may differ by 1 in either
    // direction but not by 2. Text that lacks a number or holds a word in its place matches
    // nothing, and two empty texts are not the same process either.
    const Case cases[] = {
        {"42 1700000000 250000", "42 1700000000 250000", true},
        // The boot time moved by a second between the two reads.
        {"42 1700000000 250000", "42 1700000001 250000", true},
        {"42 1700000001 250000", "42 1700000000 250000", true},
        {"42 1700000000 250000", "42 1700000002 250000", false},
        {"42 1700000000 250000", "43 1700000000 250000", false},
        {"42 1700000000 250000", "42 1700000000 260000", false},
        {"42 1700000000 250000", "42 x 250000", false},
        {"42 1700000000 250000", "42 1700000000", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sameProcessIdentity(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.same)
            << c.a << " / " << c.b;
    }
}

}  // namespace
}  // namespace brimvale
