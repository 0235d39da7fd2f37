/*
 * Drives the file transfer window by mouse clicks, emitted pane signals and dropped data, then
 * checks the outcome in the widgets, in the session's snapshot and in the files on disk. Most
 * tests connect a pair of peers, open one window over the near one, move both panes to a folder
 * and wait for the listings to end before they act, because listing and sending run
 * asynchronously. The fixture keeps that window and pointers to its two panes, which the helpers
 * refresh whenever the window is replaced. The card tests skip the peers and feed made-up items
 * straight to the queue view. Two helpers walk a widget tree and return what is cut or cannot be
 * drawn, so an empty list means a pass. Where BRIMVALE_SCREENSHOTS names a folder, several tests
 * also save pictures there.
 */
#include "files/window/file_transfer_view.h"

#include "files/window/file_browser_pane.h"
#include "files/window/file_destination_picker.h"
#include "files/window/file_drag_selection.h"
#include "files/window/file_entry_delegate.h"
#include "files/window/file_transfer_queue_view.h"
#include "files/window/file_window_test_peers.h"
#include "foundation/controls/tolm_icon.h"
#include "foundation/localization/app_language_model.h"
#include "foundation/localization/peer_texts.h"
#include "testing/support/cut_texts.h"
#include "testing/support/temporary_home.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>

namespace brimvale {
namespace {

using testing::FileWindowPeers;
using testing::sameTrees;
using testing::waitUntil;
using testing::writeTestFile;

// Clicks the row of `name` in a pane's list: on its checkbox, or on the rest of the row.
bool clickRow(FileBrowserPane& pane, const QString& name, bool checkbox) {
    // Rows are matched by their display text, so the folder must already be listed when this is
    // called; callers wait for the listing first.
    auto* list = pane.findChild<QListView*>(QStringLiteral("filePaneList"));
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        if (index.data().toString() == name) {
            const QRect rect = list->visualRect(index);
            // visualRect() answers in viewport coordinates, so the click goes to the viewport and
            // not to the list itself. For a row starting at x = 0 the checkbox is hit at x = 20
            // and the rest of the row at x = 120, both at half the row's height.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              QPoint(rect.left() + (checkbox ? 20 : 120), rect.center().y()));
            return true;
        }
    }
    // No row has the name, and nothing was clicked. Callers assert on the result, so a missing row
    // stops the test here and not at some later wait.
    return false;
}

// The bool parameter picks the protocol and is read in the body of the parameterized test, not by
// the helpers, which lets the derived fixture below use them without a parameter.
class FileTransferViewTest : public ::testing::TestWithParam<bool> {
protected:
    // Connects the peers first and then builds the window over them. Call it once for a pair of
    // peers; a second window in the same session comes from show() alone.
    void open(FileWindowPeers& peers, QSize size = {1000, 760}) {
        ASSERT_TRUE(peers.connect());
        // A fatal assertion returns just from the function it stands in, so without this wrapper a
        // failure inside show() would go unnoticed by open().
        ASSERT_NO_FATAL_FAILURE(show(peers, size));
    }

    // A window over the connected peers, in place of the one before.
    void show(FileWindowPeers& peers, QSize size) {
        // The new window is built while the old one still exists, and the assignment then destroys
        // the old one. From here until the lookups below, local_ and remote_ may still point into
        // the destroyed window.
        view_ = std::make_unique<FileTransferView>(peers.here(), true);
        view_->resize(size);
        view_->show();
        // The tests that follow click at pixel positions and ask for visibility, which needs a
        // window that is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view_.get()));
        local_ = view_->findChild<FileBrowserPane*>(QStringLiteral("fileLocalPane"));
        remote_ = view_->findChild<FileBrowserPane*>(QStringLiteral("fileRemotePane"));
    }

    // Waits until neither side is listing a folder and the window itself reports that it can
    // transfer. The result is false when the wait runs out, so callers assert on it.
    bool settled(FileWindowPeers& peers) {
        return waitUntil([&] {
            return !peers.here().snapshot().listing && !peers.here().local().loading() &&
                   view_->transferReady();
        });
    }

    // Moves both panes by emitting the signal a pane gives when a folder is asked for, then waits
    // for both listings. The paths are compared as well as the loading flags, since the flags
    // alone could be met by the folders shown before the request took effect.
    void browseBoth(FileWindowPeers& peers, const QString& local, const QString& remote) {
        Q_EMIT local_->browseRequested(local);
        Q_EMIT remote_->browseRequested(remote);
        ASSERT_TRUE(waitUntil([&] {
            return peers.here().local().path() == local && peers.here().snapshot().path == remote &&
                   !peers.here().snapshot().listing && !peers.here().local().loading();
        }));
    }

    // Owns the window. It is a fixture member and so outlives the locals of a test body; tests
    // that make new peers in a loop reset it at the end of each round.
    std::unique_ptr<FileTransferView> view_;
    // Both pane pointers are found by object name inside view_ and belong to it. They are valid
    // only as long as that window, so code that replaces view_ has to look them up again, as
    // show() does.
    FileBrowserPane* local_ = nullptr;
    FileBrowserPane* remote_ = nullptr;
};

// Runs a whole round trip, a folder out and a file back, once for each protocol. The order
// matters: the second half starts from the listings and the finished items that the first half
// leaves behind.
TEST_P(FileTransferViewTest, AUserSendsAFolderWatchesItAndReceivesAFileIntoAChosenFolder) {
    FileWindowPeers::Options options;
    // True lets the peers use batches and false makes them do without, while everything checked
    // below stays the same for both.
    options.batches = GetParam();
    FileWindowPeers peers(options);
    // One file lies directly in the folder and one in a subfolder, so the tree comparison after
    // the send also covers nesting.
    writeTestFile(peers.herePath(QStringLiteral("Documents/Album/one.bin")), 200'000);
    writeTestFile(peers.herePath(QStringLiteral("Documents/Album/inner/two.bin")), 77);
    writeTestFile(peers.peerPath(QStringLiteral("Documents/notes.txt")), 4'321);
    // The folder has to exist before the window opens it as the place to receive into.
    QDir().mkpath(peers.herePath(QStringLiteral("Downloads/From peer")));
    open(peers);
    browseBoth(peers, QStringLiteral("Documents"), QStringLiteral("Documents"));

    // A click on the checkbox selects the folder without opening it, and it also makes the local
    // side the one that sends.
    ASSERT_TRUE(clickRow(*local_, QStringLiteral("Album"), true));
    EXPECT_EQ(view_->localSelection(), QSet<QString>{QStringLiteral("Album")});
    EXPECT_EQ(view_->side(), FileSide::local);
    // The selection is in place at once, but the button is judged only after both listings have
    // ended and the window says it is ready.
    ASSERT_TRUE(settled(peers));
    auto* send = local_->findChild<QPushButton*>(QStringLiteral("filePaneAction"));
    ASSERT_TRUE(send->isEnabled());
    QTest::mouseClick(send, Qt::LeftButton);
    // Read straight after the click with no wait between: starting the send empties the selection
    // within the click itself.
    EXPECT_TRUE(view_->localSelection().isEmpty());
    // The emptiness test comes first because back() on an empty list is undefined. The newest item
    // stands last in the snapshot, so its going inactive marks the end of the send.
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto& items = peers.here().snapshot().items;
            return !items.empty() && !items.back().active;
        },
        std::chrono::seconds(60)));
    EXPECT_TRUE(sameTrees(peers.herePath(QStringLiteral("Documents/Album")),
                          peers.peerPath(QStringLiteral("Documents/Album"))));
    // With the transfer finished, the button no longer counts it: no "Transfers 0" beside the
    // finished row.
    EXPECT_TRUE(waitUntil([&] {
        return view_->findChild<QPushButton*>(QStringLiteral("file-transfers"))->text() ==
               QStringLiteral("\u2630  Transfers");
    })) << view_->findChild<QPushButton*>(QStringLiteral("file-transfers"))->text().toStdString();
    // The peer's folder is listed again once the transfer ends. A first-generation peer's folder
    // send finishes item by item, each asking for a listing of its own, and the list takes no
    // clicks while one runs: wait for the last.
    ASSERT_TRUE(waitUntil([&] {
        // The two entries are Album, which has just arrived, and notes.txt, which was there from
        // the start.
        const auto& snapshot = peers.here().snapshot();
        return snapshot.entries.size() == 2 && !snapshot.listing &&
               std::none_of(snapshot.items.begin(), snapshot.items.end(),
                            [](const auto& item) { return item.active; });
    }));

    // The remote file goes to the folder picked in the local destination sheet.
    ASSERT_TRUE(clickRow(*remote_, QStringLiteral("notes.txt"), false));
    // Clicking a row in the remote list turns the direction round: the remote side is now the
    // source, and its button will receive.
    EXPECT_EQ(view_->side(), FileSide::remote);
    EXPECT_TRUE(view_->localSelection().isEmpty());
    // The received file lands in the folder the local pane shows, so moving that pane is how the
    // destination is chosen here.
    Q_EMIT local_->browseRequested(QStringLiteral("Downloads/From peer"));
    ASSERT_TRUE(
        waitUntil([&] { return peers.here().local().path() == QLatin1String("Downloads/From peer"); }));
    // The wait above looks at the path alone; this one also waits out the listing and the window's
    // own readiness before the button is pressed.
    ASSERT_TRUE(settled(peers));
    auto* receive = remote_->findChild<QPushButton*>(QStringLiteral("filePaneAction"));
    ASSERT_TRUE(receive->isEnabled());
    QTest::mouseClick(receive, Qt::LeftButton);
    // QFileInfo gives size 0 for a file that does not exist, so this one comparison waits through
    // both the missing and the partly written file.
    ASSERT_TRUE(waitUntil(
        [&] {
            return QFileInfo(peers.herePath(QStringLiteral("Downloads/From peer/notes.txt"))).size() == 4'321;
        },
        std::chrono::seconds(60)));
    EXPECT_TRUE(sameTrees(peers.peerPath(QStringLiteral("Documents/notes.txt")),
                          peers.herePath(QStringLiteral("Downloads/From peer/notes.txt"))));

    // Newest first in the card: the received file above the sent folder.
    auto* queue = view_->findChild<FileTransferQueueView*>(QStringLiteral("fileTransferQueue"));
    // The rows are looked up after the card is unfolded and the pending events have run, so that
    // they exist and are laid out.
    queue->setExpanded(true);
    QApplication::processEvents();
    // A row's object name is this prefix followed by the item's id, which is why a pattern is used
    // and not a fixed name.
    const auto rows = queue->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^fileTransferRow:")));
    std::vector<std::pair<int, QString>> order;
    for (QWidget* row : rows) {
        // Rows are made in the order they stand in the card.
        order.push_back({static_cast<int>(order.size()),
                         row->findChild<QLabel*>(QStringLiteral("fileTransferName"))->toolTip()});
    }
    // The snapshot runs oldest first and the card newest first, so the front of one is compared
    // with the back of the other. The number of rows is checked against the snapshot and not
    // against a fixed count.
    const auto& items = peers.here().snapshot().items;
    ASSERT_EQ(order.size(), items.size());
    EXPECT_EQ(order.front().second, items.back().name);
    EXPECT_EQ(order.front().second, QStringLiteral("notes.txt"));
    EXPECT_EQ(order.back().second, items.front().name);
}

// Instantiates the suite for true and false. The generator turns the value into the last part of
// the test's name, which GoogleTest requires to be unique and without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Protocols, FileTransferViewTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "Batches" : "WithoutFileTransferV2";
                         });

// Gives the plain tests the helpers of the fixture above under a suite of their own. They run
// without a parameter, so GetParam() must not be called in them.
class FileTransferViewPeersTest : public FileTransferViewTest {};

// Goes through deletion twice. In the first pass the confirmation is given but the remote folder
// has moved on by then; in the second nothing changes and the file goes.
TEST_F(FileTransferViewPeersTest, RemoteDeletionIsConfirmedAndRefusedWhenTheFolderChangedMeanwhile) {
    FileWindowPeers::Options options;
    // Deletion depends on what the peer permits, and without this canDelete() below would not
    // hold.
    options.peerAllowsDeletion = true;
    FileWindowPeers peers(options);
    writeTestFile(peers.peerPath(QStringLiteral("Documents/old.txt")), 12);
    open(peers);
    browseBoth(peers, QStringLiteral("Documents"), QStringLiteral("Documents"));

    view_->selectRemote({QStringLiteral("old.txt")});
    ASSERT_TRUE(view_->canDelete());
    // The folder changes while the alert is open: nothing is deleted.
    view_->confirm = [&](const FileDeletionRequest& request) {
        EXPECT_EQ(request.title(), QStringLiteral("Delete \"old.txt\"?"));
        // The message has to begin with the side, the peer's name and the folder, a line break
        // after the name and after the folder, so the user sees which computer loses the file.
        EXPECT_TRUE(request.message().startsWith(QStringLiteral("Remote \u00B7 ") +
                                                 peers.here().snapshot().peerName +
                                                 QStringLiteral("\nDocuments\n")));
        // The callback moves the remote pane while the request is still waiting for its answer,
        // and returns true once the move has happened. So the window gets a yes for a folder it no
        // longer shows, and must compare again after the answer.
        Q_EMIT remote_->browseRequested(QStringLiteral("Brimvale"));
        return waitUntil([&] { return peers.here().snapshot().path == QLatin1String("Brimvale"); });
    };
    view_->requestDeletion();
    // Read directly after the call: confirm runs inside requestDeletion(), and this refusal is set
    // before it returns.
    EXPECT_EQ(view_->error(),
              QStringLiteral("The folder or connection changed. Select the files to delete again."));
    EXPECT_TRUE(QFileInfo::exists(peers.peerPath(QStringLiteral("Documents/old.txt"))));

    // The pane was left in another folder by the callback, so the folder is opened and the file
    // selected afresh, as the refusal asks.
    browseBoth(peers, QStringLiteral("Documents"), QStringLiteral("Documents"));
    view_->selectRemote({QStringLiteral("old.txt")});
    view_->confirm = [](const FileDeletionRequest&) { return true; };
    bool finished = false;
    // Connected before the request is made, so the signal cannot be missed however soon the
    // deletion ends.
    QObject::connect(view_.get(), &FileTransferView::deletionFinished, [&] { finished = true; });
    view_->requestDeletion();
    ASSERT_TRUE(waitUntil([&] { return finished; }));
    // The sentence left by the refused attempt must be gone after one that succeeds.
    EXPECT_FALSE(view_->error().has_value());
    EXPECT_FALSE(QFileInfo::exists(peers.peerPath(QStringLiteral("Documents/old.txt"))));
    EXPECT_TRUE(view_->remoteSelection().isEmpty());
}

// Each round connects its own pair of peers that does not announce deletion, and expects the same
// sentence in the button's tooltip, in error() and in the banner.
TEST_F(FileTransferViewPeersTest, WithThePeersDeletionSwitchOffTheWindowSaysWhyAndAsksNothing) {
    // A peer of resumable batches announces deletion whenever its switch is on; an older one never.
    struct Case {
        bool batches;
        const char* why;  // %1: the peer's name
    };
    const Case cases[] = {
        {true,
         "Deleting files is turned off on %1. Turn on \u201CAllow the connected device to delete files\u201D "
         "there, then connect again."},
        {false, "Update Brimvale on the remote computer to delete its files."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        FileWindowPeers::Options options;
        // This choice alone separates the two cases; whether the peer allows deletion is left at
        // its default in both, and the check on deletionSupported confirms that it is off.
        options.batches = c.batches;
        FileWindowPeers peers(options);
        writeTestFile(peers.peerPath(QStringLiteral("Documents/old.txt")), 12);
        open(peers);
        browseBoth(peers, QStringLiteral("Documents"), QStringLiteral("Documents"));
        EXPECT_FALSE(peers.here().snapshot().deletionSupported);
        view_->selectRemote({QStringLiteral("old.txt")});
        QApplication::processEvents();
        // The sentences hold curly quotes, so the bytes are read as UTF-8 before the peer's name
        // is put in.
        const QString why =
            QString::fromUtf8(c.why).replace(QStringLiteral("%1"), peers.here().snapshot().peerName);
        // The reason is already on the button before anything is requested.
        EXPECT_EQ(view_->findChild<QPushButton*>(QStringLiteral("deleteFiles"))->toolTip(), why);
        bool asked = false;
        // The assignment is also the return value, so a window that did ask would get a yes and
        // delete the file. Both the flag and the check on the file below would then catch it.
        view_->confirm = [&](const FileDeletionRequest&) { return asked = true; };
        view_->requestDeletion();
        EXPECT_FALSE(asked);
        EXPECT_EQ(view_->error(), why);
        EXPECT_EQ(view_->findChild<QLabel*>(QStringLiteral("fileErrorText"))->text(), why);
        EXPECT_TRUE(QFileInfo::exists(peers.peerPath(QStringLiteral("Documents/old.txt"))));
        // The refusal was about that connection: once it ends, the window no longer says it.
        peers.here().sessionHandle()->connectionEnded();
        // The end of the connection reaches the snapshot asynchronously, and the error may be
        // checked only after that.
        EXPECT_TRUE(waitUntil([&] { return !peers.here().snapshot().available; }));
        EXPECT_EQ(view_->error(), std::nullopt);
        // isVisibleTo() tells whether the banner would show with its window, whatever the state of
        // the window on the screen.
        EXPECT_FALSE(view_->findChild<QWidget*>(QStringLiteral("fileErrorBanner"))->isVisibleTo(view_.get()));
        // Destroys the window while the peers it was built over still exist; they end with this
        // round of the loop, and the next open() makes a new window.
        view_.reset();
    }
}

// Feeds the remote pane a row of records that each break one rule, expecting no transfer from
// them, and then one good record. The good one at the end shows that the refusals were not due to
// a setup in which nothing could be sent.
TEST_F(FileTransferViewPeersTest, OnlyAWellFormedSelectionDraggedInThisProcessSends) {
    FileWindowPeers peers({});
    writeTestFile(peers.herePath(QStringLiteral("Documents/a.txt")), 10);
    writeTestFile(peers.herePath(QStringLiteral("Documents/b.txt")), 20);
    open(peers);
    browseBoth(peers, QStringLiteral("Documents"), QStringLiteral("Brimvale"));
    ASSERT_TRUE(settled(peers));
    // A record carries the id of the connection it was made in, so the good records below need the
    // current one.
    const QUuid connection = peers.here().snapshot().connectionID;
    const QString type = QString::fromLatin1(kFileSelectionMimeType);
    // The data is owned by the returned pointer. In the calls below that pointer is a temporary,
    // which lives until the call to handleDrop() is over and no longer.
    const auto mime = [&](const QByteArray& data) {
        auto* m = new QMimeData;
        m->setData(type, data);
        return std::unique_ptr<QMimeData>(m);
    };
    // The order of arguments differs from the struct's: names come first here, while
    // FileDragSelection takes side, path, names and id. The side is fixed to local, the right one
    // for a drop on the remote pane.
    const auto record = [&](QStringList names, QString path, QUuid id) {
        return FileDragSelection{FileSide::local, std::move(path), std::move(names), id}.encoded();
    };
    // The names run from f0 to f100, which makes 101.
    QStringList many;
    for (int i = 0; i < 101; ++i) {
        many.push_back(QStringLiteral("f%1").arg(i));
    }
    struct Case {
        QByteArray data;
        // The widget the drag started from. Null stands for a drag that did not start in this
        // process, which is also what Qt reports for such a drop.
        QObject* source;
        // Printed when the case fails, to tell which record got through.
        const char* why;
    };
    // Each record keeps the rest correct so that a single rule is tested. The first is a perfect
    // record with no source widget. The oversized one is a good record followed by 131,072 spaces,
    // which JSON ignores, so its length alone is wrong. The last is a remote selection dropped on
    // the remote pane.
    const Case hostile[] = {
        {record({QStringLiteral("a.txt")}, QStringLiteral("Documents"), connection), nullptr,
         "another program"},
        {QByteArray(R"({"side":"local","path":"Documents","names":["a.txt"]})"), local_, "missing key"},
        {QStringLiteral(R"({"side":"local","path":"Documents","names":"a.txt","connectionID":"%1"})")
             .arg(connection.toString(QUuid::WithoutBraces))
             .toUtf8(),
         local_, "wrong type"},
        {record({QStringLiteral("a.txt")}, QStringLiteral("Documents"), QUuid::createUuid()), local_,
         "another connection"},
        {record({QStringLiteral("a.txt")}, QStringLiteral("../Documents"), connection), local_,
         "outside the roots"},
        {record(many, QStringLiteral("Documents"), connection), local_, "101 names"},
        {record({QStringLiteral("a.txt")}, QStringLiteral("Documents"), connection) +
             QByteArray(131'072, ' '),
         local_, "over 131,072 bytes"},
        {FileDragSelection{
             FileSide::remote, QStringLiteral("Brimvale"), {QStringLiteral("a.txt")}, connection}
             .encoded(),
         local_, "dropped on the pane it came from"},
    };
    for (const auto& c : hostile) {
        view_->handleDrop(FileSide::remote, *mime(c.data), c.source);
        // Lets queued work run before the items are counted, so a send started by a queued call
        // would be seen too.
        QApplication::processEvents();
        EXPECT_TRUE(peers.here().snapshot().items.empty()) << c.why;
    }
    // The one good record sends exactly its own file.
    EXPECT_TRUE(view_->handleDrop(
        FileSide::remote, *mime(record({QStringLiteral("b.txt")}, QStringLiteral("Documents"), connection)),
        local_));
    ASSERT_TRUE(
        waitUntil([&] { return QFileInfo(peers.peerPath(QStringLiteral("Brimvale/b.txt"))).size() == 20; },
                  std::chrono::seconds(30)));
    // Exactly one item in the whole session: the good record made it, and none of the refused ones
    // added an item late.
    ASSERT_TRUE(waitUntil([&] {
        const auto& items = peers.here().snapshot().items;
        return items.size() == 1 && !items.front().active;
    }));
    EXPECT_FALSE(QFileInfo::exists(peers.peerPath(QStringLiteral("Brimvale/a.txt"))));
}

// Drops file links as another program would, with no source widget, for three names that must not
// be sent. Unlike selection records, such links are taken without a source.
TEST_F(FileTransferViewPeersTest, DroppedLinksPackagesAndHiddenNamesAreRefusedWithTheEnginesSentence) {
    FileWindowPeers peers({});
    writeTestFile(peers.herePath(QStringLiteral("Documents/real.txt")), 10);
    QFile::link(peers.herePath(QStringLiteral("Documents/real.txt")),
                peers.herePath(QStringLiteral("Documents/link.txt")));
    // A folder ending in .app with a Contents folder inside is the shape of an application
    // package.
    QDir().mkpath(peers.herePath(QStringLiteral("Documents/Tool.app/Contents")));
    writeTestFile(peers.herePath(QStringLiteral("Documents/.secret")), 10);
    open(peers);
    browseBoth(peers, QStringLiteral("Documents"), QStringLiteral("Brimvale"));
    ASSERT_TRUE(settled(peers));
    for (const char* name : {"link.txt", "Tool.app", ".secret"}) {
        // Both places that hold an error are emptied, the session's here and the window's by its
        // close button. Otherwise the wait further down would be met at once by the sentence for
        // the previous name.
        peers.here().session().clearError();
        QTest::mouseClick(view_->findChild<QToolButton*>(QStringLiteral("fileErrorClose")), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !peers.here().snapshot().error; }));
        QMimeData data;
        data.setUrls(
            {QUrl::fromLocalFile(peers.herePath(QStringLiteral("Documents/") + QLatin1String(name)))});
        // The local pane does not take files from outside, whatever their names are.
        EXPECT_FALSE(view_->handleDrop(FileSide::local, data, nullptr)) << name;
        // True means only that the drop was taken up. The refusal follows separately as a
        // sentence, which is why the test waits for one next.
        EXPECT_TRUE(view_->handleDrop(FileSide::remote, data, nullptr)) << name;
        // The engine refuses links and packages; a hidden name never leaves the window.
        ASSERT_TRUE(waitUntil([&] {
            return peers.here().snapshot().error.has_value() || view_->error().has_value();
        })) << name;
        // The window's own sentence comes first and the session's is the fallback, since the wait
        // above accepts either.
        const QString sentence = view_->error().value_or(peers.here().snapshot().error.value_or(QString()));
        // The hidden name gets a sentence about the filename. The link and the package share a
        // sentence that mentions links, which is matched without regard to case.
        if (std::string_view(name) == ".secret") {
            EXPECT_EQ(sentence, QStringLiteral("Unsupported filename."));
        } else {
            EXPECT_TRUE(sentence.contains(QStringLiteral("links"), Qt::CaseInsensitive))
                << sentence.toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(peers.peerPath(QStringLiteral("Brimvale/") + QLatin1String(name))))
            << name;
    }
    // This listing leaves out hidden entries because QDir::Hidden is not asked for, so .secret is
    // covered by the check inside the loop and not by this one.
    EXPECT_EQ(
        QDir(peers.peerPath(QStringLiteral("Brimvale"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
        QStringList());
}

// A send the engine refused shows in the window it was made from. The window closed and opened
// again in the same session (the session's Files sheet) starts without it, though the engine
// still holds the sentence; the same refusal made again shows again.
TEST_F(FileTransferViewPeersTest, AWindowOpenedAgainShowsOnlyTheErrorsOfItsOwnTime) {
    FileWindowPeers peers({});
    writeTestFile(peers.herePath(QStringLiteral("Documents/small.txt")), 10);
    QFile::link(peers.herePath(QStringLiteral("Documents/small.txt")),
                peers.herePath(QStringLiteral("Documents/link.txt")));
    open(peers);
    browseBoth(peers, QStringLiteral("Documents"), QStringLiteral("Brimvale"));
    ASSERT_TRUE(settled(peers));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(peers.herePath(QStringLiteral("Documents/link.txt")))});
    // Both lookups go through view_ on each call. The loop below replaces the window, and a banner
    // pointer kept from before would point into the destroyed one.
    const auto banner = [this] { return view_->findChild<QWidget*>(QStringLiteral("fileErrorBanner")); };
    const auto bannerText = [this] {
        return view_->findChild<QLabel*>(QStringLiteral("fileErrorText"))->text();
    };

    ASSERT_TRUE(view_->handleDrop(FileSide::remote, data, nullptr));
    ASSERT_TRUE(waitUntil([&] { return banner()->isVisible(); }));
    const QString refusal = bannerText();
    // Ties the banner to the session: the text shown is the very sentence the session holds, so
    // the loop can later tell a window that forgets it from a session that does.
    ASSERT_EQ(std::optional<QString>(refusal), peers.here().snapshot().error);

    // Two more windows follow in the same session, each expected to start clean and then to show
    // the refusal made in its own time.
    for (const QSize size : {QSize(880, 620), QSize(1024, 700)}) {
        SCOPED_TRACE(size.width());
        // Calls show() and not open(), so the connection and the sentence held by the session
        // survive the change of window.
        ASSERT_NO_FATAL_FAILURE(show(peers, size));
        // A window opens on the peer's shared folders: the user goes back to the folder.
        ASSERT_TRUE(waitUntil([&] { return peers.here().snapshot().path.isEmpty() && settled(peers); }));
        browseBoth(peers, QStringLiteral("Documents"), QStringLiteral("Brimvale"));
        ASSERT_TRUE(settled(peers));
        // Checked after the window has opened folders and settled, so it has had the chance to
        // take in snapshots that still carry the old sentence.
        EXPECT_FALSE(banner()->isVisible())
            << "the last window's refusal shows: " << bannerText().toStdString();
        EXPECT_EQ(peers.here().snapshot().error, std::optional<QString>(refusal))
            << "the engine let go of it";
        // Pictures are saved only when the variable is set; unset, it reads as empty and the block
        // is skipped.
        if (const QString shots = qEnvironmentVariable("BRIMVALE_SCREENSHOTS"); !shots.isEmpty()) {
            QDir().mkpath(shots);
            view_->grab().save(
                QDir(shots).filePath(QStringLiteral("file-window-opened-again-%1.png").arg(size.width())));
        }
        // The new refusal has the same text as the one the session already holds, and it still has
        // to bring the banner up.
        ASSERT_TRUE(view_->handleDrop(FileSide::remote, data, nullptr));
        EXPECT_TRUE(waitUntil([&] { return banner()->isVisible(); })) << "the new refusal does not show";
        EXPECT_EQ(bannerText(), refusal);
    }
}

// Puts one name of 241 letters beside an ordinary one in the peer's folder and expects to be told
// of the ordinary one alone.
TEST_F(FileTransferViewPeersTest, ThePeersOverLongNamesNeverReachTheRemotePane) {
    FileWindowPeers peers({});
    // The name is too long for the window but still within the 255 bytes that common file systems
    // allow, so the file can be created.
    writeTestFile(peers.peerPath(QStringLiteral("Brimvale/") + QString(241, QLatin1Char('n'))), 3);
    writeTestFile(peers.peerPath(QStringLiteral("Brimvale/fine.txt")), 3);
    open(peers);
    browseBoth(peers, QStringLiteral("Documents"), QStringLiteral("Brimvale"));
    // The count is asserted before the first entry is read. browseBoth() has already waited for
    // the listing, so no further wait is needed.
    ASSERT_EQ(peers.here().snapshot().entries.size(), 1u);
    EXPECT_EQ(peers.here().snapshot().entries[0].name, QStringLiteral("fine.txt"));
}

// A folder's size is not listed, so a selection of folders alone gives no size rather than
// "Zero KB".
TEST_F(FileTransferViewPeersTest, TheSelectionSummaryGivesASizeOnlyForSelectedFiles) {
    FileWindowPeers peers({});
    writeTestFile(peers.herePath(QStringLiteral("Documents/photo.jpg")), 123'456);
    writeTestFile(peers.herePath(QStringLiteral("Documents/Projects/inside.txt")), 10);
    open(peers);
    browseBoth(peers, QStringLiteral("Documents"), QStringLiteral("Documents"));
    // With both selected, the folder counts as an item but adds no size: 123,456 bytes divided by
    // 1,000 show as 123 KB. The 10 bytes inside Projects appear in neither line.
    const std::pair<QSet<QString>, const char*> cases[] = {
        {{QStringLiteral("Projects")}, "1 selected"},
        {{QStringLiteral("Projects"), QStringLiteral("photo.jpg")}, "2 selected \u00B7 123 KB"},
    };
    for (const auto& [selection, summary] : cases) {
        view_->selectLocal(selection);
        // Gives the summary label time to follow the new selection.
        QApplication::processEvents();
        EXPECT_EQ(local_->findChild<QLabel*>(QStringLiteral("filePaneSummary"))->text(),
                  QString::fromUtf8(summary));
    }
}

// The window at the four sizes people use, saved for a look and checked for its arrangement.
TEST_F(FileTransferViewPeersTest, EachSizeArrangesThePanesAsItShould) {
    FileWindowPeers peers({});
    writeTestFile(peers.herePath(QStringLiteral("Documents/photo.jpg")), 123'456);
    writeTestFile(peers.herePath(QStringLiteral("Documents/report.pdf")), 2'345'678);
    QDir().mkpath(peers.herePath(QStringLiteral("Documents/Projects")));
    writeTestFile(peers.peerPath(QStringLiteral("Documents/notes.txt")), 999);
    open(peers);
    browseBoth(peers, QStringLiteral("Documents"), QStringLiteral("Documents"));
    view_->selectLocal({QStringLiteral("photo.jpg")});
    const QString shots = qEnvironmentVariable("BRIMVALE_SCREENSHOTS");
    struct Case {
        QSize size;
        // Whether both panes show at once. When false, the local pane shows alone with the
        // destination strip below it.
        bool sideBySide;
        // Whether the transfer card is shown in the window.
        bool card;
    };
    // The card depends on width and height together: a height of 700 is enough at a width of 800,
    // but at a width of 700 it takes 800. At 1200 by 500 there is room for both panes and none for
    // the card.
    const Case cases[] = {{{800, 700}, true, true},
                          {{700, 700}, false, false},
                          {{700, 800}, false, true},
                          {{1200, 500}, true, false}};
    for (const auto& c : cases) {
        view_->resize(c.size);
        QApplication::processEvents();
        // A window cannot be made smaller than its minimum, so the failure message prints the size
        // reached and the minimum hint, which tells a too wide layout from a slow resize.
        ASSERT_TRUE(waitUntil([&] { return view_->size() == c.size; }))
            << view_->width() << "x" << view_->height() << " min " << view_->minimumSizeHint().width() << "x"
            << view_->minimumSizeHint().height();
        // Once the size is reached, the layout work it queued has to run before any geometry is
        // read.
        QApplication::processEvents();
        const QString name = QStringLiteral("%1x%2").arg(c.size.width()).arg(c.size.height());
        auto* strip = view_->findChild<QWidget*>(QStringLiteral("fileDestinationStrip"));
        auto* queue = view_->findChild<QWidget*>(QStringLiteral("fileTransferQueue"));
        // False here means that not both are visible; which one remains is settled in the narrow
        // branch below.
        EXPECT_EQ(local_->isVisible() && remote_->isVisible(), c.sideBySide) << name.toStdString();
        if (c.sideBySide) {
            EXPECT_EQ(local_->geometry().top(), remote_->geometry().top()) << name.toStdString();
            EXPECT_LT(local_->geometry().right(), remote_->geometry().left()) << name.toStdString();
        } else {
            EXPECT_TRUE(local_->isVisible()) << name.toStdString();
            EXPECT_TRUE(strip->isVisible()) << name.toStdString();
            EXPECT_LT(local_->geometry().bottom(), strip->geometry().top()) << name.toStdString();
        }
        EXPECT_EQ(strip->isVisible(), !c.sideBySide) << name.toStdString();
        EXPECT_EQ(queue->isVisible(), c.card) << name.toStdString();
        // The caption needs two panes and a height of at least 540. So 800 by 700 shows it, 1200
        // by 500 does not for want of height, and the two narrow sizes do not for want of a second
        // pane.
        EXPECT_EQ(view_->findChild<QWidget*>(QStringLiteral("filePanesCaption"))->isVisible(),
                  c.sideBySide && c.size.height() >= 540)
            << name.toStdString();
        const QImage image = view_->grab().toImage();
        // A grabbed picture is measured in device pixels: at a ratio of 2 the 800 by 700 window
        // gives 1600 by 1400.
        EXPECT_EQ(image.size(), c.size * image.devicePixelRatio());
        if (!shots.isEmpty()) {
            image.save(QDir(shots).filePath(QStringLiteral("file-window-%1.png").arg(name)));
        }
    }
}

// Every label and button below `root` that is shown smaller than its text needs, or that reaches
// outside the widget holding it, by name.
QStringList clipped(const QWidget& root) {
    QStringList found;
    // The scrolled content must start at the left edge and be no wider than the viewport. A root
    // without this scroll area skips the check.
    if (const auto* scroll = root.findChild<const QScrollArea*>(QStringLiteral("fileWindowScroll"))) {
        const QWidget* content = scroll->widget();
        if (content->x() != 0 || content->width() > scroll->viewport()->width()) {
            found.push_back(QStringLiteral("the content is %1 wide at %2 of the %3 shown")
                                .arg(content->width())
                                .arg(content->x())
                                .arg(scroll->viewport()->width()));
        }
    }
    for (const QWidget* widget : root.findChildren<QWidget*>()) {
        const bool text = qobject_cast<const QLabel*>(widget) || qobject_cast<const QAbstractButton*>(widget);
        // Hidden widgets keep old or default geometry that says nothing about what the user sees,
        // so they are left out.
        if (!text || !widget->isVisibleTo(&root)) {
            continue;
        }
        const QString name = widget->objectName().isEmpty()
                                 ? QString::fromLatin1(widget->metaObject()->className())
                                 : widget->objectName();
        // Starts from the widget's minimum height. For text that wraps, the height it needs at its
        // present width counts too, and the larger of the two is taken, so a label given one line
        // for two lines of text is reported.
        int needed = widget->minimumSizeHint().height();
        if (widget->hasHeightForWidth()) {
            needed = std::max(needed, widget->heightForWidth(widget->width()));
        }
        if (widget->height() < needed) {
            found.push_back(
                QStringLiteral("%1 is %2 high of %3").arg(name).arg(widget->height()).arg(needed));
        }
        const QWidget* holder = widget->parentWidget();
        // geometry() is in the holder's coordinates, so it is compared with a rectangle of the
        // holder's size placed at the origin.
        if (holder != nullptr && !QRect(QPoint(), holder->size()).contains(widget->geometry())) {
            found.push_back(name + QStringLiteral(" reaches outside ") + holder->objectName());
        }
        // The content scrolls up and down only: whatever lies right of the visible part is cut.
        const auto* scroll = root.findChild<const QScrollArea*>(QStringLiteral("fileWindowScroll"));
        // Widgets outside the scroll area are left to the check above. The test on ancestry is
        // also needed for mapTo(), which requires the target to be a parent of the widget.
        if (scroll != nullptr && scroll->viewport()->isAncestorOf(widget)) {
            const QRect shown(widget->mapTo(scroll->viewport(), QPoint()), widget->size());
            // QRect::right() is the last pixel inside, one less than left plus width. In a
            // viewport 570 wide a widget that ends at the edge has right() = 569 and passes; at
            // 570 it is reported as reaching 571.
            if (shown.left() < 0 || shown.right() >= scroll->viewport()->width()) {
                found.push_back(QStringLiteral("%1 reaches %2 of the %3 shown")
                                    .arg(name)
                                    .arg(shown.right() + 1)
                                    .arg(scroll->viewport()->width()));
            }
        }
    }
    return found;
}

// At the sizes people use, with the history folded and open, each list shows at least three rows
// and no header, button or footer is squeezed or cut; what does not fit scrolls.
TEST_F(FileTransferViewPeersTest, AtEverySizeEachListShowsAFewRowsAndNothingIsClipped) {
    FileWindowPeers peers({});
    // Eight files a side are more than the three rows asked for, so the lists have enough to fill
    // them.
    for (int i = 0; i < 8; ++i) {
        writeTestFile(peers.herePath(QStringLiteral("Documents/file %1.txt").arg(i)), 100 + i);
        writeTestFile(peers.peerPath(QStringLiteral("Documents/peer %1.txt").arg(i)), 200 + i);
    }
    open(peers);
    browseBoth(peers, QStringLiteral("Documents"), QStringLiteral("Documents"));
    view_->selectLocal({QStringLiteral("file 1.txt")});
    const QString shots = qEnvironmentVariable("BRIMVALE_SCREENSHOTS");
    // This size depends on the machine the test runs on, so the expectations in the loop are
    // derived from the width and not listed for each size.
    const QSize screen = QGuiApplication::primaryScreen()->availableSize();
    // In the main window the view has the width beside the sidebar (230): 570 and 794 of windows
    // 800 and 1024 wide.
    for (const QSize size :
         {QSize(800, 700), QSize(1000, 700), QSize(1024, 700), screen, QSize(570, 700), QSize(794, 700)}) {
        for (const bool history : {false, true}) {
            const QString name = QStringLiteral("%1x%2%3")
                                     .arg(size.width())
                                     .arg(size.height())
                                     .arg(history ? QStringLiteral("-history") : QString());
            SCOPED_TRACE(name.toStdString());
            view_->resize(size);
            // Unfolding the card takes height from the panes, which makes it the harder case for
            // the rows and the buttons.
            view_->findChild<FileTransferQueueView*>(QStringLiteral("fileTransferQueue"))
                ->setExpanded(history);
            QApplication::processEvents();
            ASSERT_TRUE(waitUntil([&] { return view_->size() == size; }));
            QApplication::processEvents();
            // Narrow, one pane shows at a time (the device switch chooses it).
            ASSERT_TRUE(local_->isVisible());
            // The two panes stand side by side from a width of 760. Of the fixed sizes only 570
            // falls below that; 794 and 800 are above.
            EXPECT_EQ(remote_->isVisible(), size.width() >= 760);
            for (const FileBrowserPane* pane : {local_, remote_}) {
                const auto* list = pane->findChild<QListView*>(QStringLiteral("filePaneList"));
                if (!pane->isVisible()) {
                    continue;
                }
                ASSERT_TRUE(list->isVisible());
                // Three rows of 52 pixels make 156. The viewport is measured and not the list, so
                // frames and scroll bars do not count as room for rows.
                EXPECT_GE(list->viewport()->height(), 3 * 52) << pane->objectName().toStdString();
            }
            const QStringList cut = clipped(*view_);
            EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
            if (!shots.isEmpty()) {
                view_->grab().save(QDir(shots).filePath(QStringLiteral("file-window-rows-%1.png").arg(name)));
            }
        }
    }
}

// Opening folders on the other computer, or here, leaves the window where the user scrolled it:
// the header with Delete stays in view, at the size of a small screen and in the host's sheet.
TEST_F(FileTransferViewPeersTest, OpeningFoldersKeepsTheWindowWhereItWasScrolled) {
    // Each size gets its own peers and window, because a round ends three folders deep on the
    // panes it visits.
    for (const QSize size : {QSize(880, 620), QSize(1000, 720), QSize(570, 620)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        FileWindowPeers peers({});
        // Both computers get the same folders, so one loop can walk either side by the same names.
        for (const char* folder : {"Documents/One/Two/Three", "Documents/Inner"}) {
            QDir().mkpath(peers.peerPath(QString::fromLatin1(folder)));
            QDir().mkpath(peers.herePath(QString::fromLatin1(folder)));
        }
        for (int i = 0; i < 6; ++i) {
            writeTestFile(peers.peerPath(QStringLiteral("Documents/One/peer %1.txt").arg(i)), 10 + i);
            writeTestFile(peers.herePath(QStringLiteral("Documents/One/here %1.txt").arg(i)), 10 + i);
        }
        open(peers, size);
        browseBoth(peers, QStringLiteral("Documents"), QStringLiteral("Documents"));
        QApplication::processEvents();
        auto* scroll = view_->findChild<QScrollArea*>(QStringLiteral("fileWindowScroll"));
        ASSERT_NE(scroll, nullptr);
        auto* remove = view_->findChild<QPushButton*>(QStringLiteral("deleteFiles"));
        ASSERT_NE(remove, nullptr);
        // The position the window opened at. All later positions in this round are compared with
        // it, and not with the one just before, so small shifts cannot add up unseen.
        const int start = scroll->verticalScrollBar()->value();
        for (const bool remoteSide : {true, false}) {
            FileBrowserPane* pane = remoteSide ? remote_ : local_;
            // At a narrow size one pane is hidden and cannot be clicked, so only the visible one
            // is walked.
            if (!pane->isVisible()) {
                continue;
            }
            const auto path = [&] {
                return remoteSide ? peers.here().snapshot().path : peers.here().local().path();
            };
            // The folders lie inside one another, so each click needs the listing the previous one
            // brought: Documents, then Documents/One, Documents/One/Two and
            // Documents/One/Two/Three.
            for (const char* name : {"One", "Two", "Three"}) {
                // Taken before the click, since the wait below recognizes the new folder by its
                // path differing from this one.
                const QString before = path();
                ASSERT_TRUE(clickRow(*pane, QString::fromLatin1(name), false)) << name;
                // The path is tested first: until it changes, the old listing would still look
                // settled.
                ASSERT_TRUE(waitUntil([&] { return path() != before && settled(peers); }));
                QApplication::processEvents();
                EXPECT_EQ(scroll->verticalScrollBar()->value(), start)
                    << "opening " << name << (remoteSide ? " there" : " here") << " scrolled the window";
                // The button's rectangle is carried into viewport coordinates, and the whole of it
                // must lie inside, so a Delete cut at the edge fails as well.
                const QRect shown(remove->mapTo(scroll->viewport(), QPoint()), remove->size());
                EXPECT_TRUE(scroll->viewport()->rect().contains(shown)) << "Delete left the view";
            }
        }
        // The window goes before the peers of this round do.
        view_.reset();
    }
}

// A name in a list has the room the row can give it: at the sizes of small screens, and beside
// the main window's sidebar, a name cut in its middle keeps its start and its extension.
TEST_F(FileTransferViewPeersTest, ANameInTheListsKeepsItsStartAndItsExtension) {
    FileWindowPeers peers({});
    // Three kinds of name are tried: a short one that should fit, a long one with a single
    // extension and a long one with a double extension.
    const QString longName = QStringLiteral("quarterly report for the board, final version.part");
    const QString archive = QStringLiteral("quarterly report for the board, final version.tar.gz");
    for (const QString& name : {QStringLiteral("big.bin.part"), longName, archive}) {
        writeTestFile(peers.herePath(QStringLiteral("Documents/") + name), 1'234'567);
        writeTestFile(peers.peerPath(QStringLiteral("Documents/") + name), 1'234'567);
    }
    open(peers, QSize(880, 620));
    browseBoth(peers, QStringLiteral("Documents"), QStringLiteral("Documents"));
    const QString shots = qEnvironmentVariable("BRIMVALE_SCREENSHOTS");
    for (const QSize size :
         {QSize(880, 620), QSize(1024, 700), QSize(570, 620), QSize(650, 620), QSize(760, 620)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        view_->resize(size);
        ASSERT_TRUE(waitUntil([&] { return view_->size() == size; }));
        QApplication::processEvents();
        for (FileBrowserPane* pane : {local_, remote_}) {
            if (!pane->isVisible()) {
                continue;
            }
            auto* list = pane->findChild<QListView*>(QStringLiteral("filePaneList"));
            ASSERT_NE(list, nullptr);
            // The list's own delegate is asked for the text it would show, with the list's present
            // width and font, so no pixels need to be read.
            auto* rows = qobject_cast<FileEntryDelegate*>(list->itemDelegate());
            ASSERT_NE(rows, nullptr);
            const auto shownName = [&](const QString& name) {
                // The size given is the size of the files written above, so the room the size
                // column takes is the same as in the real rows.
                return rows->shownName(name, 1'234'567, list->viewport()->width(), list->font());
            };
            for (const QString& name : {QStringLiteral("big.bin.part"), longName}) {
                const QString shown = shownName(name);
                // Either the whole name or its first three letters and its extension right after
                // the ellipsis: the long name may read "qua" and more, then the ellipsis and
                // ".part".
                EXPECT_TRUE(shown == name ||
                            (shown.startsWith(name.left(3)) && shown.endsWith(QStringLiteral("\u2026.part"))))
                    << pane->objectName().toStdString() << " shows " << shown.toStdString();
            }
            EXPECT_EQ(shownName(QStringLiteral("big.bin.part")), QStringLiteral("big.bin.part"))
                << pane->objectName().toStdString() << ": a short name is shown whole";
            const QString shownArchive = shownName(archive);
            EXPECT_TRUE(shownArchive == archive || (shownArchive.startsWith(archive.left(3)) &&
                                                    shownArchive.endsWith(QStringLiteral("\u2026.tar.gz"))))
                << pane->objectName().toStdString() << " shows " << shownArchive.toStdString();
        }
        if (!shots.isEmpty()) {
            view_->grab().save(QDir(shots).filePath(
                QStringLiteral("file-window-names-%1x%2.png").arg(size.width()).arg(size.height())));
        }
    }
    // Rows narrower than any pane of the window gets: the size column gives the name what it can
    // spare, then leaves; a cut name keeps its start and its extension, a folder its two ends.
    FileEntryDelegate rows;
    // The font of the window's list is used so that the widths below mean the same as in a real
    // row.
    const QFont font = local_->findChild<QListView*>(QStringLiteral("filePaneList"))->font();
    EXPECT_EQ(rows.shownName(QStringLiteral("big.bin.part"), 1'234'567, 240, font),
              QStringLiteral("big.bin.part"));
    // The long name does not fit at any of these widths, so here the cut form is required and the
    // whole name is no longer accepted.
    for (const int width : {200, 240, 320}) {
        SCOPED_TRACE(width);
        const QString shown = rows.shownName(longName, 1'234'567, width, font);
        EXPECT_TRUE(shown.startsWith(QStringLiteral("qua")) && shown.endsWith(QStringLiteral("\u2026.part")))
            << shown.toStdString();
        // No size marks a folder, whose name has no extension to keep. It is cut to its two ends,
        // so "qu" and "rt" are what remains certain of a name ending in ".part".
        const QString folder = rows.shownName(longName, std::nullopt, width, font);
        EXPECT_TRUE(folder.startsWith(QStringLiteral("qu")) && folder.endsWith(QStringLiteral("rt")))
            << folder.toStdString();
        // A compressed archive keeps its whole double extension, which says what it is.
        for (const QString& compressed :
             {QStringLiteral("quarterly-report-of-the-northern-region-2025.tar.gz"),
              QStringLiteral("quarterly-report-of-the-northern-region-2025.TAR.XZ")}) {
            // Both ".tar.gz" and ".TAR.XZ" are 7 characters long, so right(7) is the whole double
            // extension in its own case. It must follow the ellipsis directly.
            const QString cut = rows.shownName(compressed, 1'234'567, width, font);
            EXPECT_TRUE(cut.startsWith(QStringLiteral("q")) &&
                        cut.endsWith(QStringLiteral("\u2026") + compressed.right(7)))
                << cut.toStdString();
        }
    }
    // A plain ".tar" keeps its one extension.
    const QString plain = QStringLiteral("quarterly-report-of-the-northern-region-2025-and-more.tar");
    // The ellipsis has to stand right before ".tar", so no piece of "more" may be taken for part
    // of the extension.
    EXPECT_TRUE(rows.shownName(plain, 1'234'567, 240, font).endsWith(QStringLiteral("\u2026.tar")));
}

// What the screens draw that a font or the icon set cannot: each character of a label's or a
// button's text that its font (with the desktop's fallbacks) has no glyph for, and each symbol the
// icon set does not have, with the widget that shows it.
QStringList undrawable(const QWidget& root) {
    QStringList missing;
    const auto check = [&](const QWidget& widget, const QString& text) {
        const QFontMetrics metrics(widget.font());
        // Going by UCS-4 code points keeps a character beyond U+FFFF in one piece, where QString's
        // own units would give two surrogates that no font can answer for.
        for (const char32_t c : text.toUcs4()) {
            // Plain ASCII is taken as drawable and not looked up.
            if (c > 0x7f && !metrics.inFontUcs4(c)) {
                // The code is padded to four hexadecimal digits: the middle dot, 0xB7, is reported
                // as U+00b7.
                missing.push_back(QStringLiteral("%1: U+%2 in \"%3\"")
                                      .arg(widget.objectName())
                                      .arg(static_cast<uint>(c), 4, 16, QLatin1Char('0'))
                                      .arg(text));
            }
        }
    };
    // Text is checked for labels and buttons. For an icon the name alone matters, and it is
    // reported when the icon set does not know it.
    for (const QWidget* widget : root.findChildren<QWidget*>()) {
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            check(*widget, label->text());
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            check(*widget, button->text());
        } else if (const auto* icon = qobject_cast<const TolmIcon*>(widget);
                   icon && !isKnownTolmIcon(icon->name())) {
            missing.push_back(widget->objectName() + QStringLiteral(": no symbol ") + icon->name());
        }
    }
    return missing;
}

TEST_F(FileTransferViewPeersTest, EveryCharacterAndSymbolTheWindowDrawsHasAGlyph) {
    FileWindowPeers peers({});
    writeTestFile(peers.herePath(QStringLiteral("Documents/a.txt")), 10);
    writeTestFile(peers.peerPath(QStringLiteral("Documents/b.txt")), 20);
    open(peers);
    browseBoth(peers, QStringLiteral("Documents"), QStringLiteral("Documents"));
    view_->selectRemote({QStringLiteral("b.txt")});
    QApplication::processEvents();
    const QStringList inWindow = undrawable(*view_);
    EXPECT_TRUE(inWindow.isEmpty()) << inWindow.join(QLatin1Char('\n')).toStdString();

    // The card is also built on its own with made-up items, so that the symbols for pausing,
    // resuming and revealing are all drawn without a real transfer.
    FileTransferQueueView queue;
    FileTransferQueueView::Inputs inputs;
    inputs.peerName = QStringLiteral("Studio");
    inputs.canPause = true;
    // Varies what decides a row's buttons, namely whether the item is active, whether it is paused
    // and where its file lies. The rest is fixed at 50 of 100 bytes.
    const auto item = [](const char* id, bool active, bool paused, std::optional<QString> url) {
        return FileTransferItem{QString::fromLatin1(id),
                                QStringLiteral("x.bin"),
                                true,
                                100,
                                50,
                                QStringLiteral("Sending"),
                                active,
                                std::move(url),
                                std::nullopt,
                                paused};
    };
    // One moving item, one paused and one finished with a file to reveal.
    inputs.items = {item("a", true, false, std::nullopt), item("b", true, true, std::nullopt),
                    item("c", false, false, QStringLiteral("/tmp/x.bin"))};
    queue.setInputs(inputs);
    queue.setExpanded(true);
    queue.resize(600, 400);
    queue.show();
    QApplication::processEvents();
    // The two active items have the button, as pause for one and as resume for the other; the
    // finished one has none. This makes sure the symbols were there to be checked.
    EXPECT_EQ(queue.findChildren<QToolButton*>(QStringLiteral("fileTransferPause")).size(), 2);
    const QStringList inCard = undrawable(queue);
    EXPECT_TRUE(inCard.isEmpty()) << inCard.join(QLatin1Char('\n')).toStdString();
    if (const QString shots = qEnvironmentVariable("BRIMVALE_SCREENSHOTS"); !shots.isEmpty()) {
        queue.grab().save(QDir(shots).filePath(QStringLiteral("file-window-queue-symbols.png")));
    }
}

// After the link is lost a batch waits, paused, for the same device: the card must not read
// "Transferring" nor offer a pause that nothing would carry.
TEST(FileTransferQueueCard, ACardWhoseItemsCannotMoveSaysPausedAndOffersNoPause) {
    struct Case {
        const char* what;
        // Belongs to the whole card and not to the item, which stays active in all three cases.
        bool connected;
        bool paused;
        const char* title;
        const char* percent;
        const char* button;  // the pause button's name, or "" for none
    };
    // In each case 810 of 1,000 bytes are done, which is 81%. In the last the item's own paused
    // flag is false, so the title must follow the lost connection; resuming is not offered there
    // either.
    const Case cases[] = {
        {"moving", true, false, "Transferring 1", "81%", "Pause transfer big.bin"},
        {"paused here", true, true, "Paused 1", "Paused \u00B7 81%", "Resume transfer big.bin"},
        {"link lost", false, false, "Paused 1", "Paused \u00B7 81%", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileTransferQueueView queue;
        FileTransferQueueView::Inputs inputs;
        inputs.peerName = QStringLiteral("Studio");
        inputs.canPause = true;
        inputs.connected = c.connected;
        inputs.items = {
            FileTransferItem{QString(64, QLatin1Char('a')), QStringLiteral("big.bin"), true, 1'000, 810,
                             c.connected ? QStringLiteral("Sending")
                                         : QStringLiteral("Paused. Reconnect to the same device to resume."),
                             true, std::nullopt, std::nullopt, c.paused}};
        queue.setInputs(inputs);
        queue.resize(600, 300);
        queue.show();
        // The title and the percentage are read while the card is still folded; the buttons need
        // the row, so it is unfolded after that.
        EXPECT_EQ(queue.findChild<QLabel*>(QStringLiteral("fileTransferQueueTitle"))->text(),
                  QString::fromUtf8(c.title));
        EXPECT_EQ(queue.findChild<QLabel*>(QStringLiteral("fileTransferQueuePercent"))->text(),
                  QString::fromUtf8(c.percent));
        queue.setExpanded(true);
        QApplication::processEvents();
        const auto* pause = queue.findChild<QToolButton*>(QStringLiteral("fileTransferPause"));
        // A missing button gives a null string, which Qt compares equal to an empty one, so a
        // single check covers both the button's name and its absence.
        EXPECT_EQ(pause != nullptr ? pause->accessibleName() : QString(), QString::fromUtf8(c.button));
        // Cancelling stays possible in all three cases, with the connection lost as well.
        EXPECT_NE(queue.findChild<QToolButton*>(QStringLiteral("fileTransferCancel")), nullptr);
    }
}

// A stopped item's sentence tells what to do next, and a received one that stopped midway says
// where what arrived is kept; at the widths the card has in the window both wrap and show whole,
// in every language of the app.
TEST(FileTransferQueueCard, AStoppedItemsLongSentenceShowsWhole) {
    testing::TemporaryHome home;  // the language chosen here is this test's own
    // The sentence as a peer sends it, in English. The card shows it through localizedPeerText(),
    // so the test looks for the translated form and not for this one.
    const QString swapped = QString::fromUtf8(
        "\u201CPayload/a/big.bin\u201D could not be placed: a folder on its way on the receiving computer "
        "was "
        "replaced by a link or removed. Send the item again to receive it anew.");
    FileTransferQueueView queue;
    FileTransferQueueView::Inputs inputs;
    inputs.peerName = QStringLiteral("Studio");
    inputs.canPause = true;
    inputs.connected = true;
    // Received midway: what arrived stays in the folder the row names and shows.
    inputs.items = {FileTransferItem{
        QString(64, QLatin1Char('a')), QStringLiteral("Payload"), false, 118'000'000, 100'000'000, swapped,
        false, QStringLiteral("/home/me/Downloads/Brimvale/Payload (1)"), std::nullopt, false}};
    std::vector<QString> revealed;
    // Records the path that the row's button hands over, which the click at the end of the test
    // relies on.
    queue.reveal = [&](const QString& path) { revealed.push_back(path); };
    queue.setInputs(inputs);
    queue.setExpanded(true);
    AppLanguageModel language;
    for (const AppLanguage chosen :
         {AppLanguage::english, AppLanguage::simplifiedChinese, AppLanguage::traditionalChinese}) {
        language.setLanguage(chosen);
        // The same inputs are given again after each change of language, so the card is fed once
        // more under the language now chosen.
        queue.setInputs(inputs);
        // The card spans the window less its margins: 880 and 1024 wide windows, and the narrow
        // column beside the main window's sidebar.
        for (const int width : {540, 848, 992}) {
            SCOPED_TRACE(chosen.rawValue().toStdString() + " at " + std::to_string(width));
            queue.resize(width, 400);
            queue.show();
            QApplication::processEvents();
            auto* status = queue.findChild<QLabel*>(QStringLiteral("fileTransferStatus"));
            ASSERT_NE(status, nullptr);
            // The sentence only has to come first, as the status line may go on after it.
            EXPECT_TRUE(status->text().startsWith(localizedPeerText(swapped)))
                << status->text().toStdString();
            auto* kept = queue.findChild<QLabel*>(QStringLiteral("fileTransferKept"));
            ASSERT_NE(kept, nullptr) << "nothing says that what arrived was kept";
            // The item is called "Payload" but its folder is "Payload (1)", so the label passes
            // only if it takes the name from the kept path.
            EXPECT_TRUE(kept->text().contains(QStringLiteral("Payload (1)"))) << kept->text().toStdString();
            // Wrapped text grows taller as the card gets narrower, so the check is repeated at
            // each width and in each language.
            const QStringList cut = testing::cutTexts(queue);
            EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
        }
        if (const QString shots = qEnvironmentVariable("BRIMVALE_SCREENSHOTS"); !shots.isEmpty()) {
            queue.grab().save(QDir(shots).filePath(
                QStringLiteral("file-transfer-stopped-row-%1.png").arg(chosen.rawValue())));
        }
    }
    language.setLanguage(AppLanguage::system);  // the tests after this one read the desktop's
    auto* show = queue.findChild<QToolButton*>(QStringLiteral("fileTransferReveal"));
    ASSERT_NE(show, nullptr);
    QTest::mouseClick(show, Qt::LeftButton);
    // One click hands over one path, the full path of the kept folder.
    EXPECT_EQ(revealed, std::vector<QString>{QStringLiteral("/home/me/Downloads/Brimvale/Payload (1)")});
}

TEST(FileTransferQueueCard, RowsRunNewestFirstAndTheirButtonsSayWhatTheyDo) {
    FileTransferQueueView queue;
    FileTransferQueueView::Inputs inputs;
    inputs.peerName = QStringLiteral("Studio");
    inputs.canPause = true;
    // With 1,500 of 2,000 bytes done this item gives the card its 75%. The next has 0 of 0 bytes
    // and adds nothing to that figure.
    FileTransferItem first{QString(64, QLatin1Char('a')),
                           QStringLiteral("first.bin"),
                           true,
                           2'000,
                           1'500,
                           QStringLiteral("Sending (resumable)"),
                           true,
                           std::nullopt,
                           QStringLiteral("Documents/In"),
                           false};
    // Active and paused with a size of zero, which is what keeps the pause button away until the
    // size is changed further down.
    FileTransferItem second{QStringLiteral("b"),
                            QStringLiteral("second.bin"),
                            false,
                            0,
                            0,
                            QStringLiteral("Receiving"),
                            true,
                            std::nullopt,
                            std::nullopt,
                            true};
    FileTransferItem done{QStringLiteral("c"),
                          QStringLiteral("done.txt"),
                          false,
                          10,
                          10,
                          QStringLiteral("Completed"),
                          false,
                          QStringLiteral("/tmp/done.txt"),
                          QStringLiteral("/"),
                          false};
    inputs.items = {first, second, done};
    queue.setInputs(inputs);
    queue.resize(600, 300);
    queue.show();
    // Two items are active, and the paused one is counted with them. The title speaks of
    // transferring as long as one of them still moves.
    EXPECT_EQ(queue.findChild<QLabel*>(QStringLiteral("fileTransferQueueTitle"))->text(),
              QStringLiteral("Transferring 2"));
    EXPECT_EQ(queue.findChild<QLabel*>(QStringLiteral("fileTransferQueuePercent"))->text(),
              QStringLiteral("75%"));

    std::vector<std::pair<QString, bool>> pauses;
    std::vector<QString> cancels;
    std::vector<QString> revealed;
    // The second argument tells the two uses of the button apart: true asks for a pause, false for
    // resuming.
    QObject::connect(&queue, &FileTransferQueueView::pauseRequested, [&](const QString& id, bool pause) {
        pauses.push_back({id, pause});
    });
    QObject::connect(&queue, &FileTransferQueueView::cancelRequested,
                     [&](const QString& id) { cancels.push_back(id); });
    queue.reveal = [&](const QString& path) { revealed.push_back(path); };
    queue.setExpanded(true);
    QApplication::processEvents();

    // Looks the row up afresh on each call, so it also works after the card has been given new
    // inputs.
    const auto row = [&](const QString& id) {
        return queue.findChild<QWidget*>(QStringLiteral("fileTransferRow:") + id);
    };
    ASSERT_NE(row(QStringLiteral("c")), nullptr);
    // The inputs are given as first, second, done, and the rows must stand the other way round,
    // with the last one given on top.
    EXPECT_LT(row(QStringLiteral("c"))->y(), row(QStringLiteral("b"))->y());
    EXPECT_LT(row(QStringLiteral("b"))->y(), row(first.id)->y());
    // An empty item cannot be paused; a paused one offers to resume.
    EXPECT_EQ(row(QStringLiteral("b"))->findChild<QToolButton*>(QStringLiteral("fileTransferPause")),
              nullptr);
    auto* pause = row(first.id)->findChild<QToolButton*>(QStringLiteral("fileTransferPause"));
    EXPECT_EQ(pause->accessibleName(), QStringLiteral("Pause transfer first.bin"));
    QTest::mouseClick(pause, Qt::LeftButton);
    QTest::mouseClick(row(QStringLiteral("b"))->findChild<QToolButton*>(QStringLiteral("fileTransferCancel")),
                      Qt::LeftButton);
    QTest::mouseClick(row(QStringLiteral("c"))->findChild<QToolButton*>(QStringLiteral("fileTransferReveal")),
                      Qt::LeftButton);
    // Only the click on the first row may have asked for a pause; cancelling and revealing go
    // through their own channels.
    EXPECT_EQ(pauses, (std::vector<std::pair<QString, bool>>{{first.id, true}}));
    EXPECT_EQ(cancels, std::vector<QString>{QStringLiteral("b")});
    EXPECT_EQ(revealed, std::vector<QString>{QStringLiteral("/tmp/done.txt")});
    // Sizes are rounded to whole thousands, so 1,500 and 2,000 bytes both read 2 KB. The
    // "(resumable)" of the item's status is left out of the row.
    EXPECT_EQ(row(first.id)->findChild<QLabel*>(QStringLiteral("fileTransferStatus"))->text(),
              QStringLiteral("Sending \u00B7 2 KB / 2 KB"));

    // The flag was already true; the new size of 5 is what makes the button appear. The inputs
    // hold copies of the items, so the list has to be assigned again for the change to count.
    second.paused = true;
    second.size = 5;
    inputs.items = {first, second, done};
    queue.setInputs(inputs);
    QApplication::processEvents();
    // Searched for again after setInputs(), because pointers into the rows from before may no
    // longer be valid.
    auto* resume = row(QStringLiteral("b"))->findChild<QToolButton*>(QStringLiteral("fileTransferPause"));
    ASSERT_NE(resume, nullptr);
    QTest::mouseClick(resume, Qt::LeftButton);
    // The click on a paused item asks for the opposite of a pause.
    EXPECT_EQ(pauses.back(), (std::pair<QString, bool>{QStringLiteral("b"), false}));
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

// The screens around the panes: the panel without a computer, the destination sheet and the
// transfers sheet, saved for a look when asked.
TEST(FileTransferViewScreens, WithoutAComputerThePanelOffersTheConnectActionAndTheSheetsOpen) {
    // Declared before the model and the window, so it is destroyed after them and its folders last
    // as long as they are in use.
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("Brimvale/Inbox"));
    FileTransferModel::Options options;
    // The single root maps the name shown in the window to a folder inside the temporary home,
    // which keeps the test away from the user's own files.
    options.roots =
        SharedRoots{{QStringLiteral("Brimvale"), QDir(home.path()).filePath(QStringLiteral("Brimvale"))}};
    options.destination = home.path();
    options.engine.tick = false;
    FileTransferModel model(options);
    int connects = 0;
    // The callback is what the connect button on the empty remote side calls; it only counts here.
    FileTransferView view(model, false, [&] { ++connects; });
    EXPECT_EQ(view.minimumSize(), QSize(920, 640));
    // The minimum of 920 by 640 just checked would keep the window from reaching the narrower
    // sizes used below, so it is lifted first.
    view.setMinimumSize(0, 0);
    view.resize(700, 700);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(waitUntil([&] { return !model.local().loading() && model.local().entries().size() == 1; }));
    const QString shots = qEnvironmentVariable("BRIMVALE_SCREENSHOTS");
    const auto save = [&](QWidget& widget, const QString& name) {
        if (!shots.isEmpty()) {
            widget.grab().save(QDir(shots).filePath(QStringLiteral("file-window-%1.png").arg(name)));
        }
    };
    // Narrow but with no computer: the two-pane arrangement, with no device switch and no strip.
    EXPECT_TRUE(view.findChild<QWidget*>(QStringLiteral("fileRemoteDisconnected"))->isVisible());
    EXPECT_FALSE(view.findChild<QWidget*>(QStringLiteral("file-device-switch"))->isVisible());
    EXPECT_FALSE(view.findChild<QWidget*>(QStringLiteral("fileDestinationStrip"))->isVisible());
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("fileAvailabilityNote"))->text(),
              QStringLiteral("\u24D8  Local files and transfer history are available offline."));
    save(view, QStringLiteral("disconnected"));
    // One click must reach the callback exactly once.
    QTest::mouseClick(view.findChild<QPushButton*>(QStringLiteral("fileRemoteConnect")), Qt::LeftButton);
    EXPECT_EQ(connects, 1);

    // With the remote side as the source, the destination is a folder on this computer, so the
    // sheet browses local folders.
    view.chooseSide(FileSide::remote);
    view.openDestinationPicker();
    auto* picker = view.findChild<FileDestinationPicker*>(QStringLiteral("fileDestinationPicker"));
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(picker));
    auto* use = picker->findChild<QPushButton*>(QStringLiteral("fileDestinationUse"));
    EXPECT_TRUE(use->isEnabled());
    // The sheet moves the model's own local folder, the one the pane behind it lists too. This is
    // why cancelling has to bring the earlier folder back.
    Q_EMIT picker->findChild<FileBrowserPane*>(QStringLiteral("fileDestinationPane"))
        ->browseRequested(QStringLiteral("Brimvale/Inbox"));
    ASSERT_TRUE(waitUntil([&] { return model.local().path() == QLatin1String("Brimvale/Inbox"); }));
    save(*picker, QStringLiteral("destination"));
    // Cancelling lists the folder shown when the sheet opened.
    picker->reject();
    ASSERT_TRUE(waitUntil(
        [&] { return model.local().path() == QLatin1String("Brimvale") && !model.local().loading(); }));

    // Compact: "Transfers" opens the sheet instead of unfolding the card.
    view.setMinimumSize(0, 0);
    // The layout is worked out after the resize, so the test waits for the compact flag before it
    // presses the button whose effect depends on it.
    view.resize(700, 600);
    ASSERT_TRUE(waitUntil([&] { return view.layoutFlags().compact; }));
    QTest::mouseClick(view.findChild<QPushButton*>(QStringLiteral("file-transfers")), Qt::LeftButton);
    // The click returns with the sheet already there, so the sheet does not block its caller and
    // can be searched for straight away.
    auto* sheet = view.findChild<QDialog*>(QStringLiteral("fileTransfersSheet"));
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    // Nothing has been transferred by this model, so the sheet has to show its empty notice.
    EXPECT_TRUE(sheet->findChild<QLabel*>(QStringLiteral("fileTransferQueueEmpty"))->isVisible());
    save(*sheet, QStringLiteral("transfers"));
    sheet->accept();
}

}  // namespace
}  // namespace brimvale
