// The file window as a desktop's user meets it, on a desktop of its own (Xvfb with icewm): folders
// double-clicked with the X server's pointer, the import question in its window manager's frame,
// and the engine's refusals in the banner in the user's language.
#include "files/window/file_window_on_a_desktop.h"
#include "foundation/localization/app_language_model.h"
#include "link/wire/file_wire.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/window_on_screen.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace brimvale {
namespace {

using testing::clickThroughX;
using testing::FileWindowPeers;
using testing::waitUntil;
using testing::writeTestFile;

// Where an empty folder's words come when the row of a folder makes way for them.
constexpr int kWhereTheWordsCome = 38;

using FileWindowOnADesktopTest = testing::FileWindowOnADesktop;

// A folder double-clicked, on either side, opens that folder and no deeper, whatever comes under
// the pointer once it shows: a folder of its own, or the empty folder's words, of which nothing
// is selected. A file sent then goes to the folder the remote side shows. The second press comes
// once the opened folder shows, as it does for a user whenever the listing is quicker than the
// hand: the double-click interval is long here, and the second click waits for the folder.
TEST_F(FileWindowOnADesktopTest, ADoubleClickOnAFolderOpensOneLevel) {
    FileWindowPeers peers({});
    for (const auto& side : {std::function([&](const QString& p) { return peers.herePath(p); }),
                             std::function([&](const QString& p) { return peers.peerPath(p); })}) {
        // Each folder holds one of the same name first in the list, where the pointer stays; the
        // empty folder is the first row, where its words come.
        writeTestFile(side(QStringLiteral("Documents/Album/Album/Album/deep.txt")), 5);
        QDir().mkpath(side(QStringLiteral("Brimvale/Empty")));
    }
    writeTestFile(peers.herePath(QStringLiteral("Downloads/send.txt")), 12);
    const int interval = QApplication::doubleClickInterval();
    QApplication::setDoubleClickInterval(2000);
    const auto restore = qScopeGuard([interval] { QApplication::setDoubleClickInterval(interval); });
    // Click, the folder shows, click again at the same place.
    const auto doubleClick = [&](QPoint at, const std::function<bool()>& opened) {
        if (!clickThroughX(at, 1) || !waitUntil(opened, std::chrono::milliseconds(1500))) {
            return false;
        }
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
        return xdotool.waitForFinished(30'000) && xdotool.exitCode() == 0;
    };
    open(peers);
    ASSERT_TRUE(settled(peers));

    struct Case {
        const char* what;
        FileBrowserPane* pane;
        std::function<QString()> path;
        QString root;
        QString folder;
    };
    const auto localPath = [&] { return peers.here().local().path(); };
    const auto remotePath = [&] { return peers.here().snapshot().path; };
    for (const Case& c :
         {Case{"a local folder", local_, localPath, QStringLiteral("Documents"), QStringLiteral("Album")},
          Case{"a remote folder", remote_, remotePath, QStringLiteral("Documents"), QStringLiteral("Album")},
          Case{"an empty local folder", local_, localPath, QStringLiteral("Brimvale"),
               QStringLiteral("Empty")},
          Case{"an empty remote folder", remote_, remotePath, QStringLiteral("Brimvale"),
               QStringLiteral("Empty")}}) {
        SCOPED_TRACE(c.what);
        Q_EMIT c.pane->browseRequested(c.root);
        ASSERT_TRUE(waitUntil([&] { return c.path() == c.root; }));
        ASSERT_TRUE(settled(peers));
        std::optional<QPoint> at;
        ASSERT_TRUE(
            waitUntil([&] { return (at = rowOnScreen(*c.pane, c.folder, kWhereTheWordsCome)).has_value(); }));
        const QString opened = c.root + QLatin1Char('/') + c.folder;
        ASSERT_TRUE(doubleClick(*at, [&] {
            return c.path() == opened && settled(peers) && c.pane->inputs().path == opened;
        })) << c.path().toStdString();
        // The second click's press and release have come and gone.
        QTest::qWait(300);
        ASSERT_TRUE(settled(peers));
        EXPECT_EQ(c.path(), opened) << "one double-click went deeper";
        auto* status = c.pane->findChild<QLabel*>(QStringLiteral("filePaneStatus"));
        EXPECT_FALSE(status->hasSelectedText()) << status->selectedText().toStdString();
        if (c.folder == QLatin1String("Empty")) {
            EXPECT_TRUE(status->isVisible());
            testing::keepScreenshot(
                view_->screen()->grabWindow(0).toImage(),
                QStringLiteral("file-window-double-clicked-") +
                    (c.pane == local_ ? QStringLiteral("local-empty") : QStringLiteral("remote-empty")));
        }
    }

    // The remote side shows "Documents/Album" after a double-click: a file sent lands there.
    Q_EMIT remote_->browseRequested(QStringLiteral("Documents"));
    ASSERT_TRUE(waitUntil([&] { return remotePath() == QLatin1String("Documents"); }));
    ASSERT_TRUE(settled(peers));
    std::optional<QPoint> album;
    ASSERT_TRUE(waitUntil([&] {
        return (album = rowOnScreen(*remote_, QStringLiteral("Album"), kWhereTheWordsCome)).has_value();
    }));
    ASSERT_TRUE(doubleClick(*album, [&] {
        return remotePath() == QLatin1String("Documents/Album") && settled(peers) &&
               remote_->inputs().path == QLatin1String("Documents/Album");
    }));
    QTest::qWait(300);
    ASSERT_TRUE(settled(peers));
    ASSERT_EQ(remotePath(), QLatin1String("Documents/Album"));
    Q_EMIT local_->browseRequested(QStringLiteral("Downloads"));
    ASSERT_TRUE(waitUntil([&] { return localPath() == QLatin1String("Downloads"); }));
    ASSERT_TRUE(settled(peers));
    std::optional<QPoint> file;
    ASSERT_TRUE(waitUntil([&] {
        return (file = rowOnScreen(*local_, QStringLiteral("send.txt"), kWhereTheWordsCome)).has_value();
    }));
    ASSERT_TRUE(clickThroughX(*file, 1));
    ASSERT_TRUE(waitUntil([&] { return view_->localSelection().contains(QStringLiteral("send.txt")); }));
    auto* send = local_->findChild<QPushButton*>(QStringLiteral("filePaneAction"));
    ASSERT_TRUE(waitUntil([&] { return send->isEnabled(); }));
    ASSERT_TRUE(clickThroughX(*send, send->rect().center(), 1));
    EXPECT_TRUE(waitUntil(
        [&] { return QFileInfo(peers.peerPath(QStringLiteral("Documents/Album/send.txt"))).size() == 12; },
        std::chrono::seconds(60)))
        << "the file did not reach the folder shown";
    EXPECT_FALSE(QFileInfo::exists(peers.peerPath(QStringLiteral("Documents/Album/Album/send.txt"))));
}

// The import question says what it asks and what each answer does, in a frame whose title bar
// holds its title whole; each answer does what it says. In the list of shared folders, which
// takes nothing itself, it says to open a folder first.
TEST_F(FileWindowOnADesktopTest, TheImportQuestionSaysWhatEachAnswerDoes) {
    FileWindowPeers peers({});
    writeTestFile(peers.herePath(QStringLiteral("Documents/kept.txt")), 3);
    QTemporaryDir outside;
    writeTestFile(outside.filePath(QStringLiteral("report.txt")), 7);
    open(peers);
    ASSERT_TRUE(settled(peers));
    std::optional<bool> askedForFolders;
    view_->chooseFiles = [&](bool folders) {
        askedForFolders = folders;
        return QStringList{outside.filePath(QStringLiteral("report.txt"))};
    };
    AppLanguageModel language;
    const auto english = qScopeGuard([&] { language.setLanguage(AppLanguage::english); });

    struct Case {
        AppLanguage::Value language;
        QString folder;  // the local folder shown
        QString answer;  // the button pressed, as it reads
        std::optional<bool> folders;
    };
    const QString zhFiles = QStringLiteral("导入文件…");
    for (const Case& c :
         {Case{AppLanguage::english, QStringLiteral("Documents"), QStringLiteral("Import Files…"), false},
          Case{AppLanguage::english, QStringLiteral("Documents"), QStringLiteral("Import Folders…"), true},
          Case{AppLanguage::english, QStringLiteral("Documents"), QStringLiteral("Cancel"), std::nullopt},
          Case{AppLanguage::english, QString(), QStringLiteral("OK"), std::nullopt},
          Case{AppLanguage::simplifiedChinese, QStringLiteral("Documents"), zhFiles, false}}) {
        SCOPED_TRACE((c.answer + QLatin1Char(' ') + c.folder).toStdString());
        language.setLanguage(c.language);
        const bool chinese = c.language == AppLanguage::simplifiedChinese;
        askedForFolders.reset();
        QFile::remove(peers.herePath(QStringLiteral("Documents/report.txt")));
        Q_EMIT local_->browseRequested(c.folder);
        ASSERT_TRUE(waitUntil([&] { return peers.here().local().path() == c.folder; }));
        ASSERT_TRUE(settled(peers));

        // The question is modal: it is read and answered from within its own loop.
        QString title;
        QString text;
        QString informative;
        QStringList buttons;
        std::optional<testing::WindowOnScreen> boxOnScreen;
        bool answered = false;
        int ticksShown = 0;
        QTimer answering;
        QObject::connect(&answering, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || box->objectName() != QLatin1String("fileImportQuestion") ||
                !(boxOnScreen = testing::windowOnScreen(*box))) {
                return;
            }
            // Mapped and framed; a few turns more for it to have painted, as a reader sees it.
            if (++ticksShown < 4) {
                return;
            }
            answering.stop();
            title = box->windowTitle();
            text = box->text();
            informative = box->informativeText();
            QPushButton* pressed = nullptr;
            for (QAbstractButton* button : box->buttons()) {
                buttons << button->text();
                if (button->text() == c.answer) {
                    pressed = qobject_cast<QPushButton*>(button);
                }
            }
            testing::keepScreenshot(
                box->screen()->grabWindow(0).toImage(),
                QStringLiteral("file-window-import-question-%1%2")
                    .arg(chinese ? QStringLiteral("zh-Hans") : QStringLiteral("en"),
                         c.folder.isEmpty() ? QStringLiteral("-shared-folders") : QString()));
            answered = pressed != nullptr && clickThroughX(*pressed, pressed->rect().center(), 1);
            if (!answered) {
                box->reject();
            }
        });
        answering.start(50);
        auto* entry = local_->findChild<QPushButton*>(QStringLiteral("filePaneImport"));
        ASSERT_TRUE(entry->isVisible());
        ASSERT_TRUE(clickThroughX(*entry, entry->rect().center(), 1));
        // A guard against a hang: on a loaded machine the window manager frames the first box
        // and xdotool's pointer arrives seconds later.
        ASSERT_TRUE(
            waitUntil([&] { return !answering.isActive() && QApplication::activeModalWidget() == nullptr; },
                      std::chrono::seconds(40)))
            << "the question never showed or never closed";
        ASSERT_TRUE(answered) << "no button " << c.answer.toStdString() << " among "
                              << buttons.join(", ").toStdString();

        EXPECT_EQ(title, chinese ? QStringLiteral("导入到当前本地文件夹")
                                 : QStringLiteral("Import into the current local folder"));
        EXPECT_NE(text, title) << "the body repeats the title";
        // The title bar holds the title whole: icewm's title font here is sans-serif at 12 points.
        QFont titleFont(QStringLiteral("sans-serif"));
        titleFont.setPointSize(12);
        titleFont.setBold(true);
        EXPECT_GE(boxOnScreen->frame.width(), QFontMetrics(titleFont).horizontalAdvance(title) + 100)
            << "the frame is " << testing::describeRect(boxOnScreen->frame);
        if (c.folder.isEmpty()) {
            EXPECT_EQ(text, QStringLiteral("Open a folder on this device first."));
            EXPECT_EQ(buttons, QStringList{QStringLiteral("OK")});
            EXPECT_FALSE(askedForFolders.has_value());
            continue;
        }
        EXPECT_TRUE(text.contains(QStringLiteral("“Documents”"))) << text.toStdString();
        // It names both answers as their buttons read.
        for (const QString& answer : buttons) {
            if (answer != QLatin1String("Cancel") && answer != QStringLiteral("取消")) {
                EXPECT_TRUE(informative.contains(answer))
                    << answer.toStdString() << " in " << informative.toStdString();
            }
        }
        EXPECT_EQ(askedForFolders, c.folders);
        if (c.folders.has_value()) {
            EXPECT_TRUE(waitUntil([&] {
                return QFileInfo(peers.herePath(QStringLiteral("Documents/report.txt"))).size() == 7;
            })) << "nothing was imported";
            // The pane lists what came in: the import has ended on the main thread too.
            EXPECT_TRUE(waitUntil([&] {
                const auto& entries = peers.here().local().entries();
                return !peers.here().local().loading() &&
                       std::any_of(entries.begin(), entries.end(), [](const RemoteFileEntry& listed) {
                           return listed.name == u"report.txt";
                       });
            })) << "the pane does not list what was imported";
        } else {
            EXPECT_FALSE(QFileInfo::exists(peers.herePath(QStringLiteral("Documents/report.txt"))));
        }
    }
}

// A file over the limit, chosen and sent as a user does in a window set to Chinese: the engine
// refuses it by its name and the banner says why in Chinese with the name as it is, then in
// English once the language is switched; nothing reaches the other computer.
TEST_F(FileWindowOnADesktopTest, TheEnginesRefusalReadsInTheAppLanguage) {
    FileWindowPeers peers({});
    QFile huge(peers.herePath(QStringLiteral("Downloads/film.mov")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize((qint64{1} << 31) + 1));  // sparse: no disk spent
    huge.close();
    AppLanguageModel language;
    language.setLanguage(AppLanguage::simplifiedChinese);
    const auto english = qScopeGuard([&] { language.setLanguage(AppLanguage::english); });
    open(peers);
    ASSERT_TRUE(settled(peers));

    const auto clickRow = [&](FileBrowserPane& pane, const QString& name) {
        std::optional<QPoint> at;
        return waitUntil([&] { return (at = rowOnScreen(pane, name, kWhereTheWordsCome)).has_value(); }) &&
               clickThroughX(*at, 1);
    };
    // The local side starts in Downloads; the remote side opens Documents with one click.
    ASSERT_TRUE(waitUntil([&] { return peers.here().local().path() == QLatin1String("Downloads"); }));
    ASSERT_TRUE(clickRow(*remote_, QStringLiteral("Documents")));
    ASSERT_TRUE(waitUntil([&] { return peers.here().snapshot().path == QLatin1String("Documents"); }));
    ASSERT_TRUE(settled(peers));
    ASSERT_TRUE(clickRow(*local_, QStringLiteral("film.mov")));
    ASSERT_TRUE(waitUntil([&] { return view_->localSelection().contains(QStringLiteral("film.mov")); }));
    auto* send = local_->findChild<QPushButton*>(QStringLiteral("filePaneAction"));
    ASSERT_TRUE(waitUntil([&] { return send->isEnabled(); }));
    ASSERT_TRUE(clickThroughX(*send, send->rect().center(), 1));

    auto* banner = view_->findChild<QWidget*>(QStringLiteral("fileErrorBanner"));
    auto* sentence = view_->findChild<QLabel*>(QStringLiteral("fileErrorText"));
    ASSERT_TRUE(waitUntil([&] { return banner->isVisible(); })) << "no banner";
    EXPECT_EQ(sentence->text().toStdString(), "文件不能超过 2 GB：film.mov");
    testing::keepScreenshot(view_->screen()->grabWindow(0).toImage(),
                            QStringLiteral("file-window-engine-refusal-zh-Hans"));

    language.setLanguage(AppLanguage::english);
    EXPECT_TRUE(waitUntil([&] {
        return sentence->text() == QLatin1String("Files cannot exceed 2 GB: film.mov");
    })) << sentence->text().toStdString();
    testing::keepScreenshot(view_->screen()->grabWindow(0).toImage(),
                            QStringLiteral("file-window-engine-refusal-en"));
    EXPECT_TRUE(peers.here().snapshot().items.empty());
    EXPECT_FALSE(QFileInfo::exists(peers.peerPath(QStringLiteral("Documents/film.mov"))));
}

}  // namespace
}  // namespace brimvale
