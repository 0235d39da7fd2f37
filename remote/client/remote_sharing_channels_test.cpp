// The controller's clipboards and shared text against the real host controller over TLS on
// loopback, both computers signed in to one account at the stand-in service.
#include "remote/client/remote_sharing_channels.h"

#include "account/session/session_against_service.h"
#include "core/user_defaults.h"
#include "files/window/file_transfer_model.h"
#include "foundation/diagnostics/manual_diagnostics_clock.h"
#include "link/connection/tolm_connection.h"
#include "platform/net/psk_network.h"
#include "platform/pasteboard/fake_pasteboard.h"
#include "remote/client/loopback_host_dependencies.h"
#include "remote/client/remote_client.h"
#include "remote/host/desktop_access.h"
#include "remote/host_controller/remote_host_controller.h"
#include "sharing/clipboard/clipboard_file_handoff.h"
#include "sharing/clipboard/desktop_clipboard.h"
#include "sharing/clipboard/text_clipboard.h"
#include "sharing/note/shared_note_session.h"
#include "sharing/note/shared_note_store.h"
#include "testing/support/test_files.h"

#include <QDir>
#include <QHostAddress>
#include <QRandomGenerator>

#include <memory>

namespace brimvale {
namespace {

using ::brimvale::testing::waitUntil;
using session_test::Computer;
using NoteState = SharedNoteSession::State;

// Builds both computers in one process: the host's objects are wired by hand into a
// RemoteHostController, the client's are owned by RemoteSharingChannels. Each side has its own
// pasteboard, note store and folders, so anything that shows up on the other side must have
// crossed the connection. Both sides share one thread of control, which is why the tests wait with
// waitUntil for whatever depends on the peer.
class SharingAgainstHostTest : public session_test::SessionAgainstService {
protected:
    void SetUp() override {
        SessionAgainstService::SetUp();
        host_ = start(hostComputer_);
        signIn(*host_);
        controller_ = start(controllerComputer_);
        signIn(*controller_);
        // Both sessions must belong to the same user before anything is built on them.
        ASSERT_EQ(userOf(*host_), userOf(*controller_));
        defaults_ = std::make_unique<UserDefaults>(folder_.filePath(QStringLiteral("defaults.ini")));
        // Set before the host controller is built from these defaults.
        defaults_->setBool(RemoteHostController::kRemoteControlKey, true);
        hostNoteStore_ = std::make_unique<SharedNoteStore>(folder_.filePath(QStringLiteral("host-note.json")),
                                                           QStringLiteral("studio"));
        // Both note sessions draw from the same counter, and each reading raises it first. No two
        // edits can carry the same time, whichever side makes them, and a later edit has the
        // higher number: the first reading is 1'700'000'000'001.
        hostNote_ = std::make_unique<SharedNoteSession>(*hostNoteStore_, [this] { return ++millis_; });
        hostText_ = std::make_unique<TextClipboard>(TextClipboard::hooksFor(hostBoard_));
        // The last argument turns watching off, as it does for the client's channels below. A copy
        // is noticed only when a test calls poll(), so the tests decide exactly which copies are
        // seen and when.
        hostDesktop_ = std::make_unique<DesktopClipboard>(DesktopClipboard::hooksFor(hostBoard_),
                                                          &DesktopClipboard::Clock::now, false);

        // Separate homes, so a file received by one side cannot be mistaken for the file the other
        // side sent.
        hostFiles_ = makeFiles(folder_.filePath(QStringLiteral("studio-home")));
        clientFiles_ = makeFiles(folder_.filePath(QStringLiteral("desk-home")));
        // The host needs this by hand; on the client followFiles does the same for its desktop
        // clipboard.
        handFetchedFilesTo(*hostDesktop_, *hostFiles_);

        RemoteHostController::Dependencies d =
            loopbackHostDependencies(host_.get(), defaults_.get(), hostClock_, &desktop_);
        d.files = hostFiles_->sessionHandle();
        d.fileTransferKey = [] { return QByteArray(32, '\x41'); };
        d.textClipboard = hostText_.get();
        d.desktopClipboard = hostDesktop_.get();
        d.sharedNote = hostNote_.get();
        hostController_ = std::make_unique<RemoteHostController>(std::move(d));
        // listenerPort() is dereferenced further down, so the host has to be listening first.
        ASSERT_TRUE(waitUntil([this] { return hostController_->listening(); }));

        clientNoteStore_ = std::make_unique<SharedNoteStore>(folder_.filePath(QStringLiteral("client-note.json")),
                                                             QStringLiteral("desk"));
        channels_ = std::make_unique<RemoteSharingChannels>(RemoteSharingChannels::Dependencies{
            &clientBoard_, clientNoteStore_.get(), [this] { return ++millis_; }, false});
        // Done before the client exists, hence before any session can ask for an upload.
        channels_->followFiles(*clientFiles_);

        RemoteClient::Dependencies c;
        c.account = controller_.get();
        c.clock = clientClock_;
        c.localDeviceName = QStringLiteral("Desk");
        c.deviceIdentifier = QStringLiteral("0E984725-C51C-4BF4-9960-E1C80E27ABA0");
        c.files = clientFiles_->sessionHandle();
        c.fileTransferKey = [] { return QByteArray(32, '\x42'); };
        const quint16 port = *hostController_->listenerPort();
        // The endpoint supplies only the host address; its port is replaced by the one this host
        // really listens on. The endpoint must be an address, since asAddress() is dereferenced.
        c.makeConnection = [port](const SavedMacEndpoint& endpoint, const QString& code) {
            return TolmConnection::make(
                PskNetwork::system().connect(endpoint.asAddress()->host, port, TolmConnection::makeParameters(code)));
        };
        client_ = std::make_unique<RemoteClient>(std::move(c));
        // Attached before the first connect, so the first welcome already reaches the channels.
        channels_->attach(*client_);
    }

    // Takes things down from the users to the used. The client goes first, while the channels are
    // still there to hear its destroyed signal and stop. The channels go before clientFiles_,
    // which has to outlive them, and the host controller before the file model whose session
    // handle it was given.
    void TearDown() override {
        client_.reset();
        channels_.reset();
        hostController_.reset();
        clientFiles_.reset();
        hostFiles_.reset();
        SessionAgainstService::TearDown();
    }

    // One computer's file transfers over folders of its own; received files land in "Brimvale".
    static std::unique_ptr<FileTransferModel> makeFiles(const QString& home) {
        // The folder is made first because it serves as both the shared root and the destination
        // below.
        QDir(home).mkpath(QStringLiteral("Brimvale"));
        FileTransferModel::Options options;
        options.roots = SharedRoots{{QStringLiteral("Brimvale"), home + QStringLiteral("/Brimvale")}};
        options.destination = home + QStringLiteral("/Brimvale");
        options.engine.tick = false;
        return std::make_unique<FileTransferModel>(options);
    }

    // Connects and returns once both ends know of each other. It has to return void because the
    // ASSERT macros leave a function with a plain return.
    void connectClient() {
        client_->connect(SavedMacEndpoint::address(QStringLiteral("127.0.0.1")), hostController_->code());
        // Waiting for an error as well ends a refused connection at once, with its text in the
        // failure, instead of after the full 30 seconds.
        ASSERT_TRUE(waitUntil([this] { return client_->connected() || client_->error(); }, std::chrono::seconds(30)));
        ASSERT_TRUE(client_->connected()) << client_->error().value_or(QString()).toStdString();
        // The client can be connected before the host has taken in who is calling, so the host's
        // view is awaited separately.
        ASSERT_TRUE(waitUntil([this] { return hostController_->deviceName().has_value(); }));
    }

    Computer hostComputer_;
    Computer controllerComputer_;
    std::unique_ptr<AccountSession> host_;
    std::unique_ptr<AccountSession> controller_;
    std::unique_ptr<UserDefaults> defaults_;
    std::shared_ptr<ManualDiagnosticsClock> hostClock_ =
        std::make_shared<ManualDiagnosticsClock>(QDateTime::currentDateTimeUtc());
    std::shared_ptr<ManualDiagnosticsClock> clientClock_ = std::make_shared<ManualDiagnosticsClock>();
    // The starting point of the shared note clock; only its steady growth matters to the tests.
    std::int64_t millis_ = 1'700'000'000'000;
    FakeDesktopAccess desktop_;
    FakePasteboard hostBoard_;
    FakePasteboard clientBoard_;
    std::unique_ptr<FileTransferModel> hostFiles_;
    std::unique_ptr<FileTransferModel> clientFiles_;
    std::unique_ptr<SharedNoteStore> hostNoteStore_;
    std::unique_ptr<SharedNoteSession> hostNote_;
    std::unique_ptr<TextClipboard> hostText_;
    std::unique_ptr<DesktopClipboard> hostDesktop_;
    std::unique_ptr<RemoteHostController> hostController_;
    std::unique_ptr<SharedNoteStore> clientNoteStore_;
    std::unique_ptr<RemoteSharingChannels> channels_;
    std::unique_ptr<RemoteClient> client_;
};

// Follows one text after another through both desktop clipboards, then through the one-shot text
// clipboards. In each round a copy is polled, the other side shows a prompt, and the pasteboard
// there changes only after the prompt is accepted.
TEST_F(SharingAgainstHostTest, CopiedTextCrossesBothWaysAfterTheUserAcceptsIt) {
    connectClient();
    // Being connected is not enough: each side makes its clipboard available only once the session
    // has started it.
    ASSERT_TRUE(waitUntil([this] { return hostDesktop_->available() && channels_->desktopClipboard().available(); }));
    EXPECT_FALSE(hostDesktop_->controller());
    EXPECT_TRUE(channels_->desktopClipboard().controller());

    // An image copied here stays here: the text copied after it is the first thing the host sees.
    clientBoard_.put({PasteboardContent::Kind::image, {}, {}});
    // The image needs a poll of its own. Without it the text would replace the image on the
    // pasteboard before the clipboard had ever looked at it, and the case would not be exercised.
    channels_->desktopClipboard().poll();
    clientBoard_.put({PasteboardContent::Kind::text, QStringLiteral("from the desk ✓"), {}});
    channels_->desktopClipboard().poll();
    ASSERT_TRUE(waitUntil([this] { return !hostDesktop_->prompt().isEmpty(); }));
    EXPECT_EQ(hostDesktop_->prompt(), QStringLiteral("Text from Desk – Copy?"));
    // The prompt is already up at this point, so the offer has arrived and the pasteboard is still
    // empty.
    EXPECT_EQ(hostBoard_.readContent().kind, PasteboardContent::Kind::empty) << "nothing is written unasked";
    hostDesktop_->acceptPrompt();
    EXPECT_EQ(hostBoard_.readContent().text, QStringLiteral("from the desk ✓"));

    // This pasteboard now holds the text accepted from the desk; a new copy replaces it and is
    // offered in the other direction.
    hostBoard_.put({PasteboardContent::Kind::text, QStringLiteral("from the studio"), {}});
    hostDesktop_->poll();
    ASSERT_TRUE(waitUntil([this] { return !channels_->desktopClipboard().prompt().isEmpty(); }));
    EXPECT_EQ(channels_->desktopClipboard().prompt(), QStringLiteral("Text from Studio – Copy?"));
    channels_->desktopClipboard().acceptPrompt();
    EXPECT_EQ(clientBoard_.readContent().text, QStringLiteral("from the studio"));

    // A secret copied on either side never leaves it; the next plain text does.
    hostBoard_.put({PasteboardContent::Kind::text, QStringLiteral("hunter2"), {}}, true);
    hostDesktop_->poll();
    hostBoard_.put({PasteboardContent::Kind::text, QStringLiteral("plain again"), {}});
    hostDesktop_->poll();
    ASSERT_TRUE(waitUntil([this] { return !channels_->desktopClipboard().prompt().isEmpty(); }));
    channels_->desktopClipboard().acceptPrompt();
    // The text is what tells the two copies apart, as a prompt alone would look the same for
    // either of them.
    EXPECT_EQ(clientBoard_.readContent().text, QStringLiteral("plain again"));

    // Asking for the host's text: the host's one-shot clipboard answers, and the text waits for
    // the user here as well. Once the user took it, the request is over: the status says so
    // instead of still getting the remote clipboard. The same from the host's side, declined.
    hostBoard_.put({PasteboardContent::Kind::text, QStringLiteral("asked for"), {}});
    // The host is not polled here: the request itself fetches the text. Its answer shows up as a
    // prompt of the desktop clipboard, although the text clipboard asked, because the channels
    // link the two.
    channels_->clipboard().requestRemoteText();
    EXPECT_EQ(channels_->clipboard().status(), QStringLiteral("Getting remote clipboard…"));
    ASSERT_TRUE(waitUntil([this] { return !channels_->desktopClipboard().prompt().isEmpty(); }));
    channels_->desktopClipboard().acceptPrompt();
    EXPECT_EQ(clientBoard_.readContent().text, QStringLiteral("asked for"));
    EXPECT_EQ(channels_->clipboard().status(), QStringLiteral("Copied to this device’s clipboard."));
    hostText_->requestRemoteText();
    ASSERT_TRUE(waitUntil([this] { return !hostDesktop_->prompt().isEmpty(); }));
    // The answer has arrived, yet the request stays open until the user decides about the prompt.
    EXPECT_EQ(hostText_->status(), QStringLiteral("Getting remote clipboard…"));
    hostDesktop_->declinePrompt();
    // Declining ends the request too, and the status falls back to its general sentence rather
    // than claiming a copy.
    EXPECT_EQ(hostText_->status(), QStringLiteral("Shares text only, without images or files."));
    EXPECT_EQ(hostBoard_.readContent().text, QStringLiteral("asked for")) << "a declined text is not written";

    client_->disconnect();
    // The host learns of the end over the network, so its side is awaited before the four channels
    // are checked.
    ASSERT_TRUE(waitUntil([this] { return !hostController_->hasPeer(); }));
    EXPECT_FALSE(hostDesktop_->available());
    EXPECT_FALSE(hostText_->available());
    EXPECT_FALSE(channels_->desktopClipboard().available());
    EXPECT_FALSE(channels_->clipboard().available());
}

// Fills the array in whole 32-bit words, so size must be a multiple of 4. Both callers keep to
// that: 3 * 1024 * 1024 + 12 is 3,145,740 bytes or 786,435 words, and 200 * 1024 is 204,800 bytes
// or 51,200 words. With a size of 10 only the first 8 bytes would be written and the last 2 left
// uninitialized.
QByteArray randomBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

// Files copied on either computer travel through the file transfers once the other side accepts
// them, land in its receiving folder unchanged and are then on its clipboard; the side that
// offered them hears that they were applied.
TEST_F(SharingAgainstHostTest, CopiedFilesCrossBothWaysThroughFileTransferAndLandOnTheClipboard) {
    connectClient();
    ASSERT_TRUE(waitUntil([this] { return hostDesktop_->available() && channels_->desktopClipboard().available(); }));
    // File transfer becomes available on its own, apart from the clipboard, and the accepted files
    // need it on both sides.
    ASSERT_TRUE(waitUntil([this] { return hostFiles_->snapshot().available && clientFiles_->snapshot().available; }));

    // Copied on the controlling computer, outside any shared folder.
    const QString desk = folder_.filePath(QStringLiteral("desk-work"));
    ASSERT_TRUE(QDir().mkpath(desk));
    // Twelve bytes more than 3 MiB, so the content does not end on a round boundary.
    const QByteArray report = randomBytes(3 * 1024 * 1024 + 12);
    testing::writeFile(desk + QStringLiteral("/report.bin"), report);
    testing::writeFile(desk + QStringLiteral("/notes.txt"), "– notes ✓\n");
    clientBoard_.writeFiles({desk + QStringLiteral("/report.bin"), desk + QStringLiteral("/notes.txt")});
    channels_->desktopClipboard().poll();
    ASSERT_TRUE(waitUntil([this] { return !hostDesktop_->prompt().isEmpty(); }));
    EXPECT_EQ(hostDesktop_->prompt(), QStringLiteral("Files from Desk – Copy?"));
    hostDesktop_->acceptPrompt();
    // The host's pasteboard has held nothing so far, so files appearing on it can only be the ones
    // received. The longer limit leaves room for the transfer itself.
    ASSERT_TRUE(waitUntil([this] { return hostBoard_.readContent().kind == PasteboardContent::Kind::files; },
                          std::chrono::seconds(60)));
    const QString studioFolder = folder_.filePath(QStringLiteral("studio-home/Brimvale"));
    // The list is compared in order: the files are put on the clipboard in the order they were
    // copied, under their paths in the receiving folder.
    EXPECT_EQ(hostBoard_.readContent().files,
              QStringList({studioFolder + QStringLiteral("/report.bin"), studioFolder + QStringLiteral("/notes.txt")}));
    EXPECT_EQ(testing::readFile(studioFolder + QStringLiteral("/report.bin")), report);
    EXPECT_EQ(testing::readFile(studioFolder + QStringLiteral("/notes.txt")), QByteArray("– notes ✓\n"));
    // The sender hears of the result after the host has applied the files, so its status may lag
    // behind the host's pasteboard.
    ASSERT_TRUE(waitUntil([this] { return channels_->desktopClipboard().status() == QStringLiteral("Copied to Studio."); }));
    EXPECT_TRUE(QFile::exists(desk + QStringLiteral("/report.bin"))) << "the originals stay";
    hostDesktop_->poll();
    EXPECT_TRUE(channels_->desktopClipboard().prompt().isEmpty()) << "what arrived is not offered back";

    // Copied on the host: a file of the same name lands beside the first under a free name.
    const QString studio = folder_.filePath(QStringLiteral("studio-work"));
    ASSERT_TRUE(QDir().mkpath(studio));
    const QByteArray plan = randomBytes(200 * 1024);
    testing::writeFile(studio + QStringLiteral("/notes.txt"), plan);
    hostBoard_.writeFiles({studio + QStringLiteral("/notes.txt")});
    hostDesktop_->poll();
    ASSERT_TRUE(waitUntil([this] { return !channels_->desktopClipboard().prompt().isEmpty(); }));
    EXPECT_EQ(channels_->desktopClipboard().prompt(), QStringLiteral("Files from Studio – Copy?"));
    channels_->desktopClipboard().acceptPrompt();
    // The client's pasteboard still holds the two files copied at the start, so waiting for its
    // kind to become files would succeed at once. The old list is kept and the wait is for a
    // different one.
    const QStringList copiedHere = clientBoard_.readContent().files;
    ASSERT_TRUE(waitUntil([&] { return clientBoard_.readContent().files != copiedHere; }, std::chrono::seconds(60)));
    const QStringList landed = clientBoard_.readContent().files;
    // Must hold before landed[0] is read.
    ASSERT_EQ(landed.size(), 1);
    // Only the folder and the content are checked; the name the file was given is left open.
    EXPECT_TRUE(landed[0].startsWith(folder_.filePath(QStringLiteral("desk-home/Brimvale/")))) << landed[0].toStdString();
    EXPECT_EQ(testing::readFile(landed[0]), plan);
    ASSERT_TRUE(waitUntil([this] { return hostDesktop_->status() == QStringLiteral("Copied to Desk."); }));
}

// Starts with a text on the host alone, lets each side edit in turn, then ends the session and
// compares what the two stores kept.
TEST_F(SharingAgainstHostTest, SharedTextEditsTravelBothWaysAndStopWithTheSession) {
    // Saved straight into the store before any session runs, so the text has to reach the client
    // through the first synchronization and not as an edit.
    ASSERT_NO_THROW(hostNoteStore_->save(QStringLiteral("# Written on the studio"), ++millis_));
    connectClient();
    SharedNoteSession& clientNote = channels_->sharedNote();
    ASSERT_TRUE(waitUntil([&] {
        return hostNote_->state() == NoteState::synced && clientNote.state() == NoteState::synced;
    }));
    EXPECT_EQ(clientNote.document().text, QStringLiteral("# Written on the studio")) << "the host's text arrived";
    // The name comes from the host's welcome; a welcome without one would give "Remote computer"
    // here.
    EXPECT_EQ(clientNote.peerName(), QStringLiteral("Studio"));
    EXPECT_EQ(hostNote_->peerName(), QStringLiteral("Desk"));

    ASSERT_TRUE(clientNote.applyEdit(QStringLiteral("# Plan\n- from the desk")));
    ASSERT_TRUE(waitUntil([this] { return hostNote_->document().text == QStringLiteral("# Plan\n- from the desk"); }));
    // This edit extends the text that has just arrived from the desk, so it follows on from it and
    // no conflict arises.
    ASSERT_TRUE(hostNote_->applyEdit(QStringLiteral("# Plan\n- from the desk\n- from the studio")));
    ASSERT_TRUE(waitUntil(
        [&] { return clientNote.document().text == QStringLiteral("# Plan\n- from the desk\n- from the studio"); }));
    // Equal text on the client does not yet mean that both sides regard the exchange as finished.
    // The session is cut only after both are synced again, so the stores compared at the end hold
    // a settled text.
    ASSERT_TRUE(waitUntil([&] {
        return hostNote_->state() == NoteState::synced && clientNote.state() == NoteState::synced;
    }));

    client_->disconnect();
    ASSERT_TRUE(waitUntil([this] { return hostNote_->state() == NoteState::disconnected; }));
    // No separate wait: the channels stop the client's note when the connection is reported gone.
    EXPECT_EQ(clientNote.state(), NoteState::disconnected);
    // Both sides keep the text for the next session.
    EXPECT_EQ(hostNoteStore_->document().text, clientNoteStore_->document().text);
}

// A conflict needs a common text that both sides then change without hearing from each other. The
// test builds exactly that: agree, disconnect, edit on each side, connect again.
TEST_F(SharingAgainstHostTest, EditsMadeApartOnBothSidesMeetAsAConflictTheUserResolves) {
    connectClient();
    SharedNoteSession& clientNote = channels_->sharedNote();
    // Edits wait until both sides hold the same text.
    ASSERT_TRUE(waitUntil([&] {
        return hostNote_->state() == NoteState::synced && clientNote.state() == NoteState::synced;
    }));
    ASSERT_TRUE(clientNote.applyEdit(QStringLiteral("common ground")));
    ASSERT_TRUE(waitUntil([this] { return hostNote_->document().text == QStringLiteral("common ground"); }));
    client_->disconnect();
    // The host must have dropped the peer before the edits below, or its edit could still belong
    // to the old session. It also leaves the host free for the second connection.
    ASSERT_TRUE(waitUntil([this] { return !hostController_->hasPeer(); }));

    // Edits are accepted while disconnected; they stay local until the next session compares them.
    ASSERT_TRUE(clientNote.applyEdit(QStringLiteral("desk, apart")));
    ASSERT_TRUE(hostNote_->applyEdit(QStringLiteral("studio, apart")));
    // The same client and channels are used again. They were attached once, and the new welcome
    // starts the note afresh.
    connectClient();
    ASSERT_TRUE(waitUntil([&] {
        return hostNote_->state() == NoteState::conflict && clientNote.state() == NoteState::conflict;
    }));
    // False gives up this side's text in favour of the peer's: "desk, apart" is dropped and
    // "studio, apart" ends up on both computers. The choice is made on the client alone and the
    // host follows.
    clientNote.resolveConflict(false);
    ASSERT_TRUE(waitUntil([&] {
        return hostNote_->state() == NoteState::synced && clientNote.state() == NoteState::synced;
    }));
    EXPECT_EQ(clientNote.document().text, QStringLiteral("studio, apart"));
    EXPECT_EQ(hostNote_->document().text, QStringLiteral("studio, apart"));
}

}  // namespace
}  // namespace brimvale
