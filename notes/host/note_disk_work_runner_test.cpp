/*
 * Checks where the runner's work runs and when a lease or a folder identity stops it. Tasks start
 * at the call, so two changes can be queued before either is awaited; runnerCode turns the outcome
 * into a code to compare.
 */
#include "notes/host/note_disk_work_runner.h"

#include "core/run_sync.h"
#include "notes/vault/note_disk_error.h"
#include "notes/vault/note_vault_test_support.h"
#include "testing/support/wait_until.h"

#include <QThread>

#include <atomic>
#include <future>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::NoteVaultFolder;

// Only a NoteDiskError is turned into its code; another exception passes through and fails the
// test.
QString runnerCode(const std::function<void()>& step) {
    try {
        step();
    } catch (const NoteDiskError& error) {
        return error.code();
    }
    return QStringLiteral("no error");
}

TEST(NoteDiskWorkRunner, RunsOffTheMainThreadAndResumesOnIt) {
    NoteVaultFolder folder;
    folder.write(QStringLiteral("a.md"), "a");
    NoteDiskWorkRunner runner;
    QThread* ranOn = nullptr;
    const auto text = runSync(runner.work<QString>(folder.root(), std::nullopt, true, [&](const LocalNoteVault& vault) {
        ranOn = QThread::currentThread();
        return vault.readNote(QStringLiteral("a.md"), std::nullopt).text;
    }));
    EXPECT_EQ(text, QStringLiteral("a"));
    EXPECT_NE(ranOn, QThread::currentThread());
}

TEST(NoteDiskWorkRunner, AnotherFoldersIdentityStopsTheRunBeforeItTouchesAFile) {
    NoteVaultFolder folder;
    NoteDiskWorkRunner runner;
    bool ran = false;
    EXPECT_EQ(runnerCode([&] {
                  // The made-up identity cannot match the folder, so making or checking the vault
                  // fails before the operation is called.
                  runSync(runner.work<bool>(folder.root(), QStringLiteral("1.2.3.4"), false,
                                            [&](const LocalNoteVault&) { return ran = true; }));
              }),
              QStringLiteral("changedRoot"));
    EXPECT_FALSE(ran);
}

TEST(NoteDiskWorkRunner, SaveWaitingBehindAnotherWhenTheFolderIsSwitchedWritesNothing) {
    NoteVaultFolder folder;
    NoteDiskWorkRunner runner;
    // The promise keeps the first change busy on the serial queue, so the second is surely still
    // waiting when the lease is renewed.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> firstStarted = false;
    auto first = runner.work<bool>(folder.root(), std::nullopt, false, [&](const LocalNoteVault&) {
        firstStarted = true;
        released.wait();
        return true;
    });
    auto second = runner.work<bool>(folder.root(), std::nullopt, false, [&](const LocalNoteVault& vault) {
        vault.createItem(QStringLiteral("late.md"), QStringLiteral("page"));
        return true;
    });
    ASSERT_TRUE(testing::waitUntil([&] { return firstStarted.load(); }));
    runner.renewLease();
    release.set_value();
    // The first operation did finish, but the check after it finds the lease ended; the second
    // fails at the check before it, so late.md is never created.
    EXPECT_EQ(runnerCode([&] { runSync(std::move(first)); }), QStringLiteral("signin"));
    EXPECT_EQ(runnerCode([&] { runSync(std::move(second)); }), QStringLiteral("signin"));
    EXPECT_TRUE(folder.names().isEmpty());
}

}  // namespace
}  // namespace brimvale
