#include "sharing/clipboard/desktop_clipboard.h"

#include "platform/pasteboard/fake_pasteboard.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// One side on a fake clipboard facing a scripted peer: the test plays the peer's messages and
// reads what this side sends and uploads.
class DesktopClipboardPeerMessages : public ::testing::Test {
protected:
    DesktopClipboardPeerMessages() : side_(DesktopClipboard::hooksFor(pasteboard_), &DesktopClipboard::Clock::now, false) {
        side_.start(
            false, [this](const TolmMessage& m) { sent_.push_back(*TolmMessage::decoded(m.encoded()).clipboard); },
            [this](const QStringList& paths, std::function<void()> completion) {
                uploads_.push_back(paths);
                completion();
            },
            QStringLiteral("Studio"));
    }

    static ClipboardWire files(const QString& id, const QStringList& names) {
        ClipboardWire wire{QStringLiteral("files"), id};
        wire.names = names;
        return wire;
    }

    FakePasteboard pasteboard_;
    DesktopClipboard side_;
    std::vector<ClipboardWire> sent_;
    std::vector<QStringList> uploads_;
};

TEST_F(DesktopClipboardPeerMessages, OffersNoUserCouldBeAskedAboutAreIgnored) {
    QStringList many;
    for (int i = 0; i < 101; ++i) {
        many.push_back(QStringLiteral("f%1").arg(i));
    }
    struct Case {
        const char* name;
        ClipboardWire wire;
    };
    const Case cases[] = {
        {"no names", ClipboardWire{QStringLiteral("files"), QStringLiteral("a")}},
        {"empty list", files(QStringLiteral("a"), {})},
        {"101 names", files(QStringLiteral("a"), many)},
        {"a path", files(QStringLiteral("a"), {QStringLiteral("../etc/passwd")})},
        {"dot-dot", files(QStringLiteral("a"), {QStringLiteral("..")})},
        {"empty name", files(QStringLiteral("a"), {QString()})},
        {"241-byte name", files(QStringLiteral("a"), {QString(241, QLatin1Char('n'))})},
        {"81-byte id", files(QString(81, QLatin1Char('i')), {QStringLiteral("ok.txt")})},
        {"empty id", files(QString(), {QStringLiteral("ok.txt")})},
        {"unknown op", ClipboardWire{QStringLiteral("paste"), QStringLiteral("a")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        side_.receive(c.wire);
        EXPECT_TRUE(side_.prompt().isEmpty());
    }
    side_.receive(files(QString(80, QLatin1Char('i')), {QStringLiteral("ok.txt")}));
    EXPECT_EQ(side_.prompt(), QStringLiteral("Files from Studio – Copy?"));
    side_.receive(ClipboardWire{QStringLiteral("clear"), QString(80, QLatin1Char('i'))});
    EXPECT_TRUE(side_.prompt().isEmpty());
}

TEST_F(DesktopClipboardPeerMessages, OnlyTheStandingOfferIsEverUploaded) {
    pasteboard_.writeFiles({QStringLiteral("/home/ana/a.txt")});
    side_.poll();
    ASSERT_EQ(sent_.size(), 1u);
    const QString first = sent_[0].id;
    EXPECT_EQ(sent_[0].names, QStringList{QStringLiteral("a.txt")});

    pasteboard_.writeFiles({QStringLiteral("/home/ana/b.txt")});
    side_.poll();
    ASSERT_EQ(sent_.size(), 3u);
    EXPECT_EQ(sent_[1].op, QStringLiteral("clear"));
    EXPECT_EQ(sent_[1].id, first);
    side_.receive(ClipboardWire{QStringLiteral("fetch"), first});
    side_.receive(ClipboardWire{QStringLiteral("fetch"), QStringLiteral("made-up")});
    EXPECT_TRUE(uploads_.empty());
    side_.receive(ClipboardWire{QStringLiteral("fetch"), sent_[2].id});
    ASSERT_EQ(uploads_.size(), 1u);
    EXPECT_EQ(uploads_[0], QStringList{QStringLiteral("/home/ana/b.txt")});

    // A privacy pause: what is copied during it is never offered.
    side_.setPrivacyPaused(true);
    pasteboard_.writeText(QStringLiteral("typed during the pause"));
    side_.poll();
    side_.setPrivacyPaused(false);
    side_.poll();
    EXPECT_EQ(sent_.size(), 3u);
}

TEST_F(DesktopClipboardPeerMessages, TextFromThePeerWaitsForTheUserAndIsNotSentBack) {
    for (const ClipboardWire& wire : clipboardTextWires(QStringLiteral("hello"), QStringLiteral("t1"))) {
        side_.receive(wire);
    }
    EXPECT_EQ(side_.prompt(), QStringLiteral("Text from Studio – Copy?"));
    EXPECT_EQ(pasteboard_.readContent().kind, PasteboardContent::Kind::empty);
    side_.acceptPrompt();
    EXPECT_EQ(pasteboard_.readContent().text, QStringLiteral("hello"));
    side_.poll();
    EXPECT_TRUE(sent_.empty());

    pasteboard_.put({PasteboardContent::Kind::text, QStringLiteral("secret"), {}}, true);
    side_.poll();
    EXPECT_TRUE(sent_.empty());
}

// What the engine publishes decides when fetched files reach the clipboard: only items received
// after the fetch, with the offered names (numbered places included), once all have landed,
// in the order offered; sent items, unfinished ones and earlier arrivals are not the answer.
TEST_F(DesktopClipboardPeerMessages, FetchedFilesReachTheClipboardOnceEveryOfferedNameHasLanded) {
    const auto item = [](const char* id, const char* name, const char* status, std::optional<QString> url,
                         bool sending = false) {
        FileTransferItem row;
        row.id = QString::fromLatin1(id);
        row.name = QString::fromLatin1(name);
        row.status = QString::fromLatin1(status);
        row.url = std::move(url);
        row.sending = sending;
        return row;
    };
    const QString folder = QStringLiteral("/home/ana/Downloads/Brimvale/");
    // Received before the offer was accepted: an earlier transfer of the same name.
    std::vector<FileTransferItem> items{item("old", "b.txt", "Received", folder + "b.txt")};
    side_.transfersChanged(items);

    side_.receive(files(QStringLiteral("offer"), {QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
    side_.acceptPrompt();
    ASSERT_EQ(sent_.back().op, QStringLiteral("fetch"));
    const std::size_t sentBefore = sent_.size();

    items.push_back(item("s1", "a.txt", "Sent", folder + "a.txt", true));
    items.push_back(item("r1", "b.txt", "Receiving", std::nullopt));
    items.push_back(item("r2", "c.txt", "Received", folder + "c.txt"));
    side_.transfersChanged(items);
    EXPECT_EQ(pasteboard_.readContent().kind, PasteboardContent::Kind::empty) << "nothing of the offer landed yet";

    items[2] = item("r1", "b.txt", "Received", folder + "b (1).txt");
    side_.transfersChanged(items);
    EXPECT_EQ(pasteboard_.readContent().kind, PasteboardContent::Kind::empty) << "a.txt is still missing";
    EXPECT_EQ(sent_.size(), sentBefore);

    items.push_back(item("r3", "a.txt", "Received", folder + "a.txt"));
    side_.transfersChanged(items);
    const PasteboardContent landed = pasteboard_.readContent();
    EXPECT_EQ(landed.kind, PasteboardContent::Kind::files);
    EXPECT_EQ(landed.files, QStringList({folder + "a.txt", folder + "b (1).txt"}));
    ASSERT_EQ(sent_.size(), sentBefore + 1);
    EXPECT_EQ(sent_.back().op, QStringLiteral("applied"));
    EXPECT_EQ(sent_.back().id, QStringLiteral("offer"));
    EXPECT_EQ(side_.status(), QStringLiteral("Copied from Studio."));

    // Once applied, later arrivals leave the clipboard alone.
    pasteboard_.writeText(QStringLiteral("mine"));
    items.push_back(item("r4", "a.txt", "Received", folder + "a (1).txt"));
    side_.transfersChanged(items);
    EXPECT_EQ(pasteboard_.readContent().text, QStringLiteral("mine"));
}

}  // namespace
}  // namespace brimvale
