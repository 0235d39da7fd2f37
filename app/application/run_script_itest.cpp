// scripts/run as a user without a desktop session starts it, from a tree that is already built
// (BRIMVALE_RUN_BUILD_DIR): no display, no session bus, an empty home. It starts the stand-in
// service, an Xvfb, a session bus with a keyring, and the application on them. Stopped with
// SIGTERM, as `kill` or a service manager stops it, it must stop every one of them, as File › Quit
// does, and end with the application's status.
#include "testing/support/wait_until.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <map>
#include <set>

#include <unistd.h>

namespace brimvale {
namespace {

using testing::waitUntil;

const QString kRunScript = QStringLiteral(BRIMVALE_RUN_SCRIPT);
const QString kBuildDir = QStringLiteral(BRIMVALE_BUILD_DIR);

// A process as /proc shows it: its parent, its session, the time it started (which tells it from
// a later process given the same number) and its name.
struct ProcessEntry {
    pid_t parent = 0;
    pid_t session = 0;
    QByteArray started;
    QByteArray name;
};

std::map<pid_t, ProcessEntry> processes() {
    std::map<pid_t, ProcessEntry> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (!number) {
            continue;
        }
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) {
            continue;
        }
        // "pid (name) state ppid pgrp session ... starttime" (field 22); the name may hold spaces.
        const QByteArray line = stat.readAll();
        const qsizetype open = line.indexOf('(');
        const qsizetype close = line.lastIndexOf(')');
        if (open < 0 || close < open) {
            continue;
        }
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (fields.size() < 20) {
            continue;
        }
        found[pid] = {fields[1].toInt(), fields[3].toInt(), fields[19], line.mid(open + 1, close - open - 1)};
    }
    return found;
}

// What `root` has started, at any depth, now.
std::map<pid_t, ProcessEntry> descendants(pid_t root) {
    const std::map<pid_t, ProcessEntry> all = processes();
    std::map<pid_t, ProcessEntry> below;
    std::set<pid_t> parents{root};
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [pid, entry] : all) {
            if (parents.count(entry.parent) != 0 && parents.insert(pid).second) {
                below[pid] = entry;
                grew = true;
            }
        }
    }
    return below;
}

// Those of `started` still running (the same number with the same start time), and any process of
// the session `session`; "name (pid)" each.
QStringList stillRunning(const std::map<pid_t, ProcessEntry>& started, pid_t session) {
    QStringList running;
    for (const auto& [pid, entry] : processes()) {
        const auto seen = started.find(pid);
        if ((seen != started.end() && seen->second.started == entry.started) || entry.session == session) {
            running << QStringLiteral("%1 (%2)").arg(QString::fromUtf8(entry.name)).arg(pid);
        }
    }
    return running;
}

// With the private runtime folder a login gives, and without one (a user reached over su or a
// container's shell), where Qt and the sound library make their folders in the temporary one;
// SIGTERM to scripts/run alone (`kill`), or to its whole process group as Ctrl+C in a terminal or
// a service manager stopping the group sends it.
struct Session {
    bool runtimeFolder;
    bool wholeGroup;
    const char* name;
};

class RunScript : public ::testing::TestWithParam<Session> {};

TEST_P(RunScript, StoppedWithSigtermItStopsTheApplicationAndEverythingItStartedForIt) {
    ASSERT_TRUE(QFile::exists(kBuildDir + QStringLiteral("/bin/brimvale")));
    ASSERT_TRUE(QFile::exists(kBuildDir + QStringLiteral("/bin/brimvale-standin")));
    QTemporaryDir home;
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("runtime")));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The user's temporary folder, with a file of theirs in it: what the run makes there goes
    // with it, and only that.
    QTemporaryDir temporary;
    const QString kept = temporary.filePath(QStringLiteral("kept-by-the-user.txt"));
    QFile keptFile(kept);
    ASSERT_TRUE(keptFile.open(QIODevice::WriteOnly));
    keptFile.write("mine\n");
    keptFile.close();
    // A user without a desktop session: no display, no session bus, nothing set for Brimvale.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("TMPDIR"), temporary.path());
    if (GetParam().runtimeFolder) {
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    }
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("BRIMVALE_RUN_BUILD_DIR"), kBuildDir);
    // The web engine refuses to start as root with its sandbox (the tests run as root).
    environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    // A sanitizer build's programs are judged as the test run judges them.
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        if (qEnvironmentVariableIsSet(name)) {
            environment.insert(QString::fromLatin1(name), qEnvironmentVariable(name));
        }
    }

    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    // A session of its own, so what it starts is found by its session too.
    run.setChildProcessModifier([] { ::setsid(); });
    run.start(kRunScript, {});
    ASSERT_TRUE(run.waitForStarted());
    const pid_t runPid = static_cast<pid_t>(run.processId());

    // Everything it starts, gathered while it runs; the application is up once its window shows
    // on the display started for it.
    std::map<pid_t, ProcessEntry> started;
    pid_t app = 0;
    const bool shown = waitUntil(
        [&] {
            // A process seen again under another name has exec'd its program since (a shell's
            // fork became the keyring daemon): the later name is the one it runs.
            for (const auto& [pid, entry] : descendants(runPid)) {
                started.insert_or_assign(pid, entry);
                if (entry.name == "brimvale") {
                    app = pid;
                }
            }
            if (app == 0 || run.state() != QProcess::Running) {
                return false;
            }
            QFile variables(QStringLiteral("/proc/%1/environ").arg(app));
            if (!variables.open(QIODevice::ReadOnly)) {
                return false;
            }
            QByteArray display;
            for (const QByteArray& variable : variables.readAll().split('\0')) {
                if (variable.startsWith("DISPLAY=")) {
                    display = variable.mid(8);
                }
            }
            QProcess search;
            QProcessEnvironment onDisplay = QProcessEnvironment::systemEnvironment();
            onDisplay.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
            search.setProcessEnvironment(onDisplay);
            search.start(QStringLiteral("xdotool"),
                         {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                          QString::number(app)});
            return !display.isEmpty() && search.waitForFinished(10000) && search.exitCode() == 0;
        },
        std::chrono::seconds(120));
    ASSERT_TRUE(shown) << "no window of the application showed; scripts/run printed:\n"
                       << run.readAll().toStdString();
    for (const auto& [pid, entry] : descendants(runPid)) {
        started.insert_or_assign(pid, entry);
    }
    QStringList names;
    for (const auto& [pid, entry] : started) {
        names << QString::fromUtf8(entry.name);
    }
    // What this run is about: the display, the bus and the keyring were started for the application.
    for (const char* needed : {"Xvfb", "dbus-daemon", "gnome-keyring-d", "brimvale-standi", "brimvale"}) {
        EXPECT_TRUE(names.contains(QString::fromLatin1(needed)))
            << needed << " was not started; started: " << names.join(u", ").toStdString();
    }

    ASSERT_EQ(::kill(GetParam().wholeGroup ? -runPid : runPid, SIGTERM), 0);
    ASSERT_TRUE(run.waitForFinished(60000)) << "scripts/run still runs a minute after SIGTERM";
    const QString printed = QString::fromUtf8(run.readAll());
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0) << printed.toStdString();
    // The display outlives the application's quit: it is stopped once the application has ended.
    for (const char* broken : {"X11 connection broke", "X connection to"}) {
        EXPECT_FALSE(printed.contains(QLatin1String(broken))) << printed.toStdString();
    }
    QStringList left;
    EXPECT_TRUE(waitUntil(
        [&] {
            left = stillRunning(started, runPid);
            return left.isEmpty();
        },
        std::chrono::seconds(20)))
        << "still running after scripts/run ended: " << left.join(u", ").toStdString()
        << "\nscripts/run printed:\n"
        << printed.toStdString();
    // What a failed run left behind goes with the test.
    for (const auto& [pid, entry] : processes()) {
        const auto seen = started.find(pid);
        if ((seen != started.end() && seen->second.started == entry.started) || entry.session == runPid) {
            ::kill(pid, SIGKILL);
        }
    }
    QStringList leftInTemporary;
    QDirIterator below(temporary.path(),
                       QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (below.hasNext()) {
        leftInTemporary << QDir(temporary.path()).relativeFilePath(below.next());
    }
    EXPECT_EQ(leftInTemporary.join(u", ").toStdString(), "kept-by-the-user.txt")
        << "left in the temporary folder after scripts/run ended";
}

INSTANTIATE_TEST_SUITE_P(Sessions, RunScript,
                         ::testing::Values(Session{true, false, "WithARuntimeFolder"},
                                           Session{false, false, "WithoutARuntimeFolder"},
                                           Session{true, true, "StoppedAsAGroup"}),
                         [](const ::testing::TestParamInfo<Session>& row) { return row.param.name; });

}  // namespace
}  // namespace brimvale
