#include "sharing/clipboard/desktop_clipboard.h"

#include "files/clipboard_transfer_ids.h"
#include "platform/pasteboard/fake_pasteboard.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// One side on a fake clipboard facing a scripted peer: the test plays the peer's messages and
// reads what this side sends and uploads.
class DesktopClipboardPeerMessages : public ::testing::Test {
protected:
    DesktopClipboardPeerMessages()
        : side_(DesktopClipboard::hooksFor(pasteboard_), [this] { return now_; }, false) {
        side_.start(
            false, [this](const TolmMessage& m) { sent_.push_back(*TolmMessage::decoded(m.encoded()).clipboard); },
            [this](const QStringList& paths, const QString& offerID, std::function<void()> completion) {
                uploads_.push_back(paths);
                uploadedOffers_.push_back(offerID);
                completion();
            },
            QStringLiteral("Studio"));
    }

    static ClipboardWire files(const QString& id, const QStringList& names) {
        ClipboardWire wire{QStringLiteral("files"), id};
        wire.names = names;
        return wire;
    }

    static FileTransferItem item(QString id, const char* name, const char* status, std::optional<QString> url,
                                 bool sending = false, bool active = false) {
        FileTransferItem row;
        row.id = std::move(id);
        row.name = QString::fromLatin1(name);
        row.status = QString::fromLatin1(status);
        row.url = std::move(url);
        row.sending = sending;
        row.active = active;
        return row;
    }
    // The id of the batch the peer's engine sends for the offered item at `index`.
    static QString answer(const char* offer, qsizetype index, const char* name) {
        return clipboardTransferIDs(QString::fromLatin1(offer), index, QString::fromLatin1(name)).batch;
    }

    DesktopClipboard::Clock::time_point now_ = DesktopClipboard::Clock::now();
    FakePasteboard pasteboard_;
    DesktopClipboard side_;
    std::vector<ClipboardWire> sent_;
    std::vector<QStringList> uploads_;
    QStringList uploadedOffers_;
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
    EXPECT_EQ(uploadedOffers_, QStringList{sent_[2].id}) << "the engine tags the answer with the offer";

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

// What the engine publishes decides when fetched files reach the clipboard: only the transfers
// the peer's engine sent for this offer (their ids come from the offer), once all have landed, in
// the order offered. Other transfers of the same names, sent items and unfinished ones are not
// the answer.
TEST_F(DesktopClipboardPeerMessages, FetchedFilesReachTheClipboardOnceEveryOfferedItemHasLanded) {
    const QString folder = QStringLiteral("/home/ana/Downloads/Brimvale/");
    // Received before the offer was accepted: an earlier transfer of the same name.
    std::vector<FileTransferItem> items{item(QStringLiteral("old"), "b.txt", "Received", folder + "b.txt")};
    side_.transfersChanged(items);

    side_.receive(files(QStringLiteral("offer"), {QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
    side_.acceptPrompt();
    ASSERT_EQ(sent_.back().op, QStringLiteral("fetch"));
    EXPECT_TRUE(side_.fetching());
    const std::size_t sentBefore = sent_.size();

    items.push_back(item(answer("offer", 0, "a.txt"), "a.txt", "Sent", folder + "a.txt", true));
    items.push_back(item(answer("offer", 1, "b.txt"), "b.txt", "Receiving", std::nullopt, false, true));
    // The user fetched a file of an offered name by hand meanwhile: not the answer.
    items.push_back(item(QString(64, QLatin1Char('c')), "a.txt", "Received", folder + "a.txt"));
    side_.transfersChanged(items);
    EXPECT_EQ(pasteboard_.readContent().kind, PasteboardContent::Kind::empty) << "nothing of the offer landed yet";

    items[2] = item(answer("offer", 1, "b.txt"), "b.txt", "Received", folder + "b (1).txt");
    side_.transfersChanged(items);
    EXPECT_EQ(pasteboard_.readContent().kind, PasteboardContent::Kind::empty) << "a.txt is still missing";
    EXPECT_EQ(sent_.size(), sentBefore);

    // A first-generation peer's transfer of the first item.
    items.push_back(item(clipboardTransferIDs(QStringLiteral("offer"), 0, QStringLiteral("a.txt")).legacy, "a.txt",
                         "Received", folder + "a (1).txt"));
    side_.transfersChanged(items);
    const PasteboardContent landed = pasteboard_.readContent();
    EXPECT_EQ(landed.kind, PasteboardContent::Kind::files);
    EXPECT_EQ(landed.files, QStringList({folder + "a (1).txt", folder + "b (1).txt"}));
    ASSERT_EQ(sent_.size(), sentBefore + 1);
    EXPECT_EQ(sent_.back().op, QStringLiteral("applied"));
    EXPECT_EQ(sent_.back().id, QStringLiteral("offer"));
    EXPECT_EQ(side_.status(), QStringLiteral("Copied from Studio."));
    EXPECT_FALSE(side_.fetching());

    // Once applied, later arrivals leave the clipboard alone.
    pasteboard_.writeText(QStringLiteral("mine"));
    items.push_back(item(answer("offer", 0, "a.txt"), "a.txt", "Received", folder + "a (2).txt"));
    side_.transfersChanged(items);
    EXPECT_EQ(pasteboard_.readContent().text, QStringLiteral("mine"));
}

// A fetch ends with a reason when its transfer ends without the file, or when nothing moves for
// the stall limit; progress keeps it alive however long the files take.
TEST_F(DesktopClipboardPeerMessages, AFetchThatFailsOrStallsEndsWithTheReason) {
    struct Case {
        const char* name;
        std::vector<FileTransferItem> rows;  // published one after the other, 20 seconds apart
        int tail;                            // seconds waited after the last row
        const char* status;                  // empty: still fetching
    };
    const QString id = answer("offer", 0, "a.txt");
    const auto receiving = [&](std::int64_t bytes) {
        FileTransferItem row = item(id, "a.txt", "Receiving", std::nullopt, false, true);
        row.completed = bytes;
        return row;
    };
    const Case cases[] = {
        {"canceled by the peer", {receiving(0), item(id, "a.txt", "Canceled by the other device", std::nullopt)},
         0, "The files from Studio could not be copied: Canceled by the other device"},
        {"nothing arrives", {}, 29, ""},
        {"nothing arrives in time", {}, 30, "The files from Studio could not be copied: Nothing arrived for 30 seconds."},
        {"a transfer stops moving", {receiving(10), receiving(10)}, 0,
         "The files from Studio could not be copied: Nothing arrived for 30 seconds."},
        {"slow but moving", {receiving(10), receiving(20), receiving(30)}, 0, ""},
        {"another transfer fails", {item(QString(64, QLatin1Char('e')), "a.txt", "Canceled", std::nullopt), receiving(5)},
         0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        side_.dropPendingOffers();
        side_.receive(files(QStringLiteral("offer"), {QStringLiteral("a.txt")}));
        side_.acceptPrompt();
        for (const FileTransferItem& row : c.rows) {
            side_.transfersChanged({row});
            now_ += std::chrono::seconds(20);
            side_.poll();
        }
        now_ += std::chrono::seconds(c.tail);
        side_.poll();
        EXPECT_EQ(side_.fetching(), QString::fromUtf8(c.status).isEmpty());
        if (!QString::fromUtf8(c.status).isEmpty()) {
            EXPECT_EQ(side_.status(), QString::fromUtf8(c.status));
        }
    }
    EXPECT_EQ(pasteboard_.readContent().kind, PasteboardContent::Kind::empty);
}

}  // namespace
}  // namespace brimvale
