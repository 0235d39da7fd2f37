#include "sharing/clipboard/desktop_clipboard.h"

#include "files/file_transfer_coordinator.h"
#include "platform/pasteboard/fake_pasteboard.h"
#include "platform/pasteboard/qt_clipboard_pasteboard.h"
#include "testing/support/test_files.h"
#include "testing/support/wait_until.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <mutex>

namespace brimvale {
namespace {

using testing::waitUntil;

// One device's file engine: a coordinator over its own folders, and the items it has received.
class ClipboardFilesDevice {
public:
    explicit ClipboardFilesDevice(const QString& root) : root_(root) {
        QDir().mkpath(brimvale());
        FileTransferSession::Dependencies dependencies;
        dependencies.tick = false;
        coordinator_ = FileTransferCoordinator::make(brimvale(), {{QStringLiteral("Brimvale"), brimvale()}}, nullptr,
                                                     dependencies);
        coordinator_->onChange = [received = received_](const FileTransferSnapshot& snapshot) {
            std::scoped_lock lock(received->mutex);
            received->paths.clear();
            received->items = snapshot.items;
            for (const FileTransferItem& item : snapshot.items) {
                if (!item.sending && item.status == QLatin1String("Received") && item.url) {
                    received->paths.push_back(*item.url);
                }
            }
        };
    }
    QString brimvale() const { return root_ + QStringLiteral("/Brimvale"); }
    QString at(const QString& relative) const { return root_ + QLatin1Char('/') + relative; }
    FileTransferCoordinator& coordinator() { return *coordinator_; }
    std::weak_ptr<FileTransferCoordinator> handle() const { return coordinator_; }
    QStringList received() const {
        std::scoped_lock lock(received_->mutex);
        return received_->paths;
    }
    // The transfer rows as the engine last published them.
    std::vector<FileTransferItem> items() const {
        std::scoped_lock lock(received_->mutex);
        return received_->items;
    }
    DesktopClipboard::Upload upload() {
        return [coordinator = coordinator_](const QStringList& paths, const QString& offerID,
                                            std::function<void()> completion) {
            coordinator->sendClipboardFiles(paths, offerID, std::move(completion));
        };
    }

private:
    QString root_;
    std::shared_ptr<FileTransferCoordinator> coordinator_;
    struct Received {
        std::mutex mutex;
        QStringList paths;
        std::vector<FileTransferItem> items;
    };
    std::shared_ptr<Received> received_ = std::make_shared<Received>();
};

// This side on the display's real clipboard, the peer on a fake one, each with its file engine;
// xclip is the user's other programs copying and pasting.
class DesktopClipboardOnX11 : public ::testing::Test {
protected:
    DesktopClipboardOnX11()
        : hereFiles_(dir_.filePath(QStringLiteral("here"))),
          thereFiles_(dir_.filePath(QStringLiteral("there"))),
          // The test looks at the clipboards itself, after each copy has settled.
          here_(DesktopClipboard::hooksFor(desktop_), &DesktopClipboard::Clock::now, false),
          there_(DesktopClipboard::hooksFor(peerPasteboard_), &DesktopClipboard::Clock::now, false) {
        const QString scope(64, QLatin1Char('d'));
        thereFiles_.coordinator().connectionStarted(true, QStringLiteral("Laptop"), true, scope, false,
                                                    linkTo(hereFiles_));
        thereFiles_.coordinator().queue().sync([] {});
        thereFiles_.coordinator().batches().queue().sync([] {});
        hereFiles_.coordinator().connectionStarted(true, QStringLiteral("Studio"), true, scope, false,
                                                   linkTo(thereFiles_));
        hereFiles_.coordinator().queue().sync([] {});
        hereFiles_.coordinator().batches().queue().sync([] {});
        here_.start(
            false, [this](const TolmMessage& m) { there_.receive(*TolmMessage::decoded(m.encoded()).clipboard); },
            hereFiles_.upload(), QStringLiteral("Studio"));
        there_.start(
            true, [this](const TolmMessage& m) { here_.receive(*TolmMessage::decoded(m.encoded()).clipboard); },
            thereFiles_.upload(), QStringLiteral("Laptop"));
    }
    ~DesktopClipboardOnX11() override {
        if (xclip_.state() != QProcess::NotRunning) {
            xclip_.kill();
            xclip_.waitForFinished();
        }
    }

    static FileTransferSession::Send linkTo(const ClipboardFilesDevice& device) {
        return [peer = device.handle()](const TolmMessage& message) {
            if (const auto coordinator = peer.lock()) {
                coordinator->receive(*TolmMessage::decoded(message.encoded()).file);
            }
        };
    }

    void copyWithXclip(const QByteArray& content, const QString& type = {}) {
        const std::int64_t before = desktop_.changeCount();
        QStringList arguments{QStringLiteral("-selection"), QStringLiteral("clipboard")};
        if (!type.isEmpty()) {
            arguments << QStringLiteral("-t") << type;
        }
        arguments << QStringLiteral("-i") << QStringLiteral("-quiet");
        xclip_.start(QStringLiteral("xclip"), arguments);
        ASSERT_TRUE(xclip_.waitForStarted());
        xclip_.write(content);
        xclip_.closeWriteChannel();
        ASSERT_TRUE(waitUntil([&] { return desktop_.changeCount() > before; }));
    }

    QByteArray pasteWithXclip(const QString& type) {
        QProcess reader;
        reader.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                               QStringLiteral("-o"), QStringLiteral("-t"), type});
        EXPECT_TRUE(waitUntil([&] { return reader.state() == QProcess::NotRunning; }));
        return reader.readAllStandardOutput();
    }

    QTemporaryDir dir_;
    ClipboardFilesDevice hereFiles_;
    ClipboardFilesDevice thereFiles_;
    QtClipboardPasteboard desktop_;
    FakePasteboard peerPasteboard_;
    DesktopClipboard here_;
    DesktopClipboard there_;
    QProcess xclip_;
};

TEST_F(DesktopClipboardOnX11, TextCopiedByAnotherProgramWaitsForThePeersPromptThenLands) {
    copyWithXclip("copied in a terminal ✓");
    here_.poll();
    EXPECT_EQ(there_.prompt(), QStringLiteral("Text from Laptop – Copy?"));
    EXPECT_EQ(peerPasteboard_.readContent().kind, PasteboardContent::Kind::empty);
    there_.acceptPrompt();
    EXPECT_EQ(peerPasteboard_.readContent().text, QStringLiteral("copied in a terminal ✓"));
    there_.poll();  // what arrived is not offered back
    EXPECT_TRUE(here_.prompt().isEmpty());
}

TEST_F(DesktopClipboardOnX11, FilesCopiedAsAUriListAreOfferedFetchedAndLandInTheDefaultFolder) {
    testing::writeFile(hereFiles_.at(QStringLiteral("report.txt")), "report");
    testing::writeFile(hereFiles_.at(QStringLiteral("photo.jpg")), "photo");
    const QByteArray uris = QUrl::fromLocalFile(hereFiles_.at(QStringLiteral("report.txt"))).toEncoded() + "\r\n" +
                            QUrl::fromLocalFile(hereFiles_.at(QStringLiteral("photo.jpg"))).toEncoded() + "\r\n";
    copyWithXclip(uris, QStringLiteral("text/uri-list"));
    // xclip owns the clipboard before it serves it: another reader confirms the list is there
    // before this side looks.
    for (int attempt = 0; attempt < 100 && pasteWithXclip(QStringLiteral("text/uri-list")) != uris; ++attempt) {
    }
    here_.poll();
    EXPECT_EQ(there_.prompt(), QStringLiteral("Files from Laptop – Copy?"));
    there_.acceptPrompt();
    ASSERT_TRUE(waitUntil([&] { return thereFiles_.received().size() == 2; }));
    EXPECT_EQ(testing::readFile(thereFiles_.brimvale() + QStringLiteral("/report.txt")), QByteArray("report"));
    there_.transfersChanged(thereFiles_.items());
    const PasteboardContent landed = peerPasteboard_.readContent();
    EXPECT_EQ(landed.kind, PasteboardContent::Kind::files);
    EXPECT_EQ(landed.files, QStringList({thereFiles_.brimvale() + QStringLiteral("/report.txt"),
                                         thereFiles_.brimvale() + QStringLiteral("/photo.jpg")}))
        << "in the order they were copied";
    EXPECT_EQ(here_.status(), QStringLiteral("Copied to Studio."));
}

TEST_F(DesktopClipboardOnX11, FilesFromThePeerAreOnOurClipboardForOtherPrograms) {
    testing::writeFile(thereFiles_.at(QStringLiteral("notes.md")), "# notes");
    peerPasteboard_.writeFiles({thereFiles_.at(QStringLiteral("notes.md"))});
    there_.poll();
    EXPECT_EQ(here_.prompt(), QStringLiteral("Files from Studio – Copy?"));
    here_.acceptPrompt();
    ASSERT_TRUE(waitUntil([&] { return hereFiles_.received().size() == 1; }));
    here_.transfersChanged(hereFiles_.items());
    const QByteArray url = QUrl::fromLocalFile(hereFiles_.brimvale() + QStringLiteral("/notes.md")).toEncoded();
    const QByteArray pasted = pasteWithXclip(QStringLiteral("text/uri-list"));
    EXPECT_TRUE(pasted.contains(url)) << pasted.toStdString();
    // A file manager pastes the files from its own type.
    EXPECT_EQ(pasteWithXclip(QStringLiteral("x-special/gnome-copied-files")), "copy\n" + url);
    EXPECT_EQ(there_.status(), QStringLiteral("Copied to Laptop.")) << "the peer heard it was applied";
}

TEST_F(DesktopClipboardOnX11, SecretsAndAWithdrawnOfferStayHome) {
    auto* data = new QMimeData;
    data->setText(QStringLiteral("hunter2"));
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), "secret");
    const std::int64_t before = desktop_.changeCount();
    QGuiApplication::clipboard()->setMimeData(data);
    ASSERT_TRUE(waitUntil([&] { return desktop_.changeCount() > before; }));
    here_.poll();
    EXPECT_TRUE(there_.prompt().isEmpty());

    // Files offered, then the peer's clipboard changes to nothing shareable: the offer goes, and
    // a fetch of it sends nothing.
    testing::writeFile(thereFiles_.at(QStringLiteral("gone.txt")), "gone");
    peerPasteboard_.writeFiles({thereFiles_.at(QStringLiteral("gone.txt"))});
    there_.poll();
    EXPECT_FALSE(here_.prompt().isEmpty());
    peerPasteboard_.put({PasteboardContent::Kind::image, {}, {}});
    there_.poll();
    EXPECT_TRUE(here_.prompt().isEmpty());
}

}  // namespace
}  // namespace brimvale
