/*
 * Runs the one-shot text clipboard against a live X display, so that text really passes to and
 * from a separate program. Each side's sender encodes a message, decodes it again and hands its
 * clipboard part straight to the other side's receive(). Changes to the display's clipboard arrive
 * through events, so the tests wait for desktop_'s change count or content before they check. Both
 * xclip and a display are needed to run it.
 */
#include "sharing/clipboard/text_clipboard.h"

#include "platform/pasteboard/fake_pasteboard.h"
#include "platform/pasteboard/qt_clipboard_pasteboard.h"
#include "testing/support/wait_until.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::waitUntil;

// This side on the display's real clipboard, the peer on a fake one; xclip is the user's other
// programs copying and pasting.
class DesktopTextClipboard : public ::testing::Test {
protected:
    // The name given to start() is the other side's: there_ is told "Studio" and so prompts with
    // "Text from Studio".
    DesktopTextClipboard()
        : here_(TextClipboard::hooksFor(desktop_)), there_(TextClipboard::hooksFor(peerPasteboard_)) {
        here_.start(
            [this](const TolmMessage& m) { there_.receive(*TolmMessage::decoded(m.encoded()).clipboard); },
            QStringLiteral("Laptop"));
        there_.start(
            [this](const TolmMessage& m) { here_.receive(*TolmMessage::decoded(m.encoded()).clipboard); },
            QStringLiteral("Studio"));
    }
    ~DesktopTextClipboard() override {
        // An X11 selection is served by the program that owns it, so xclip is still running after
        // a copy and is ended here.
        if (xclip_.state() != QProcess::NotRunning) {
            xclip_.kill();
            xclip_.waitForFinished();
        }
    }

    void copyWithXclip(const QByteArray& text) {
        // Read before xclip starts, so the wait below ends on this copy and not on an earlier one.
        const std::int64_t before = desktop_.changeCount();
        xclip_.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                               QStringLiteral("-i"), QStringLiteral("-quiet")});
        ASSERT_TRUE(xclip_.waitForStarted());
        xclip_.write(text);
        // xclip reads its input to the end before it takes the selection; with the channel left
        // open the wait below would time out.
        xclip_.closeWriteChannel();
        ASSERT_TRUE(waitUntil([&] { return desktop_.changeCount() > before; }));
    }

    QByteArray pasteWithXclip() {
        QProcess reader;
        reader.start(QStringLiteral("xclip"),
                     {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o")});
        // After a text from the peer this process owns the selection and must answer xclip's
        // request while xclip runs. A blocking waitForFinished() would hold that answer up.
        EXPECT_TRUE(waitUntil([&] { return reader.state() == QProcess::NotRunning; }));
        return reader.readAllStandardOutput();
    }

    QtClipboardPasteboard desktop_;
    FakePasteboard peerPasteboard_;
    TextClipboard here_;
    TextClipboard there_;
    QProcess xclip_;
};

TEST_F(DesktopTextClipboard, TextCopiedByAnotherProgramReachesThePeerAfterItsPrompt) {
    copyWithXclip("copied in a terminal ✓");
    here_.sendLocalText();
    EXPECT_EQ(there_.prompt(), QStringLiteral("Text from Studio – Copy?"));
    EXPECT_EQ(peerPasteboard_.readContent().kind, PasteboardContent::Kind::empty);
    there_.acceptPrompt();
    EXPECT_EQ(peerPasteboard_.readContent().text, QStringLiteral("copied in a terminal ✓"));
}

TEST_F(DesktopTextClipboard, RequestedTextLandsOnTheDesktopClipboard) {
    peerPasteboard_.put({PasteboardContent::Kind::text, QStringLiteral("from the peer"), {}});
    here_.requestRemoteText();
    ASSERT_TRUE(waitUntil([&] { return desktop_.readContent().text == QLatin1String("from the peer"); }));
    EXPECT_EQ(pasteWithXclip(), QByteArray("from the peer"));
}

TEST_F(DesktopTextClipboard, APasswordManagersSecretStaysHome) {
    auto* data = new QMimeData;
    data->setText(QStringLiteral("hunter2"));
    // The hint alone marks this as a secret; the text beside it is ordinary and would otherwise be
    // shared.
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), "secret");
    const std::int64_t before = desktop_.changeCount();
    // The clipboard takes ownership of data, so the test doesn't delete it.
    QGuiApplication::clipboard()->setMimeData(data);
    ASSERT_TRUE(waitUntil([&] { return desktop_.changeCount() > before; }));
    here_.setAutomatic(true);
    here_.poll();
    here_.sendLocalText();
    there_.requestRemoteText();
    EXPECT_EQ(here_.status(), QStringLiteral("No text on this device’s clipboard."));
    EXPECT_EQ(there_.status(), QStringLiteral("No text on the other device’s clipboard."));
    EXPECT_EQ(peerPasteboard_.readContent().kind, PasteboardContent::Kind::empty);
}

}  // namespace
}  // namespace brimvale
