// The file window through a live switch of the app language, on a desktop of its own (Xvfb with
// icewm): what the user opened, selected and scrolled with the X server's pointer stays, and every
// word the window shows or speaks is said again in the new language.
#include "files/window/elided_label.h"
#include "files/window/file_destination_picker.h"
#include "files/window/file_entry_delegate.h"
#include "files/window/file_window_on_a_desktop.h"
#include "files/window/file_window_strips.h"
#include "foundation/localization/app_language_model.h"
#include "testing/support/cut_texts.h"
#include "testing/support/pixel_contrast.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace brimvale {
namespace {

using testing::clickThroughX;
using testing::FileWindowPeers;
using testing::waitUntil;
using testing::writeTestFile;
using testing::xdotool;

using FileWindowLanguageTest = testing::FileWindowOnADesktop;

// The height inside a row handed to rowOnScreen for a plain click. It is half of the delegate's
// row height by integer division, so a change of the row height moves these clicks along with it.
constexpr int kRowMiddle = FileEntryDelegate::kRowHeight / 2;

// `notches` turns of the X server's wheel, away from the user (`up`) or towards, over `at` of
// `widget`.
bool wheelThroughX(const QWidget& widget, QPoint at, int notches, bool up) {
    // Without a place on screen there is nowhere to send the pointer: the empty optional ends the
    // function with false before xdotool runs, and the caller's ASSERT_TRUE stops the test.
    const std::optional<QPoint> global = testing::onScreen(widget, at);
    // One xdotool call moves and turns: --sync holds the clicks back until the pointer has
    // arrived. X reports the wheel as buttons, 4 for up and 5 for down, so ten notches are ten
    // clicks of one button, 60 ms apart, or a little over half a second.
    return global &&
           xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global->x()),
                    QString::number(global->y()), QStringLiteral("click"), QStringLiteral("--repeat"),
                    QString::number(notches), QStringLiteral("--delay"), QStringLiteral("60"),
                    up ? QStringLiteral("4") : QStringLiteral("5")});
}

// One word of the window: where it is read, and how it reads in each language.
struct Said {
    // Names the row in a failure only; it takes no part in the comparison.
    const char* what;
    // Called again at each poll, so it has to fetch the text of the moment and not hold on to one
    // read earlier.
    std::function<QString()> read;
    QString english;
    QString chinese;
};

// What the window showed the user before the switch, read again after it.
struct ViewState {
    QString localPath;
    QString remotePath;
    // Compared as a set, so the order in which the names were picked does not count.
    QSet<QString> remoteSelection;
    int localScroll = 0;
    int windowScroll = 0;
    // The error as the window keeps it, not the sentence in the banner. It has to compare equal
    // before and after a switch while the banner's words differ, so it must not depend on the
    // language.
    std::optional<QString> error;
    bool queueExpanded = false;
    // Compared by address only: the same widget must have the keyboard after the switch, not a new
    // one under the same name.
    QWidget* focused = nullptr;
};

// Readers of the words of the control named `name` inside `in`: a label's text, a tip, a spoken
// name, a button's text.
std::function<QString()> label(QWidget* in, const char* name) {
    // The lookup happens when the reader runs, not when it is made, so a label that was replaced
    // in between is still found. A label of this name has to be under `in` at every call. Only the
    // pointers are captured: `in` must outlive the reader, and `name` is meant for string
    // literals.
    return [in, name] { return in->findChild<QLabel*>(QString::fromLatin1(name))->text(); };
}
std::function<QString()> tip(QWidget* in, const char* name) {
    // Looks for a plain QWidget, as a tip can sit on a button, a check box or a label alike.
    return [in, name] { return in->findChild<QWidget*>(QString::fromLatin1(name))->toolTip(); };
}
std::function<QString()> spoken(QWidget* in, const char* name) {
    // The accessible name is what a screen reader says. It is set apart from the visible text, so
    // a control can show the new language and still speak the old one; hence the separate rows for
    // both.
    return [in, name] { return in->findChild<QWidget*>(QString::fromLatin1(name))->accessibleName(); };
}
std::function<QString()> button(QWidget* in, const char* name) {
    // QAbstractButton covers push buttons, tool buttons and check boxes, so the switches of the
    // window go through the same reader as its buttons.
    return [in, name] { return in->findChild<QAbstractButton*>(QString::fromLatin1(name))->text(); };
}

// Each row whose text is not yet the one of `chinese` (or English), as "what: shown".
QStringList unsaid(const std::vector<Said>& words, bool chinese) {
    // Stays empty when the whole table matches, which is what the waits below poll for. With
    // `chinese` true, a title still reading "File transfer" adds "title: File transfer".
    QStringList wrong;
    for (const Said& said : words) {
        const QString shown = said.read();
        // An exact comparison: spaces, arrows and dots count, so a changed separator in the window
        // needs the same change in the tables.
        if (shown != (chinese ? said.chinese : said.english)) {
            wrong << QString::fromUtf8(said.what) + QStringLiteral(": ") + shown;
        }
    }
    return wrong;
}

// The window with a folder open on both sides, the local list scrolled, a sent file in the
// expanded transfer card, an added folder, a remote file selected and the refusal to delete it
// in the banner, with the keyboard on Delete, where the click left it. A switch of the language
// made as Settings makes it says every word again, spoken names and tips too, and changes none
// of that; so does the switch back. The panel that takes the remote pane's place, hidden through
// both switches, speaks the language of the moment once the connection ends.
TEST_F(FileWindowLanguageTest, ALiveSwitchSaysEveryWordAgainAndKeepsWhatTheUserOpened) {
    FileWindowPeers peers({});  // the peer's deletion switch is off
    // Forty notes, numbered 01 to 40, make the local list longer than its viewport. With a list
    // that fits, the wheel step further down could not bring the scroll bar above 0.
    for (int i = 1; i <= 40; ++i) {
        writeTestFile(peers.herePath(QStringLiteral("Documents/note-%1.txt").arg(i, 2, 10, QLatin1Char('0'))),
                      3);
    }
    // The sizes return in the expected words: 12 bytes here give "Sent · 12 bytes / 12 bytes" in
    // the transfer card, and the 12 of old.txt below give "1 selected · 12 bytes" in the remote
    // pane. Change them together.
    writeTestFile(peers.herePath(QStringLiteral("Documents/a-send.txt")), 12);
    writeTestFile(peers.peerPath(QStringLiteral("Documents/old.txt")), 12);
    // Lies outside the folders of both peers and is deleted when the test ends, so it is declared
    // before the hook that captures it. The folder's name, Projects, is expected again in the
    // spoken name of its remove button.
    QTemporaryDir outside;
    ASSERT_TRUE(QDir().mkpath(outside.filePath(QStringLiteral("Projects"))));
    AppLanguageModel language;
    language.setLanguage(AppLanguage::english);
    // A failed ASSERT returns from the test at once, so the way back to English hangs on the scope
    // and not on the last line. Declared after `language`, the guard runs before the model is
    // destroyed.
    const auto english = qScopeGuard([&] { language.setLanguage(AppLanguage::english); });
    // Wide enough for both panes side by side, where the 700 pixels of the next test show one at a
    // time, and low enough that the transfer card has to be scrolled to.
    open(peers, QSize(880, 620));
    ASSERT_TRUE(settled(peers));

    auto* added = view_->findChild<FileAddedFolders*>(QStringLiteral("fileAddedFolders"));
    // Answers the choice of a folder in place of the user, so the click on Add Folder goes on with
    // Projects straight away. It holds `outside` by reference.
    added->chooseFolder = [&] { return outside.filePath(QStringLiteral("Projects")); };
    auto* addFolder = view_->findChild<QPushButton*>(QStringLiteral("fileAddFolder"));
    ASSERT_TRUE(waitUntil([&] { return addFolder->isEnabled(); }));
    ASSERT_TRUE(clickThroughX(*addFolder, addFolder->rect().center(), 1));
    // The remove button comes with the added folder, so finding it shows that the folder has been
    // taken in. The table of words reads its spoken name later and needs it to exist by then.
    ASSERT_TRUE(
        waitUntil([&] { return added->findChild<QToolButton*>(QStringLiteral("fileRemoveFolder")); }));

    // A click on a folder's row opens it, on a file's row selects it.
    const auto clickRow = [&](FileBrowserPane& pane, const QString& name) {
        // Filled in by the polled condition itself, so the click goes to where the row was at the
        // last look. False means either that the row never showed or that the click failed.
        std::optional<QPoint> at;
        return waitUntil([&] { return (at = rowOnScreen(pane, name, kRowMiddle)).has_value(); }) &&
               clickThroughX(*at, 1);
    };
    // The local side starts in Downloads: up to the shared folders first.
    auto* roots = local_->findChild<QToolButton*>(QStringLiteral("filePaneRoots"));
    ASSERT_TRUE(clickThroughX(*roots, roots->rect().center(), 1));
    // An empty path stands for the list of shared folders. The loading flag is waited for as well,
    // so that the row of Documents is looked up in a finished list.
    ASSERT_TRUE(
        waitUntil([&] { return peers.here().local().path().isEmpty() && !peers.here().local().loading(); }));
    ASSERT_TRUE(clickRow(*local_, QStringLiteral("Documents")));
    ASSERT_TRUE(waitUntil([&] { return peers.here().local().path() == QLatin1String("Documents"); }));
    ASSERT_TRUE(clickRow(*remote_, QStringLiteral("Documents")));
    ASSERT_TRUE(waitUntil([&] { return peers.here().snapshot().path == QLatin1String("Documents"); }));
    ASSERT_TRUE(settled(peers));

    ASSERT_TRUE(clickRow(*local_, QStringLiteral("a-send.txt")));
    // The click travels through the X server and arrives some time after clickThroughX returns, so
    // the selection is waited for, and then the button that depends on it.
    ASSERT_TRUE(waitUntil([&] { return view_->localSelection().contains(QStringLiteral("a-send.txt")); }));
    auto* send = local_->findChild<QPushButton*>(QStringLiteral("filePaneAction"));
    ASSERT_TRUE(waitUntil([&] { return send->isEnabled(); }));
    ASSERT_TRUE(clickThroughX(*send, send->rect().center(), 1));
    ASSERT_TRUE(waitUntil(
        [&] {
            // The peer's file having its 12 bytes is not enough, because the transfer may still be
            // active on this side, and the words below expect it as sent and in the history. The
            // check for an empty list stands before back(), which must not be called on one. A
            // missing file has size 0, so it needs no check of its own.
            const auto& items = peers.here().snapshot().items;
            return QFileInfo(peers.peerPath(QStringLiteral("Documents/a-send.txt"))).size() == 12 &&
                   !items.empty() && !items.back().active;
        },
        std::chrono::seconds(60)));
    ASSERT_TRUE(settled(peers));

    // The transfer card lies below the fold at this size: the wheel over the window brings it in,
    // and back up to the lists once it is open.
    auto* windowScroll = view_->findChild<QScrollArea*>(QStringLiteral("fileWindowScroll"));
    // True only when the whole widget lies inside the viewport, in the viewport's coordinates. In
    // a viewport 600 high, a button 30 high at y 580 would end at 610 and does not count as in
    // view.
    const auto inView = [&](const QWidget& widget) {
        const QRect area(widget.mapTo(windowScroll->viewport(), QPoint(0, 0)), widget.size());
        return windowScroll->viewport()->rect().contains(area);
    };
    auto* title = view_->findChild<QLabel*>(QStringLiteral("fileWindowTitle"));
    auto* queueHeader = view_->findChild<QPushButton*>(QStringLiteral("fileTransferQueueHeader"));
    // The pointer is put on the title because a turn over one of the lists would scroll that list
    // first, as the step on the local list below relies on.
    ASSERT_TRUE(wheelThroughX(*title, title->rect().center(), 10, false));
    ASSERT_TRUE(waitUntil([&] { return inView(*queueHeader); })) << "the card never came into view";
    // Opens the card near its left end. The expanded state is needed twice later: the header's
    // spoken name is expected as "Collapse transfer queue", and the switch must leave it expanded.
    ASSERT_TRUE(clickThroughX(*queueHeader, QPoint(40, queueHeader->height() / 2), 1));
    ASSERT_TRUE(waitUntil([&] { return view_->queueExpanded(); }));
    auto* deleteFiles = view_->findChild<QPushButton*>(QStringLiteral("deleteFiles"));
    // Opening the card changes the height of the content, so the header is looked for again before
    // the pointer goes to it for the way back up.
    ASSERT_TRUE(waitUntil([&] { return inView(*queueHeader); }));
    ASSERT_TRUE(wheelThroughX(*queueHeader, QPoint(40, queueHeader->height() / 2), 10, true));
    // Delete in full view is the sign that the window has come back far enough; it is clicked
    // further down and has to be reachable by the pointer.
    ASSERT_TRUE(waitUntil([&] { return inView(*deleteFiles); })) << "the window did not scroll back";

    auto* localList = local_->findChild<QListView*>(QStringLiteral("filePaneList"));
    ASSERT_TRUE(wheelThroughX(*localList->viewport(), localList->viewport()->rect().center(), 4, false));
    // The offset must not be 0 here. A list that jumps to its top during the switch would end at 0
    // too, and the comparison afterwards would not notice it.
    ASSERT_TRUE(waitUntil([&] { return localList->verticalScrollBar()->value() > 0; }))
        << "the wheel did not scroll";

    // Comes after the scrolling and the transfer, so that the remote selection, the error and the
    // keyboard focus are the last things set before the state is recorded.
    ASSERT_TRUE(clickRow(*remote_, QStringLiteral("old.txt")));
    ASSERT_TRUE(
        waitUntil([&] { return view_->remoteSelection() == QSet<QString>{QStringLiteral("old.txt")}; }));
    // Delete can be pressed although the peer does not allow deletion; it is the click that brings
    // the error, which the next wait looks for.
    ASSERT_TRUE(waitUntil([&] { return deleteFiles->isEnabled(); }));
    ASSERT_TRUE(clickThroughX(*deleteFiles, deleteFiles->rect().center(), 1));
    ASSERT_TRUE(waitUntil([&] { return view_->error().has_value(); }));
    // The recorded state includes the focused widget, so the focus has to have reached Delete
    // before it is taken.
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == deleteFiles; }));

    // The values fill ViewState by position, so their order must be that of its fields; a new
    // field goes to the same place in both. Each call reads the window afresh.
    const auto state = [&] {
        return ViewState{peers.here().local().path(),
                         peers.here().snapshot().path,
                         view_->remoteSelection(),
                         localList->verticalScrollBar()->value(),
                         windowScroll->verticalScrollBar()->value(),
                         view_->error(),
                         view_->queueExpanded(),
                         QApplication::focusWidget()};
    };
    // Taken once, before the first switch. Both rounds compare with it, so a small shift in the
    // first round is not carried over as the new normal for the second.
    const ViewState before = state();

    const QString peer = peers.here().snapshot().peerName;
    const QString host = view_->hostName();
    // Expected in two places, the tip of Delete and the banner's sentence. The peer's name is put
    // in as it is in both languages.
    const QString refusal =
        QStringLiteral(
            "Deleting files is turned off on %1. Turn on \u201CAllow the connected device to "
            "delete files\u201D there, then connect again.")
            .arg(peer);
    const QString refusalZh =
        QStringLiteral("%1 已关闭删除文件。请在该设备上打开“允许已连接的设备删除文件”，然后重新连接。")
            .arg(peer);
    // Reads fullText() and not the text drawn: an ElidedLabel may shorten what it shows to fit its
    // width, and the comparison needs the whole route.
    const auto inQueue = [&](const char* name) {
        return [this, name] {
            return view_->findChild<QWidget*>(QStringLiteral("fileTransferQueue"))
                ->findChild<ElidedLabel*>(QString::fromLatin1(name))
                ->fullText();
        };
    };
    QWidget* window = view_.get();
    // Names given by the user or the computer, such as Projects, Documents, the host and the peer,
    // stay the same in both columns. The two panes use the same object names for their parts, so
    // those rows start their lookup at local_ or remote_; from the window, findChild would return
    // just one of the two.
    const std::vector<Said> words = {
        {"title", label(window, "fileWindowTitle"), QStringLiteral("File transfer"),
         QStringLiteral("文件传输")},
        {"sharing switch", button(window, "fileShareMyFolders"),
         QStringLiteral("Share my folders with the connected device"),
         QStringLiteral("与已连接的设备共享我的文件夹")},
        {"sharing switch's tip", tip(window, "fileShareMyFolders"),
         QStringLiteral(
             "It can then browse, fetch and write into Desktop, Documents, Downloads and Pictures, not "
             "only the Brimvale folder."),
         QStringLiteral(
             "开启后，它可以浏览、获取并写入桌面、文稿、下载和图片文件夹，而不仅是 Brimvale 文件夹。")},
        {"deletion switch", button(window, "fileAllowRemoteDeletion"),
         QStringLiteral("Allow the connected device to delete files"),
         QStringLiteral("允许已连接的设备删除文件")},
        {"deletion switch's tip", tip(window, "fileAllowRemoteDeletion"),
         QStringLiteral("It can then permanently delete files and folders in the folders it can reach here."),
         QStringLiteral("开启后，它可以永久删除它在这里可访问的文件夹中的文件和文件夹。")},
        {"added folders' caption", label(window, "fileAddedFoldersCaption"), QStringLiteral("Added folders"),
         QStringLiteral("已添加的文件夹")},
        {"Add Folder", button(window, "fileAddFolder"), QStringLiteral("Add Folder\u2026"),
         QStringLiteral("添加文件夹…")},
        {"an added folder's remove button", spoken(window, "fileRemoveFolder"),
         QStringLiteral("Remove Projects"), QStringLiteral("移除 Projects")},
        {"footer line", label(window, "filePanesCaption"),
         QStringLiteral(
             "Select and transfer, or drag to the other side \u00B7 Files are copied; originals are kept"),
         QStringLiteral("选择后传输，或拖到另一侧 · 文件会被复制，原件保留")},
        {"Delete", button(window, "deleteFiles"), QStringLiteral("Delete"), QStringLiteral("删除")},
        {"Delete's tip", tip(window, "deleteFiles"), refusal, refusalZh},
        {"Transfers", button(window, "file-transfers"), QStringLiteral("\u2630  Transfers"),
         QStringLiteral("\u2630  传输")},
        {"Transfers, spoken", spoken(window, "file-transfers"), QStringLiteral("Transfers"),
         QStringLiteral("传输")},
        {"the banner's sentence", label(window, "fileErrorText"), refusal, refusalZh},
        {"the banner's close button", spoken(window, "fileErrorClose"), QStringLiteral("Close"),
         QStringLiteral("关闭")},
        {"local heading", label(local_, "filePaneTitle"), QStringLiteral("This device \u00B7 ") + host,
         QStringLiteral("此设备 · ") + host},
        {"Name", label(local_, "filePaneNameHeading"), QStringLiteral("Name"), QStringLiteral("名称")},
        {"Size", label(local_, "filePaneSizeHeading"), QStringLiteral("Size"), QStringLiteral("大小")},
        {"Modified", label(local_, "filePaneModifiedHeading"), QStringLiteral("Modified"),
         QStringLiteral("修改时间")},
        {"Up's tip", tip(local_, "filePaneUp"), QStringLiteral("Up one level"), QStringLiteral("上一级")},
        {"Up, spoken", spoken(local_, "filePaneUp"), QStringLiteral("Up one level"),
         QStringLiteral("上一级")},
        {"shared folders, spoken", spoken(local_, "filePaneRoots"), QStringLiteral("Shared folders"),
         QStringLiteral("共享文件夹")},
        {"Refresh's tip", tip(local_, "filePaneRefresh"), QStringLiteral("Refresh"), QStringLiteral("刷新")},
        {"import", button(local_, "filePaneImport"), QStringLiteral("\u2295  Import Files"),
         QStringLiteral("\u2295  导入文件")},
        {"send", button(local_, "filePaneAction"), QStringLiteral("Send to remote \u2192"),
         QStringLiteral("发送到远程 →")},
        {"local selection", label(local_, "filePaneSummary"), QStringLiteral("Select files or folders"),
         QStringLiteral("选择文件或文件夹")},
        {"local destination", label(local_, "filePaneFooter"), QStringLiteral("Destination: Documents"),
         QStringLiteral("目标位置：Documents")},
        {"remote heading", label(remote_, "filePaneTitle"), QStringLiteral("Remote \u00B7 ") + peer,
         QStringLiteral("远程 · ") + peer},
        {"remote connected, spoken", spoken(remote_, "filePaneConnected"), QStringLiteral("Connected"),
         QStringLiteral("已连接")},
        {"remote selection", label(remote_, "filePaneSummary"), QStringLiteral("1 selected \u00B7 12 bytes"),
         QStringLiteral("已选择 1 项 · 12 字节")},
        {"receive", button(remote_, "filePaneAction"), QStringLiteral("\u2190 Receive here"),
         QStringLiteral("← 接收到这里")},
        {"transfer card, spoken", spoken(window, "fileTransferQueueHeader"),
         QStringLiteral("Collapse transfer queue"), QStringLiteral("收起传输队列")},
        {"transfer card's title", label(window, "fileTransferQueueTitle"), QStringLiteral("Transfer history"),
         QStringLiteral("传输历史")},
        {"a transfer's route", inQueue("fileTransferRoute"),
         QStringLiteral("This device \u2192 ") + peer + QStringLiteral(" \u00B7 Documents"),
         QStringLiteral("此设备 → ") + peer + QStringLiteral(" · Documents")},
        {"a transfer's state",
         [this] {
             // This test sends one file, so the first status label found in the queue belongs to
             // it. With a second transfer the lookup would no longer say which one it reads.
             return view_->findChild<QWidget*>(QStringLiteral("fileTransferQueue"))
                 ->findChild<QLabel*>(QStringLiteral("fileTransferStatus"))
                 ->text();
         },
         QStringLiteral("Sent \u00B7 12 bytes / 12 bytes"), QStringLiteral("已发送 · 12 字节 / 12 字节")},
    };
    // Proves the starting point: without it, a word that was already wrong, or already Chinese,
    // could pass for one that followed the switch. Comparing with an empty list makes the failure
    // print the rows that differ.
    ASSERT_EQ(unsaid(words, false), QStringList()) << "English before the switch";
    testing::keepScreenshot(view_->screen()->grabWindow(0).toImage(),
                            QStringLiteral("file-window-language-en"));

    // Chinese first, then English, so each round starts from the other language and a word that
    // changes in one direction only is caught.
    for (const bool chinese : {true, false}) {
        SCOPED_TRACE(chinese ? "to zh-Hans" : "back to English");
        language.setLanguage(chinese ? AppLanguage::simplifiedChinese : AppLanguage::english);
        // The window may need a few turns of the event loop to say its words again, so they are
        // polled. On a failure the table is read once more and the message lists what is still
        // unsaid.
        EXPECT_TRUE(waitUntil([&] { return unsaid(words, chinese).isEmpty(); }))
            << unsaid(words, chinese).join(QLatin1Char('\n')).toStdString();
        // Read after the words have changed, when a scroll position or focus lost while the texts
        // were replaced shows up.
        const ViewState after = state();
        EXPECT_EQ(after.localPath, before.localPath);
        EXPECT_EQ(after.remotePath, before.remotePath);
        EXPECT_EQ(after.remoteSelection, before.remoteSelection);
        EXPECT_EQ(after.localScroll, before.localScroll) << "the list scrolled back";
        EXPECT_EQ(after.windowScroll, before.windowScroll) << "the window scrolled";
        EXPECT_EQ(after.error, before.error) << "the banner's sentence changed, not only its words";
        EXPECT_EQ(after.queueExpanded, before.queueExpanded);
        EXPECT_EQ(after.focused, before.focused) << "the keyboard left Delete";
        EXPECT_TRUE(view_->findChild<QWidget*>(QStringLiteral("fileErrorBanner"))->isVisible());
        // Laid out anew for the new words, none cut.
        EXPECT_TRUE(waitUntil([&] { return testing::cutTexts(*view_).isEmpty(); }))
            << testing::cutTexts(*view_).join(QLatin1Char('\n')).toStdString();
        testing::keepScreenshot(view_->screen()->grabWindow(0).toImage(),
                                QStringLiteral("file-window-language-%1-after-switch")
                                    .arg(chinese ? QStringLiteral("zh-Hans") : QStringLiteral("en")));
        // All of the window's content, the part below the fold too.
        testing::keepScreenshot(
            view_->findChild<QWidget*>(QStringLiteral("fileWindowContent"))->grab().toImage(),
            QStringLiteral("file-window-language-%1-whole")
                .arg(chinese ? QStringLiteral("zh-Hans") : QStringLiteral("en")));
    }

    // The connection ends after the switches: the panel in the remote pane's place says the
    // language of the moment, though it was hidden when the language changed.
    language.setLanguage(AppLanguage::simplifiedChinese);
    // Makes sure the switch has gone through the window while the panel is still hidden; only then
    // does the connection end.
    ASSERT_TRUE(waitUntil([&] { return unsaid(words, true).isEmpty(); }));
    // Ends the session on this side directly, without closing a window or waiting for the peer.
    peers.here().sessionHandle()->connectionEnded();
    auto* panel = view_->findChild<QWidget*>(QStringLiteral("fileRemoteDisconnected"));
    ASSERT_TRUE(waitUntil([&] { return panel->isVisible(); }));
    // The offline note is looked up from the window and the two other labels from the panel. All
    // three are read only once the panel is visible.
    const std::vector<Said> disconnected = {
        {"the panel's title", label(panel, "fileDisconnectedTitle"),
         QStringLiteral("Connect a remote computer"), QStringLiteral("连接远程电脑")},
        {"the panel's sentence", label(panel, "fileDisconnectedText"),
         QStringLiteral("Connect to browse remote files and transfer files."),
         QStringLiteral("连接后即可浏览远程文件并传输文件。")},
        {"the offline note", label(window, "fileAvailabilityNote"),
         QStringLiteral("\u24D8  Local files and transfer history are available offline."),
         QStringLiteral("\u24D8  离线时也可使用本地文件和传输历史。")},
    };
    // Checked without a wait on purpose of the rule above: the panel has to be right as soon as it
    // shows, not a moment later. The switch back to English, made while it is visible, is polled.
    EXPECT_EQ(unsaid(disconnected, true), QStringList());
    // Two conditions: both labels lie wholly inside the panel, and no text in the panel is cut. A
    // label can be uncut and still reach past the panel's edge, which the first condition catches.
    // It is polled because the panel is laid out as it appears.
    const auto fitsThePanel = [&] {
        const QRect room = panel->rect();
        for (const char* name : {"fileDisconnectedTitle", "fileDisconnectedText"}) {
            const QLabel* text = panel->findChild<QLabel*>(QString::fromLatin1(name));
            if (!room.contains(QRect(text->mapTo(panel, QPoint(0, 0)), text->size())) ||
                !testing::cutTexts(*panel).isEmpty()) {
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(waitUntil(fitsThePanel)) << testing::cutTexts(*panel).join(QLatin1Char('\n')).toStdString();
    testing::keepScreenshot(view_->screen()->grabWindow(0).toImage(),
                            QStringLiteral("file-window-language-zh-Hans-disconnected"));
    language.setLanguage(AppLanguage::english);
    EXPECT_TRUE(waitUntil([&] { return unsaid(disconnected, false).isEmpty(); }))
        << unsaid(disconnected, false).join(QLatin1Char('\n')).toStdString();
    testing::keepScreenshot(view_->screen()->grabWindow(0).toImage(),
                            QStringLiteral("file-window-language-en-disconnected"));
}

// The narrow window shows one side at a time, with the switch between the sides and the strip of
// where the selection goes. With a file selected and the sheet of the destination left open in
// another folder than the one it opened in, a live switch says the switch's, the strip's and the
// sheet's words again, the title bar's too, and the sheet stays where it was; so does the
// transfers sheet of a short window, opened after the switch and told of the switch back.
TEST_F(FileWindowLanguageTest, ANarrowWindowsSwitchStripAndSheetsFollowALiveSwitch) {
    FileWindowPeers peers({});
    writeTestFile(peers.herePath(QStringLiteral("Downloads/report.txt")), 12);
    QDir().mkpath(peers.peerPath(QStringLiteral("Documents/Inbox")));
    AppLanguageModel language;
    language.setLanguage(AppLanguage::english);
    const auto english = qScopeGuard([&] { language.setLanguage(AppLanguage::english); });
    // At 700 wide the window shows one side and the strip with the destination row. The height
    // matters too: the same width at 500 high, further down, turns the layout compact.
    open(peers, QSize(700, 700));
    ASSERT_TRUE(settled(peers));
    ASSERT_TRUE(waitUntil([&] { return peers.here().local().path() == QLatin1String("Downloads"); }));
    std::optional<QPoint> report;
    ASSERT_TRUE(waitUntil([&] {
        return (report = rowOnScreen(*local_, QStringLiteral("report.txt"), kRowMiddle)).has_value();
    }));
    ASSERT_TRUE(clickThroughX(*report, 1));
    ASSERT_TRUE(
        waitUntil([&] { return view_->localSelection() == QSet<QString>{QStringLiteral("report.txt")}; }));

    auto* row = view_->findChild<QPushButton*>(QStringLiteral("fileDestinationRow"));
    ASSERT_TRUE(row->isVisible());
    ASSERT_TRUE(clickThroughX(*row, row->rect().center(), 1));
    // Null until the click has opened the sheet. The condition below sets it and also asks for a
    // window on screen, as the object may exist before its window can take a click.
    FileDestinationPicker* picker = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        picker = view_->findChild<FileDestinationPicker*>(QStringLiteral("fileDestinationPicker"));
        return picker != nullptr && testing::windowOnScreen(*picker).has_value();
    }));
    // The sheet has a file pane of its own, with the same object names inside as the panes of the
    // window, so its rows and words are looked up from here.
    auto* pane = picker->findChild<FileBrowserPane*>(QStringLiteral("fileDestinationPane"));
    ASSERT_TRUE(waitUntil([&] { return !picker->isLoading(); }));
    std::optional<QPoint> documents;
    ASSERT_TRUE(waitUntil([&] {
        return (documents = rowOnScreen(*pane, QStringLiteral("Documents"), kRowMiddle)).has_value();
    }));
    // Takes the sheet away from the folder it opened in, the empty path, to Documents. A sheet
    // that was rebuilt or reset by the switch would fall back to the empty path, and the
    // comparison after the switch would show it.
    ASSERT_TRUE(clickThroughX(*documents, 1));
    ASSERT_TRUE(waitUntil(
        [&] { return picker->currentPath() == QLatin1String("Documents") && !picker->isLoading(); }));

    const QString peer = peers.here().snapshot().peerName;
    const QString host = view_->hostName();
    QWidget* window = view_.get();
    // Reads the title that windowOnScreen reports and not the dialog's own windowTitle(), so a
    // title that never reached the title bar is noticed. A dialog not on screen gives an empty
    // string, which counts as unsaid and is polled again.
    const auto titleBar = [](QWidget* dialog) {
        return [dialog] {
            const std::optional<testing::WindowOnScreen> shown = testing::windowOnScreen(*dialog);
            return shown ? shown->title : QString();
        };
    };
    // The destination row is expected to say Documents while the sheet is still open, before "Use
    // this folder" is clicked. The readers built on `picker` and `pane` are good only as long as
    // the sheet exists.
    const std::vector<Said> words = {
        {"this side", button(window, "fileDeviceLocal"), QStringLiteral("This device \u00B7 ") + host,
         QStringLiteral("此设备 · ") + host},
        {"the other side", button(window, "fileDeviceRemote"), QStringLiteral("Remote \u00B7 ") + peer,
         QStringLiteral("远程 · ") + peer},
        {"the switch, spoken", spoken(window, "file-device-switch"), QStringLiteral("Browse device"),
         QStringLiteral("浏览设备")},
        {"where it goes", label(window, "fileDestinationCaption"), QStringLiteral("Send to \u00B7 ") + peer,
         QStringLiteral("发送到 · ") + peer},
        {"Change", label(window, "fileDestinationChange"), QStringLiteral("Change"), QStringLiteral("更改")},
        {"where it goes, spoken", spoken(window, "fileDestinationRow"),
         QStringLiteral("Send to %1, Documents").arg(peer), QStringLiteral("发送到 %1，Documents").arg(peer)},
        {"send", button(window, "fileStripTransfer"), QStringLiteral("\u2191  Send \u00B7 1 selected"),
         QStringLiteral("\u2191  发送 · 已选择 1 项")},
        {"the sheet's heading", label(picker, "fileDestinationTitle"), QStringLiteral("Remote destination"),
         QStringLiteral("远程目标位置")},
        {"the sheet's title bar", titleBar(picker), QStringLiteral("Remote destination"),
         QStringLiteral("远程目标位置")},
        {"Cancel", button(picker, "fileDestinationCancel"), QStringLiteral("Cancel"), QStringLiteral("取消")},
        {"Use this folder", button(picker, "fileDestinationUse"), QStringLiteral("Use this folder"),
         QStringLiteral("使用此文件夹")},
        {"the sheet's destination", label(pane, "filePaneFooter"), QStringLiteral("Destination: Documents"),
         QStringLiteral("目标位置：Documents")},
        {"the sheet's Up", tip(pane, "filePaneUp"), QStringLiteral("Up one level"), QStringLiteral("上一级")},
    };
    ASSERT_TRUE(waitUntil([&] { return unsaid(words, false).isEmpty(); }))
        << unsaid(words, false).join(QLatin1Char('\n')).toStdString();
    testing::keepScreenshot(view_->screen()->grabWindow(0).toImage(),
                            QStringLiteral("file-window-language-narrow-en"));

    for (const bool chinese : {true, false}) {
        SCOPED_TRACE(chinese ? "to zh-Hans" : "back to English");
        language.setLanguage(chinese ? AppLanguage::simplifiedChinese : AppLanguage::english);
        EXPECT_TRUE(waitUntil([&] { return unsaid(words, chinese).isEmpty(); }))
            << unsaid(words, chinese).join(QLatin1Char('\n')).toStdString();
        // The same pointer as before the switch: the sheet has to change its words in place, not
        // be replaced by a new one.
        EXPECT_EQ(view_->findChild<FileDestinationPicker*>(QStringLiteral("fileDestinationPicker")), picker);
        EXPECT_TRUE(picker->isVisible());
        EXPECT_EQ(picker->currentPath(), QStringLiteral("Documents")) << "the sheet went back";
        // The folder the sheet opened in stays the empty path even though the user has moved on to
        // Documents; the two are kept apart.
        EXPECT_EQ(picker->original(), QString());
        EXPECT_EQ(view_->localSelection(), QSet<QString>{QStringLiteral("report.txt")});
        EXPECT_EQ(view_->side(), FileSide::local);
        EXPECT_TRUE(waitUntil([&] { return testing::cutTexts(*picker).isEmpty(); }))
            << testing::cutTexts(*picker).join(QLatin1Char('\n')).toStdString();
        testing::keepScreenshot(view_->screen()->grabWindow(0).toImage(),
                                QStringLiteral("file-window-language-narrow-%1-after-switch")
                                    .arg(chinese ? QStringLiteral("zh-Hans") : QStringLiteral("en")));
    }

    // The folder chosen is where the selection goes.
    auto* use = picker->findChild<QPushButton*>(QStringLiteral("fileDestinationUse"));
    // The sheet may be deleted once it closes. The guarded pointer becomes null in that case, so
    // the wait can ask it safely where the raw `picker` could dangle.
    const QPointer<FileDestinationPicker> closing(picker);
    ASSERT_TRUE(clickThroughX(*use, use->rect().center(), 1));
    ASSERT_TRUE(waitUntil([&] { return closing.isNull() || !closing->isVisible(); }));
    EXPECT_EQ(peers.here().snapshot().path, QStringLiteral("Documents"));

    // Short, the window keeps its transfers in a sheet of their own.
    view_->resize(700, 500);
    auto* transfers = view_->findChild<QPushButton*>(QStringLiteral("file-transfers"));
    // The resize takes effect through the event loop; the compact flag and the button are waited
    // for together, since the button is what opens the sheet.
    ASSERT_TRUE(waitUntil([&] { return view_->layoutFlags().compact && transfers->isVisible(); }));
    language.setLanguage(AppLanguage::simplifiedChinese);
    // Only the first row, the button of this side, is read here. The rows of the destination sheet
    // would reach for a dialog that has been closed.
    ASSERT_TRUE(waitUntil([&] { return unsaid({words[0]}, true).isEmpty(); }));
    ASSERT_TRUE(clickThroughX(*transfers, transfers->rect().center(), 1));
    QDialog* sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        sheet = view_->findChild<QDialog*>(QStringLiteral("fileTransfersSheet"));
        return sheet != nullptr && testing::windowOnScreen(*sheet).has_value();
    }));
    // Nothing has been transferred in this test, so the sheet shows its line for an empty history.
    // It was opened in Chinese, which tests words set at creation; the switch back then tests
    // words changed in place.
    const std::vector<Said> sheetWords = {
        {"the transfers sheet's title bar", titleBar(sheet), QStringLiteral("Transfers"),
         QStringLiteral("传输")},
        {"Done", button(sheet, "fileTransfersDone"), QStringLiteral("Done"), QStringLiteral("完成")},
        {"the empty history", label(sheet, "fileTransferQueueEmpty"),
         QStringLiteral("No transfers yet \u00B7 Transfers continue when this window is closed"),
         QStringLiteral("尚无传输 · 关闭此窗口后传输仍会继续")},
    };
    EXPECT_TRUE(waitUntil([&] { return unsaid(sheetWords, true).isEmpty(); }))
        << unsaid(sheetWords, true).join(QLatin1Char('\n')).toStdString();
    testing::keepScreenshot(view_->screen()->grabWindow(0).toImage(),
                            QStringLiteral("file-window-language-transfers-sheet-zh-Hans"));
    language.setLanguage(AppLanguage::english);
    EXPECT_TRUE(waitUntil([&] { return unsaid(sheetWords, false).isEmpty(); }))
        << unsaid(sheetWords, false).join(QLatin1Char('\n')).toStdString();
    sheet->close();
}

// The question before a deletion, left open, says its title (in the window manager's bar too),
// its sentence and its answers again on a live switch, and stays open on the same files; its
// Cancel deletes nothing.
TEST_F(FileWindowLanguageTest, TheDeletionQuestionLeftOpenFollowsALiveSwitch) {
    FileWindowPeers peers({});
    // Two files, so that the question counts them: "Delete 2 items?".
    writeTestFile(peers.herePath(QStringLiteral("Downloads/a.txt")), 5);
    writeTestFile(peers.herePath(QStringLiteral("Downloads/b.txt")), 5);
    AppLanguageModel language;
    language.setLanguage(AppLanguage::english);
    const auto english = qScopeGuard([&] { language.setLanguage(AppLanguage::english); });
    open(peers);
    ASSERT_TRUE(settled(peers));
    ASSERT_TRUE(waitUntil([&] { return peers.here().local().path() == QLatin1String("Downloads"); }));
    // A click adds a file to the selection and leaves the earlier one in it. Waiting for each name
    // before the next click keeps the two from overlapping.
    for (const QString& name : {QStringLiteral("a.txt"), QStringLiteral("b.txt")}) {
        std::optional<QPoint> at;
        ASSERT_TRUE(waitUntil([&] { return (at = rowOnScreen(*local_, name, kRowMiddle)).has_value(); }));
        ASSERT_TRUE(clickThroughX(*at, 1));
        ASSERT_TRUE(waitUntil([&] { return view_->localSelection().contains(name); }));
    }
    auto* deleteFiles = view_->findChild<QPushButton*>(QStringLiteral("deleteFiles"));
    ASSERT_TRUE(waitUntil([&] { return deleteFiles->isEnabled(); }));
    ASSERT_TRUE(clickThroughX(*deleteFiles, deleteFiles->rect().center(), 1));
    QWidget* question = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        question = view_->findChild<QWidget*>(QStringLiteral("fileDeletionAlert"));
        // The question is looked at only once its window is on screen, because the first row below
        // reads its title bar.
        return question != nullptr && testing::windowOnScreen(*question).has_value();
    }));
    // The readers hold the raw pointer to the question, so they may run only while it is open. The
    // cast to QMessageBox gives access to the sentence and the text beneath it, which have no
    // object names here.
    const std::vector<Said> words = {
        {"the title bar",
         [question] {
             const std::optional<testing::WindowOnScreen> shown = testing::windowOnScreen(*question);
             return shown ? shown->title : QString();
         },
         QStringLiteral("Delete Files"), QStringLiteral("删除文件")},
        {"the question", [question] { return qobject_cast<QMessageBox*>(question)->text(); },
         QStringLiteral("Delete 2 items?"), QStringLiteral("删除 2 个项目？")},
        {"what it deletes", [question] { return qobject_cast<QMessageBox*>(question)->informativeText(); },
         QStringLiteral(
             "This device\nDownloads\n\nThe selected files and folders, including folder contents, "
             "will be permanently deleted."),
         QStringLiteral("此设备\nDownloads\n\n所选文件和文件夹（包括文件夹中的内容）将被永久删除。")},
        {"Delete", button(question, "confirmFileDeletion"), QStringLiteral("Delete"), QStringLiteral("删除")},
        {"Cancel", button(question, "cancelFileDeletion"), QStringLiteral("Cancel"), QStringLiteral("取消")},
    };
    ASSERT_TRUE(waitUntil([&] { return unsaid(words, false).isEmpty(); }))
        << unsaid(words, false).join(QLatin1Char('\n')).toStdString();
    // Tells whether the dialog still exists after a switch and after Cancel. From here to the end
    // of the test the name hides the fixture's open().
    const QPointer<QWidget> open(question);
    for (const bool chinese : {true, false}) {
        SCOPED_TRACE(chinese ? "to zh-Hans" : "back to English");
        language.setLanguage(chinese ? AppLanguage::simplifiedChinese : AppLanguage::english);
        EXPECT_TRUE(waitUntil([&] { return unsaid(words, chinese).isEmpty(); }))
            << unsaid(words, chinese).join(QLatin1Char('\n')).toStdString();
        ASSERT_FALSE(open.isNull());
        EXPECT_TRUE(question->isVisible());
        // A list, so the order counts as well: a.txt before b.txt. The names must survive the
        // switch, since they are what a confirmation would delete.
        EXPECT_EQ(view_->pendingDeletion()->names,
                  (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
        testing::keepScreenshot(question->screen()->grabWindow(0).toImage(),
                                QStringLiteral("file-window-language-deletion-question-%1")
                                    .arg(chinese ? QStringLiteral("zh-Hans") : QStringLiteral("en")));
    }
    auto* cancel = question->findChild<QPushButton*>(QStringLiteral("cancelFileDeletion"));
    ASSERT_TRUE(clickThroughX(*cancel, cancel->rect().center(), 1));
    // Closing may only hide the question or delete it as well; both count as closed.
    ASSERT_TRUE(waitUntil([&] { return open.isNull() || !open->isVisible(); }));
    // Cancel has to drop the pending deletion too, not just close the question. The files are
    // checked after that, when the answer has been dealt with.
    EXPECT_FALSE(view_->pendingDeletion().has_value());
    EXPECT_TRUE(QFileInfo::exists(peers.herePath(QStringLiteral("Downloads/a.txt"))));
    EXPECT_TRUE(QFileInfo::exists(peers.herePath(QStringLiteral("Downloads/b.txt"))));
}

}  // namespace
}  // namespace brimvale
