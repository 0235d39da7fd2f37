#include "sharing/clipboard/desktop_clipboard.h"

#include "files/window/file_window_test_peers.h"
#include "platform/pasteboard/fake_pasteboard.h"
#include "sharing/clipboard/clipboard_file_handoff.h"
#include "testing/support/test_files.h"
#include "testing/support/wait_until.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

namespace brimvale {
namespace {

using testing::waitUntil;

// Two desktop clipboards on fake pasteboards, each beside its side's file model, joined by a
// real TolmConnection pair on loopback: the clipboard messages and the files travel over it.
// The parameter: both sides use resumable batches (else the first-generation transfers).
class DesktopClipboardOverLink : public ::testing::TestWithParam<bool> {
protected:
    // Delivers the link's clipboard messages on the main thread while the test lives.
    struct Relay {
        DesktopClipboard* here = nullptr;
        DesktopClipboard* peer = nullptr;
    };

    DesktopClipboardOverLink()
        : peers_(testing::FileWindowPeers::Options{.batches = GetParam()}),
          here_(DesktopClipboard::hooksFor(herePasteboard_), [this] { return now_; }, false),
          peer_(DesktopClipboard::hooksFor(peerPasteboard_), &DesktopClipboard::Clock::now, false) {
        relay_->here = &here_;
        relay_->peer = &peer_;
        peers_.onOtherMessage([relay = std::weak_ptr<Relay>(relay_)](bool atHere, const TolmMessage& message) {
            if (message.type != tolm_types::kClipboard || !message.clipboard) {
                return;
            }
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [relay, atHere, wire = *message.clipboard] {
                    if (const auto live = relay.lock()) {
                        (atHere ? live->here : live->peer)->receive(wire);
                    }
                },
                Qt::QueuedConnection);
        });
    }

    void SetUp() override {
        ASSERT_TRUE(peers_.connect());
        handFetchedFilesTo(here_, peers_.here());
        handFetchedFilesTo(peer_, peers_.peer());
        start(here_, true, peers_.here(), peers_.deviceName(false));
        start(peer_, false, peers_.peer(), peers_.deviceName(true));
    }

    void start(DesktopClipboard& clipboard, bool atHere, FileTransferModel& files, const QString& peerName) {
        clipboard.start(
            atHere, [this, atHere](const TolmMessage& message) { peers_.sendFrom(atHere, message); },
            [coordinator = files.sessionHandle()](const QStringList& paths, const QString& offerID,
                                                  std::function<void()> completion) {
                coordinator->sendClipboardFiles(paths, offerID, std::move(completion));
            },
            peerName);
    }

    // The peer's user copies `paths`; this side waits for the offer.
    void peerCopies(const QStringList& paths) {
        peerPasteboard_.writeFiles(paths);
        peer_.poll();
        ASSERT_TRUE(waitUntil([&] { return !here_.prompt().isEmpty(); }));
    }

    testing::FileWindowPeers peers_;
    DesktopClipboard::Clock::time_point now_ = DesktopClipboard::Clock::now();
    FakePasteboard herePasteboard_;
    FakePasteboard peerPasteboard_;
    DesktopClipboard here_;
    DesktopClipboard peer_;
    std::shared_ptr<Relay> relay_ = std::make_shared<Relay>();
};

// The peer's user sends a file of the offered name by hand just as this side accepts the offer:
// both arrive, the hand-sent one first, and only the clipboard's own transfer reaches the
// clipboard.
TEST_P(DesktopClipboardOverLink, OnlyTheTransferTheFetchAskedForAnswersIt) {
    const QString clipped = peers_.peerPath(QStringLiteral("Documents/clip/notes.txt"));
    const QString byHand = peers_.peerPath(QStringLiteral("Documents/hand/notes.txt"));
    QDir().mkpath(QFileInfo(clipped).path());
    QDir().mkpath(QFileInfo(byHand).path());
    testing::writeFile(clipped, "from the clipboard");
    testing::writeFile(byHand, "sent by hand");
    peerCopies({clipped});
    EXPECT_EQ(here_.prompt(), QStringLiteral("Files from %1 – Copy?").arg(peers_.deviceName(false)));

    here_.acceptPrompt();
    // Queued in the peer's engine before the fetch can reach it over the link.
    peers_.peer().session().send({byHand}, std::nullopt, std::nullopt, std::nullopt, [] {});

    ASSERT_TRUE(waitUntil([&] { return herePasteboard_.readContent().kind == PasteboardContent::Kind::files; }));
    const QStringList landed = herePasteboard_.readContent().files;
    ASSERT_EQ(landed.size(), 1);
    EXPECT_EQ(testing::readFile(landed[0]), QByteArray("from the clipboard"));
    EXPECT_EQ(testing::readFile(peers_.herePath(QStringLiteral("Brimvale/notes.txt"))), QByteArray("sent by hand"))
        << "the hand-sent file landed first, under the plain name";
    EXPECT_EQ(landed[0], peers_.herePath(QStringLiteral("Brimvale/notes (1).txt")));
    EXPECT_TRUE(waitUntil([&] { return peer_.status() == QStringLiteral("Copied to %1.").arg(peers_.deviceName(true)); }));
}

// The offered file is gone when the fetch reaches the peer: its engine refuses it and nothing
// travels. The fetch gives up after the stall limit with the reason, and the next offer works.
TEST_P(DesktopClipboardOverLink, AFetchWhoseTransferNeverComesGivesUpAndTheNextOfferWorks) {
    const QString gone = peers_.peerPath(QStringLiteral("Documents/gone.txt"));
    testing::writeFile(gone, "gone");
    peerCopies({gone});
    QFile::remove(gone);
    here_.acceptPrompt();
    ASSERT_TRUE(waitUntil([&] { return peers_.peer().snapshot().error.has_value(); })) << "the peer's engine refused";

    now_ += std::chrono::seconds(29);
    here_.poll();
    EXPECT_TRUE(here_.fetching());
    now_ += std::chrono::seconds(1);
    here_.poll();
    EXPECT_FALSE(here_.fetching());
    EXPECT_EQ(here_.status(), QStringLiteral("The files from %1 could not be copied: Nothing arrived for 30 seconds.")
                                  .arg(peers_.deviceName(false)));
    EXPECT_EQ(herePasteboard_.readContent().kind, PasteboardContent::Kind::empty);

    const QString next = peers_.peerPath(QStringLiteral("Documents/next.txt"));
    testing::writeFile(next, "next");
    peerCopies({next});
    here_.acceptPrompt();
    ASSERT_TRUE(waitUntil([&] { return herePasteboard_.readContent().kind == PasteboardContent::Kind::files; }));
    EXPECT_EQ(testing::readFile(herePasteboard_.readContent().files.value(0)), QByteArray("next"));
}

INSTANTIATE_TEST_SUITE_P(Generations, DesktopClipboardOverLink, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& generation) {
                             return generation.param ? std::string("Batches") : std::string("FirstGeneration");
                         });

}  // namespace
}  // namespace brimvale
