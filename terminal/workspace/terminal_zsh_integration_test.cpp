/*
 * Runs a real zsh in a terminal session and checks what the shell integration reports back:
 * recorded commands, suggestions and pasted text. Each test calls `start()` itself, after any
 * startup files it needs are written, and then types through the session's controller. Results
 * arrive asynchronously from the shell, so tests wait for a history entry or for text on the
 * screen before they check anything else.
 */
#include "terminal/workspace/terminal_session.h"

#include "core/run_sync.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Every permission bit for group and others. Masking a file's permissions with it must leave
// nothing when only the owner has access.
const QFile::Permissions kOthers = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                   QFile::WriteOther | QFile::ExeOther;

// A real zsh with the integration, its home an empty folder with an empty .zshrc so that zsh
// neither reads the machine's files nor offers its new-user menu.
class ZshIntegrationTest : public ::testing::Test {
protected:
    // The shell inherits `HOME` from this process, so it is changed before any session starts. The
    // old value is kept for the destructor to put back.
    ZshIntegrationTest() : previousHome_(qgetenv("HOME")) {
        QFile rc(dir_.filePath(QStringLiteral(".zshrc")));
        rc.open(QIODevice::WriteOnly);
        rc.write("PS1='zsh%# '\n");
        rc.close();
        qputenv("HOME", QFile::encodeName(dir_.path()));
        history_.useStorage(historyFile());
    }
    // The session is stopped while `HOME`, the folder and the history store are still in place.
    // `session_` is null when a test ended before creating one.
    ~ZshIntegrationTest() override {
        if (session_) {
            runSync(session_->stop());
        }
        qputenv("HOME", previousHome_);
    }

    QString historyFile() const { return dir_.filePath(QStringLiteral("Terminal/History/key.json")); }
    QString integration() const { return dir_.filePath(QStringLiteral("Terminal/ShellIntegration")); }
    // The carriage return is what the Enter key sends, so the line is run and not just typed.
    void type(const QString& line) { session_->controller()->insertText(line + u'\r'); }
    // Null means that the command was not recorded. The text must match exactly, including spaces
    // and line breaks. Tests look an entry up again after further commands instead of keeping the
    // pointer.
    const TerminalHistoryEntry* entry(const QString& command) const {
        for (const auto& e : history_.list().entries) {
            if (e.command == command) {
                return &e;
            }
        }
        return nullptr;
    }
    bool waitForEntry(const QString& command) {
        return testing::waitUntil([&] { return entry(command) != nullptr; }, std::chrono::seconds(30));
    }
    void start() {
        session_ = std::make_unique<TerminalSession>(
            dir_.path(), TerminalSession::Options{QStringLiteral("/usr/bin/zsh"), integration(), &history_});
        session_->start({});
        ASSERT_EQ(session_->status(), TerminalSession::Status::running);
        // A running process is not enough: zsh still has to read its startup files and report
        // through the integration. A command typed before that could be missing from the history.
        ASSERT_TRUE(testing::waitUntil(
            [&] { return session_->shellIntegration() == TerminalSession::ShellIntegration::active; },
            std::chrono::seconds(30)));
    }

    testing::TemporaryHome temporaryHome_;
    QTemporaryDir dir_;
    QByteArray previousHome_;
    TerminalCommandHistoryStore history_;
    // Declared after `history_`, whose address the session holds, so that it is destroyed first.
    std::unique_ptr<TerminalSession> session_;
};

TEST_F(ZshIntegrationTest, CommandsAreRecordedWithTheirCountsAndNothingPrivate) {
    start();
    // The nonce file is gone once the shell has reported.
    EXPECT_TRUE(QDir(integration() + QStringLiteral("/Nonces")).isEmpty(QDir::Files | QDir::Hidden));
    EXPECT_EQ(QFileInfo(integration() + QStringLiteral("/Nonces")).permissions() & kOthers, QFile::Permissions());

    // The same command twice must give one entry with a count of 2, not two entries.
    type(QStringLiteral("echo one"));
    type(QStringLiteral("echo one"));
    type(QStringLiteral(" echo secret"));
    // This assignment is recorded, as it does not itself match the pattern `ign*`. The next
    // command, `ignx=1`, does match and must be left out.
    type(QStringLiteral("HISTORY_IGNORE='ign*'"));
    type(QStringLiteral("ignx=1"));
    type(QStringLiteral("nosuchcommand-brimvale"));
    // Command output that contains an escape sequence of its own; its text `evil` must not turn
    // into a history entry.
    type(QStringLiteral("printf '\\e]6973;forged;C;evil\\a'"));
    // Marks the end of the series. The shell runs the lines in order, so once `true` is recorded
    // the earlier commands have been dealt with, and a missing entry means it was left out, not
    // that it is late.
    type(QStringLiteral("true"));
    ASSERT_TRUE(waitForEntry(QStringLiteral("true")));

    ASSERT_NE(entry(QStringLiteral("echo one")), nullptr);
    EXPECT_EQ(entry(QStringLiteral("echo one"))->count, 2);
    EXPECT_NE(entry(QStringLiteral("HISTORY_IGNORE='ign*'")), nullptr);
    // The indented command is looked for with and without its leading space, so an entry that was
    // merely trimmed would be noticed too.
    for (const char* absent : {"echo secret", " echo secret", "ignx=1", "nosuchcommand-brimvale", "evil"}) {
        EXPECT_EQ(entry(QString::fromUtf8(absent)), nullptr) << absent;
    }

    // Writes the pending save now; otherwise the file read below could lack the latest commands.
    history_.flushPendingSave();
    EXPECT_EQ(QFileInfo(historyFile()).permissions() & kOthers, QFile::Permissions());
    QProcess jq;
    // With `-e`, jq exits with 0 only if the last result is neither false nor null. A missing
    // `echo one` entry gives a null count, which is not 2, and so fails as well.
    jq.start(QStringLiteral("jq"), {QStringLiteral("-e"),
                                    QStringLiteral(".version == 1 and .isRecording and "
                                                   "(.history.entries | map(select(.command == \"echo one\"))[0].count == 2) "
                                                   "and (.history.entries[0].lastUsed | test(\"^[0-9-]+T[0-9:]+Z$\"))"),
                                    historyFile()});
    ASSERT_TRUE(jq.waitForFinished(30000));
    EXPECT_EQ(jq.exitCode(), 0) << jq.readAllStandardError().toStdString();
}

TEST_F(ZshIntegrationTest, TheUsersOwnZdotdirFilesStillRun) {
    // Written before `start()` because zsh reads `.zshenv` once, at startup.
    QFile env(dir_.filePath(QStringLiteral(".zshenv")));
    env.open(QIODevice::WriteOnly);
    env.write("export BRIMVALE_TEST_MARK=from-user-zshenv\n");
    env.close();
    start();
    // `${ZDOTDIR-unset}` prints `unset` if the variable does not exist, and `:+hidden` prints
    // `hidden` if the nonce is set and not empty, without showing its value. The typed line is on
    // the screen too, but it holds the unexpanded forms, so only the output can match the text
    // awaited below.
    type(QStringLiteral("echo mark=$BRIMVALE_TEST_MARK zdotdir=${ZDOTDIR-unset} nonce=${_brimvale_nonce:+hidden}"));
    ASSERT_TRUE(testing::waitUntil(
        [&] { return session_->controller()->visibleText()->contains(QStringLiteral("mark=from-user-zshenv zdotdir=unset nonce=hidden")); },
        std::chrono::seconds(30)))
        << session_->controller()->visibleText()->toStdString();
}

TEST_F(ZshIntegrationTest, SuggestionsFollowTheLineAndTheChosenOneIsTypedIntoZsh) {
    start();
    // The output, `suggested-42`, differs from the typed text, so finding it on the screen shows
    // that the command ran and was not just echoed.
    type(QStringLiteral("echo suggested-$((40+2))"));
    ASSERT_TRUE(waitForEntry(QStringLiteral("echo suggested-$((40+2))")));
    TerminalSuggestionController* suggestions = session_->suggestions();
    suggestions->setFocused(true);

    // No carriage return here: the line must stay unfinished for suggestions to be offered.
    session_->controller()->insertText(QStringLiteral("echo sugg"));
    ASSERT_TRUE(testing::waitUntil([&] { return suggestions->isShowingSuggestions(); }, std::chrono::seconds(30)));
    EXPECT_EQ(suggestions->line(), QStringLiteral("echo sugg"));
    EXPECT_EQ(suggestions->items().front().text, QStringLiteral("echo suggested-$((40+2))"));
    const QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    const QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Down chooses the suggestion and Return accepts it; true means that the list used the key.
    // Accepting only completes the line, so the carriage return below is still needed to run it.
    // The count reaches 2 only if the whole recorded command was typed in.
    EXPECT_TRUE(suggestions->handleKeyDown(down));
    EXPECT_TRUE(suggestions->handleKeyDown(enter));
    session_->controller()->insertText(QStringLiteral("\r"));
    ASSERT_TRUE(testing::waitUntil([&] { return entry(QStringLiteral("echo suggested-$((40+2))"))->count == 2; },
                                   std::chrono::seconds(30)));
    EXPECT_TRUE(session_->controller()->visibleText()->contains(QStringLiteral("\nsuggested-42\n")));
    EXPECT_FALSE(suggestions->isShowingSuggestions()) << "a new prompt starts without a list";

    // What the popup's insertion sends: deletions, then the text, in one write.
    session_->controller()->insertText(QStringLiteral("echo abcdef"));
    // The line has to have reached zsh first, as the deletions sent next work on what is already
    // there.
    ASSERT_TRUE(testing::waitUntil([&] { return session_->controller()->visibleText()->contains(QStringLiteral("echo abcdef")); },
                                   std::chrono::seconds(30)));
    // Deleting 3 characters turns `echo abcdef` into `echo abc`; the inserted text makes it `echo
    // abcxyz`, and the carriage return at its end runs it.
    suggestions->apply(3, QStringLiteral("xyz\r"));
    ASSERT_TRUE(testing::waitUntil([&] { return entry(QStringLiteral("echo abcxyz")) != nullptr; },
                                   std::chrono::seconds(30)));
}

TEST_F(ZshIntegrationTest, ABracketedPasteAtThePromptNeedsNoQuestion) {
    start();
    // Waits until zsh is editing a line, since the paste is expected to go through unasked at the
    // prompt.
    ASSERT_TRUE(testing::waitUntil([&] { return session_->suggestions()->isEditing(); }, std::chrono::seconds(30)));
    // Goes through the session and not its controller, because the session is what may hold text
    // back and ask for confirmation.
    session_->insertText(QStringLiteral("echo pasted-one\necho pasted-two"));
    EXPECT_EQ(session_->insertConfirmation(), nullptr);
    ASSERT_TRUE(testing::waitUntil(
        [&] { return session_->controller()->visibleText()->contains(QStringLiteral("echo pasted-two")); },
        std::chrono::seconds(30)));
    // Checked only after the second line is visible, when a line break that ran the first line
    // would already have been passed to zsh.
    EXPECT_EQ(history_.list().entries.size(), 0u) << "a pasted line break does not run the first line";
    session_->controller()->insertText(QStringLiteral("\r"));
    // One carriage return runs both lines, and they are recorded as a single entry with the line
    // break inside.
    ASSERT_TRUE(waitForEntry(QStringLiteral("echo pasted-one\necho pasted-two")))
        << session_->controller()->visibleText()->toStdString();
}

}  // namespace
}  // namespace brimvale
