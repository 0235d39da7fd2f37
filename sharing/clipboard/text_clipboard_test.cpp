/*
 * Checks the clipboard exchange between two devices without a display or a link, on fake
 * pasteboards. A call on one side runs the whole exchange before it returns, since deliver()
 * passes each message directly to the other side's receive(), and replies come back the same way.
 * Tests can therefore compare pasteboards, status lines, prompts and the two logs of message names
 * right after the call. Time for the request window is now_, which stands still unless a test
 * moves it.
 */
#include "sharing/clipboard/text_clipboard.h"

#include "platform/pasteboard/fake_pasteboard.h"
#include "testing/support/captured_log.h"
#include "testing/support/wait_until.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Clock = TextClipboard::Clock;

// Two devices' one-shot text clipboards joined back to back; every message goes through the
// envelope's encoding, as on a link. Each side has its own clipboard and one shared clock.
class TextClipboardPair : public ::testing::Test {
protected:
    TextClipboardPair()
        : here_(TextClipboard::hooksFor(herePasteboard_), [this] { return now_; }),
          there_(TextClipboard::hooksFor(therePasteboard_), [this] { return now_; }) {
        // A method of its own, because a test also starts this side a second time with content
        // already on its clipboard.
        startHere();
        there_.start([this](const TolmMessage& m) { deliver(m, here_, sentByThere_); },
                     QStringLiteral("Laptop"));
    }

    void startHere() {
        here_.start([this](const TolmMessage& m) { deliver(m, there_, sentByHere_); },
                    QStringLiteral("Studio"));
    }

    // Notes the message's op in the sender's log before receive() runs, so the log keeps sending
    // order even when receive() answers at once. Passing on the decoded copy means that a field
    // lost in encoding would show up as a failed test.
    static void deliver(const TolmMessage& message, TextClipboard& to, QStringList& log) {
        const TolmMessage received = TolmMessage::decoded(message.encoded());
        log.push_back(received.clipboard->op);
        to.receive(*received.clipboard);
    }

    static void copy(FakePasteboard& pasteboard, const QString& text) {
        pasteboard.put({PasteboardContent::Kind::text, text, {}});
    }

    // Declared ahead of the clipboards, whose clock lambdas read it.
    Clock::time_point now_ = Clock::time_point{} + std::chrono::hours(5);
    FakePasteboard herePasteboard_;
    FakePasteboard therePasteboard_;
    TextClipboard here_;
    TextClipboard there_;
    QStringList sentByHere_;
    QStringList sentByThere_;
};

TEST_F(TextClipboardPair, ARequestedTextIsCopiedAtOnce) {
    copy(therePasteboard_, QStringLiteral("from there ✓"));
    here_.requestRemoteText();
    // One "read" brings back a whole transfer of three messages. Because the text was asked for,
    // it is written without a prompt.
    EXPECT_EQ(sentByHere_, QStringList{QStringLiteral("read")});
    EXPECT_EQ(sentByThere_.join(','), QStringLiteral("begin,chunk,commit"));
    EXPECT_EQ(herePasteboard_.readContent().text, QStringLiteral("from there ✓"));
    EXPECT_EQ(here_.status(), QStringLiteral("Copied to this device’s clipboard."));
    EXPECT_EQ(there_.status(), QStringLiteral("Text sent to the other device’s clipboard."));
}

// "Sent" and "copied" say what just happened: a few seconds later both sides read their idle line
// again.
TEST_F(TextClipboardPair, SentAndCopiedGoAfterAFewSeconds) {
    const QString idle = QStringLiteral("Shares text only, without images or files.");
    copy(therePasteboard_, QStringLiteral("from there"));
    here_.requestRemoteText();
    ASSERT_EQ(here_.status(), QStringLiteral("Copied to this device’s clipboard."));
    ASSERT_EQ(there_.status(), QStringLiteral("Text sent to the other device’s clipboard."));
    // This wait runs in real time, as now_ isn't moved here. Three lifetimes leave room for a slow
    // machine.
    EXPECT_TRUE(testing::waitUntil([&] { return here_.status() == idle && there_.status() == idle; },
                                   TextClipboard::kConfirmationLifetime * 3))
        << here_.status().toStdString() << " | " << there_.status().toStdString();
}

// With every category on at debug level, the copied text shows on the other clipboard and nowhere
// in the log, whichever way it went.
TEST_F(TextClipboardPair, CopiedTextNeverReachesTheLogs) {
    // The middle part is plain ASCII, so a search for it works even if a log line were to escape
    // the check mark.
    const QString secret = QStringLiteral("clipboard secret 7Q2-ZX9 \u2713");
    const testing::CapturedLog log;
    copy(therePasteboard_, secret);
    here_.requestRemoteText();
    ASSERT_EQ(herePasteboard_.readContent().text, secret);
    // The second text contains the first, so the searches below cover both the requested and the
    // pushed transfer.
    copy(herePasteboard_, secret + QStringLiteral(" pushed"));
    here_.sendLocalText();
    there_.acceptPrompt();
    ASSERT_EQ(therePasteboard_.readContent().text, secret + QStringLiteral(" pushed"));
    // Without this check the empty results below would prove nothing: a log that catches no debug
    // lines has no matches either.
    EXPECT_TRUE(log.catchesDebugLines());
    EXPECT_EQ(log.linesWith(QStringLiteral("7Q2-ZX9")), QStringList());
    // Looks for the encoded form too. Sixteen Base64 characters stand for exactly the first 12
    // bytes, "clipboard se", so the prefix is the same for both texts, whatever follows it.
    EXPECT_EQ(log.linesWith(QString::fromLatin1(secret.toUtf8().toBase64().left(16))), QStringList());
}

TEST_F(TextClipboardPair, UnaskedTextWaitsForTheUser) {
    copy(herePasteboard_, QStringLiteral("pushed"));
    copy(therePasteboard_, QStringLiteral("mine"));
    here_.sendLocalText();
    // The pushed text has arrived by now, but until the prompt is accepted the user's own content
    // stays.
    EXPECT_EQ(therePasteboard_.readContent().text, QStringLiteral("mine"));
    EXPECT_EQ(there_.prompt(), QStringLiteral("Text from Laptop – Copy?"));
    there_.acceptPrompt();
    EXPECT_EQ(therePasteboard_.readContent().text, QStringLiteral("pushed"));
    EXPECT_TRUE(there_.prompt().isEmpty());

    copy(herePasteboard_, QStringLiteral("again"));
    here_.sendLocalText();
    there_.declinePrompt();
    // "pushed" is still there from the accepted prompt: declining "again" leaves the clipboard as
    // it was.
    EXPECT_EQ(therePasteboard_.readContent().text, QStringLiteral("pushed"));

    // Text that comes more than 30 seconds after an unanswered read is no longer its answer.
    there_.setPrivacyPaused(true);
    here_.requestRemoteText();  // dropped by the paused side
    there_.setPrivacyPaused(false);
    // One second past the 30-second window. The request from here_ has lapsed, so "later" raises a
    // prompt and "again" stays on the clipboard.
    now_ += std::chrono::seconds(31);
    copy(therePasteboard_, QStringLiteral("later"));
    there_.sendLocalText();
    EXPECT_EQ(herePasteboard_.readContent().text, QStringLiteral("again"));
    EXPECT_EQ(here_.prompt(), QStringLiteral("Text from Studio – Copy?"));
}

TEST_F(TextClipboardPair, AnswersTellWhyNoTextCame) {
    struct Case {
        PasteboardContent content;
        // Handed to put() as its second argument. A secret gets the same "empty" answer as a
        // clipboard without text, so the asking side can't tell that there was one.
        bool secret;
        QString sentByThere;
        QString status;
    };
    const Case cases[] = {
        {{PasteboardContent::Kind::empty, {}, {}},
         false,
         QStringLiteral("empty"),
         QStringLiteral("No text on the other device’s clipboard.")},
        {{PasteboardContent::Kind::files, {}, {QStringLiteral("/tmp/a")}},
         false,
         QStringLiteral("empty"),
         QStringLiteral("No text on the other device’s clipboard.")},
        {{PasteboardContent::Kind::image, {}, {}},
         false,
         QStringLiteral("empty"),
         QStringLiteral("No text on the other device’s clipboard.")},
        {{PasteboardContent::Kind::text, QStringLiteral("hunter2"), {}},
         true,
         QStringLiteral("empty"),
         QStringLiteral("No text on the other device’s clipboard.")},
        {{PasteboardContent::Kind::text, QString(kClipboardTextLimit + 1, QLatin1Char('x')), {}},
         false,
         QStringLiteral("oversize"),
         QStringLiteral("The remote clipboard exceeds 1 MB. Copy smaller sections.")},
    };
    for (const Case& c : cases) {
        therePasteboard_.put(c.content, c.secret);
        // The log grows over the whole test, so it is emptied to hold this case's answer alone.
        sentByThere_.clear();
        here_.requestRemoteText();
        EXPECT_EQ(sentByThere_.join(','), c.sentByThere);
        EXPECT_EQ(here_.status(), c.status);
        // A refusal isn't a transfer: the side that was asked keeps its idle line.
        EXPECT_EQ(there_.status(), QStringLiteral("Shares text only, without images or files."));
    }
}

TEST_F(TextClipboardPair, SecretsAndTooLargeTextsStayHome) {
    herePasteboard_.put({PasteboardContent::Kind::text, QStringLiteral("hunter2"), {}}, true);
    here_.sendLocalText();
    EXPECT_EQ(here_.status(), QStringLiteral("No text on this device’s clipboard."));
    here_.setAutomatic(true);
    // A new text, so that poll() has a fresh change to look at and has to hold it back for being
    // secret.
    herePasteboard_.put({PasteboardContent::Kind::text, QStringLiteral("hunter3"), {}}, true);
    here_.poll();
    // One character over the limit, the smallest text that must be refused. Each 'x' is a single
    // byte in UTF-8, so characters and bytes give the same count.
    copy(herePasteboard_, QString(kClipboardTextLimit + 1, QLatin1Char('x')));
    here_.sendLocalText();
    EXPECT_EQ(here_.status(), QStringLiteral("Clipboard text cannot exceed 1 MB."));
    // Covers all three attempts at once: the secret sent by hand, the secret found by poll() and
    // the oversized text.
    EXPECT_TRUE(sentByHere_.isEmpty());
}

TEST_F(TextClipboardPair, AutomaticModeSendsNewTextOnceAndNeverEchoes) {
    copy(herePasteboard_, QStringLiteral("before start"));
    // Starting again takes what is on the clipboard as already seen. Automatic mode is switched on
    // afterwards because start() turns it off.
    startHere();
    here_.setAutomatic(true);
    there_.setAutomatic(true);
    here_.poll();
    EXPECT_TRUE(sentByHere_.isEmpty()) << "content already there at start is not sent";

    copy(herePasteboard_, QStringLiteral("fresh"));
    here_.poll();
    EXPECT_EQ(therePasteboard_.readContent().text, QStringLiteral("fresh"));
    // The received text changed this side's clipboard too; poll() must not take that change for a
    // new copy by the user.
    there_.poll();
    here_.poll();
    EXPECT_EQ(sentByThere_.size(), 0) << "the received text went back";
    // The begin, chunk and commit of a single transfer; the second poll() of here_ added nothing.
    EXPECT_EQ(sentByHere_.size(), 3);
}

TEST_F(TextClipboardPair, WhatIsCopiedDuringAPrivacyPauseStaysPrivate) {
    here_.setAutomatic(true);
    here_.setPrivacyPaused(true);
    copy(herePasteboard_, QStringLiteral("typed password"));
    here_.poll();
    here_.sendLocalText();
    there_.requestRemoteText();
    EXPECT_TRUE(sentByHere_.isEmpty()) << "paused: nothing is answered";
    here_.setPrivacyPaused(false);
    // The pause is over, yet the text copied during it stays private on all three ways out:
    // poll(), sending by hand and a request from the peer.
    here_.poll();
    here_.sendLocalText();
    EXPECT_EQ(here_.status(), QStringLiteral("No text on this device’s clipboard."));
    there_.requestRemoteText();
    // The log holds this one answer only, which also shows that poll() and sendLocalText() above
    // sent nothing.
    EXPECT_EQ(sentByHere_, QStringList{QStringLiteral("empty")});
    // A copy made after the pause is shared again, and it lands without a prompt although there_
    // isn't in automatic mode.
    copy(herePasteboard_, QStringLiteral("ordinary"));
    here_.poll();
    EXPECT_EQ(therePasteboard_.readContent().text, QStringLiteral("ordinary"));
}

TEST_F(TextClipboardPair, StartingAgainRestartsCleanly) {
    here_.setAutomatic(true);
    copy(herePasteboard_, QStringLiteral("x"));
    here_.sendLocalText();
    // A second start() without a stop() between them drops automatic mode and goes back to the
    // idle line at once, without waiting for a confirmation to run out.
    here_.start([](const TolmMessage&) {}, QStringLiteral("Other"));
    EXPECT_TRUE(here_.available());
    EXPECT_FALSE(here_.automatic());
    EXPECT_EQ(here_.status(), QStringLiteral("Shares text only, without images or files."));
    here_.stop();
    // After stop() a send does nothing, not even to the status, though "x" is still on the
    // clipboard.
    here_.sendLocalText();
    EXPECT_EQ(here_.status(), QStringLiteral("Shares text only, without images or files."));
}

}  // namespace
}  // namespace brimvale
