#include "terminal/workspace/terminal_session.h"

#include "core/run_sync.h"
#include "testing/support/wait_until.h"

#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(TerminalSession, RunsStopsExitsAndRestarts) {
    QTemporaryDir folder;
    TerminalSession session(folder.path(), {});
    EXPECT_EQ(session.status(), TerminalSession::Status::idle);
    session.start({});
    ASSERT_EQ(session.status(), TerminalSession::Status::running) << session.failure().toStdString();

    QPointer<SurfaceContainerView> first = session.surface();
    session.restart();  // nothing while a shell runs
    EXPECT_EQ(session.surface(), first);

    runSync(session.stop());
    EXPECT_EQ(session.status(), TerminalSession::Status::idle);

    session.start({});
    ASSERT_EQ(session.status(), TerminalSession::Status::running);
    session.insertText(QStringLiteral("exit 3\r"));
    ASSERT_TRUE(testing::waitUntil([&] { return session.status() == TerminalSession::Status::exited; },
                                   std::chrono::seconds(30)));
    EXPECT_EQ(session.exitStatus(), 3);

    int surfaces = 0;
    QObject::connect(&session, &TerminalSession::surfaceChanged, [&] { ++surfaces; });
    session.restart();
    EXPECT_EQ(surfaces, 1);
    EXPECT_TRUE(first.isNull());  // the old surface went with its controller
    EXPECT_NE(session.surface(), nullptr);
    EXPECT_EQ(session.status(), TerminalSession::Status::running);
    runSync(session.stop());
}

TEST(TerminalSession, AMissingFolderFailsWithASentence) {
    TerminalSession session(QStringLiteral("/nonexistent/folder"), {});
    session.start({});
    EXPECT_EQ(session.status(), TerminalSession::Status::failed);
    EXPECT_EQ(session.failure(), QStringLiteral("The terminal directory is unavailable."));
}

}  // namespace
}  // namespace brimvale
