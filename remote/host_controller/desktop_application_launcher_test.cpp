/*
 * Follows an application id from lookup to a running process, using a temporary applications
 * folder and a small script as the program. The script records the arguments it was given, so the
 * test sees what really reached the process as well as what commandOf returned. Refused ids and an
 * entry with bad quoting are tried first, before anything has been started.
 */
#include "remote/host_controller/desktop_application_launcher.h"

#include "testing/support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

void write(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(DesktopApplicationLauncherTest, OnlyAnInstalledEntryRunsWithItsOwnArgumentsAndNoShell) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString applications = folder.filePath(QStringLiteral("applications"));
    ASSERT_TRUE(QDir().mkpath(applications));
    // A program that records its arguments; run through a shell, $HOME would be expanded and the
    // second command run.
    const QString recorder = folder.filePath(QStringLiteral("record"));
    // The script writes each argument followed by '|' to a file beside itself, named after its own
    // path with ".out" added.
    write(recorder, "#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\"; done > \"$0.out\"\n");
    ASSERT_TRUE(QFile::setPermissions(recorder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // The action group between the two main groups has its own Exec line, which must be passed
    // over. The four backslashes in this literal are two in the file; unescapeValue makes them
    // one, and split uses that one to let the dollar sign through. The trailing %U is dropped.
    write(applications + QStringLiteral("/org.example.Echo.desktop"),
          "[Desktop Entry]\nName=Echo\n[Desktop Action other]\nExec=false\n[Desktop Entry]\nType=Application\n"
          "Exec=\"" + recorder.toUtf8() + "\" \"a b\" \"\\\\$HOME; touch pwned\" %U\n");
    write(applications + QStringLiteral("/org.example.Broken.desktop"),
          "[Desktop Entry]\nExec=app \"unterminated\n");

    // The first folder does not exist, which shows that the search carries on to the next one.
    const DesktopApplicationLauncher launcher({folder.filePath(QStringLiteral("missing")), applications});
    // The last id is 256 bytes long, one over the limit.
    for (const QString& id : {QString(), QStringLiteral("../applications/org.example.Echo"),
                              QStringLiteral("org.example.Missing"), QString(256, u'a')}) {
        EXPECT_FALSE(launcher.entryFor(id).has_value()) << id.toStdString();
    }
    const std::optional<QString> broken = launcher.entryFor(QStringLiteral("org.example.Broken"));
    ASSERT_TRUE(broken.has_value());
    // entryFor only looks for the file, so the broken entry is found; the failure comes when
    // launch splits its command.
    EXPECT_FALSE(DesktopApplicationLauncher::launch(*broken)) << "bad quoting is a launch error";

    const std::optional<QString> entry = launcher.entryFor(QStringLiteral("org.example.Echo"));
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(DesktopApplicationLauncher::commandOf(*entry),
              (QStringList{recorder, QStringLiteral("a b"), QStringLiteral("$HOME; touch pwned")}));
    ASSERT_TRUE(DesktopApplicationLauncher::launch(*entry));
    const QString recorded = recorder + QStringLiteral(".out");
    // The detached process runs on its own time. Waiting for both separators avoids reading a file
    // that exists but is only half written.
    ASSERT_TRUE(::brimvale::testing::waitUntil([&] {
        QFile file(recorded);
        return file.open(QIODevice::ReadOnly) && file.readAll().count('|') == 2;
    }));
    QFile result(recorded);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_EQ(result.readAll(), QByteArray("a b|$HOME; touch pwned|"));
    // A detached process inherits the working directory, so a shell that ran the touch command
    // would have left the file here.
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("pwned"))));
}

}  // namespace
}  // namespace brimvale
