/*
 * These tests drive the browser against real folders in a temporary directory, then check the size
 * thresholds of the window layout. Browser results arrive through the main thread, so each
 * browse() is followed by a wait for loading() to turn false before the state is read.
 */
#include "files/window/local_file_browser.h"

#include "files/window/file_window_layout.h"
#include "testing/support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace brimvale {
namespace {

using testing::waitUntil;

// Two shared roots hold one subfolder each, so a listing of either root gives exactly one entry
// whose name tells which root was read.
class LocalFileBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir root(dir_.path());
        root.mkpath(QStringLiteral("Brimvale/Album"));
        root.mkpath(QStringLiteral("Documents/Work"));
        roots_ = {{QStringLiteral("Brimvale"), dir_.filePath(QStringLiteral("Brimvale"))},
                  {QStringLiteral("Documents"), dir_.filePath(QStringLiteral("Documents"))}};
    }

    QTemporaryDir dir_;
    SharedRoots roots_;
};

TEST_F(LocalFileBrowserTest, AnOlderSlowerListingNeverReplacesTheLatestOne) {
    LocalFileBrowser browser(roots_, QStringLiteral("Brimvale"), nullptr);
    std::atomic<bool> release = false;
    std::atomic<int> calls = 0;
    browser.setLister([&](const QString& path, const SharedRoots& roots) {
        // The counter is read before it rises, so only the first call sees 0 and spins. The second
        // call doesn't spin, but it waits behind the first on the serial queue.
        if (calls++ == 0) {
            while (!release) {
                std::this_thread::yield();
            }
        }
        return listSharedFolder(path, roots);
    });
    std::vector<QString> browsed;
    browser.onBrowse = [&](const QString& path) { browsed.push_back(path); };
    browser.browse(QStringLiteral("Brimvale"));
    browser.browse(QStringLiteral("Documents"));
    // The first listing is still held here, so neither request can have finished.
    EXPECT_TRUE(browser.loading());
    release = true;
    ASSERT_TRUE(waitUntil([&] { return !browser.loading(); }));
    EXPECT_EQ(browser.path(), QStringLiteral("Documents"));
    ASSERT_EQ(browser.entries().size(), 1u);
    EXPECT_EQ(browser.entries()[0].name, QStringLiteral("Work"));
    EXPECT_EQ(browsed, std::vector<QString>{QStringLiteral("Documents")});
    // Two calls show that the older listing did run to its end and its result was dropped, rather
    // than the request being skipped.
    EXPECT_EQ(calls, 2);
}

TEST_F(LocalFileBrowserTest, AFailedListingKeepsTheFolderShownAndARefreshListsItAgain) {
    LocalFileBrowser browser(roots_, QStringLiteral("Brimvale"), nullptr);
    browser.browse();
    ASSERT_TRUE(waitUntil([&] { return !browser.loading(); }));
    ASSERT_EQ(browser.entries().size(), 1u);

    struct Case {
        QString path;
        QString error;
    };
    // The link sits inside Brimvale and points to Documents. It is made after the first listing,
    // and the failures below must leave the single entry from that listing in place.
    QFile::link(dir_.filePath(QStringLiteral("Documents")), dir_.filePath(QStringLiteral("Brimvale/link")));
    // An unknown root, a path that climbs out of its root, and a link. The second is refused even
    // though it would end in a folder that is itself shared.
    const Case cases[] = {
        {QStringLiteral("Pictures"), QStringLiteral("Only shared folders are accessible.")},
        {QStringLiteral("Brimvale/../Documents"), QStringLiteral("Only shared folders are accessible.")},
        {QStringLiteral("Brimvale/link"), QStringLiteral("Links and app packages are not supported.")},
    };
    for (const auto& c : cases) {
        browser.browse(c.path);
        ASSERT_TRUE(waitUntil([&] { return !browser.loading(); }));
        EXPECT_EQ(browser.error(), c.error) << c.path.toStdString();
        EXPECT_EQ(browser.path(), QStringLiteral("Brimvale"));
        EXPECT_EQ(browser.entries().size(), 1u);
    }
    // With Album gone, only the link remains in Brimvale, so the empty result also shows that
    // links are left out of a listing.
    QDir(dir_.filePath(QStringLiteral("Brimvale/Album"))).removeRecursively();
    browser.browse();
    ASSERT_TRUE(waitUntil([&] { return !browser.loading(); }));
    EXPECT_FALSE(browser.error().has_value());
    EXPECT_EQ(browser.path(), QStringLiteral("Brimvale"));
    EXPECT_TRUE(browser.entries().empty());

    // An empty string is still a given path, unlike browse() with no argument, so the two roots
    // themselves are listed.
    browser.browse(QString());
    ASSERT_TRUE(waitUntil([&] { return !browser.loading(); }));
    ASSERT_EQ(browser.entries().size(), 2u);
    EXPECT_EQ(browser.entries()[0].name, QStringLiteral("Brimvale"));
    EXPECT_TRUE(browser.entries()[1].directory);
}

// The rows sit on both sides of each limit: wide starts at width 760, dates at 1101, and
// shortHeight applies below height 540. Compact needs either a short window or one that is both
// narrower than 760 and lower than 740, so 759x739 is compact while 760x739 and 759x740 are not.
TEST(FileWindowLayoutFlags, EachThresholdFlipsItsFlag) {
    struct Case {
        QSize size;
        bool wide, shortHeight, compact, dates;
    };
    const Case cases[] = {
        {{759, 740}, false, false, false, false}, {{760, 739}, true, false, false, false},
        {{759, 739}, false, false, true, false},  {{1100, 540}, true, false, false, false},
        {{1101, 539}, true, true, true, true},    {{800, 700}, true, false, false, false},
        {{700, 700}, false, false, true, false},  {{700, 800}, false, false, false, false},
        {{1200, 500}, true, true, true, true},
    };
    for (const auto& c : cases) {
        const FileWindowLayout layout = FileWindowLayout::forSize(c.size);
        EXPECT_EQ(layout.wide, c.wide) << c.size.width() << "x" << c.size.height();
        EXPECT_EQ(layout.shortHeight, c.shortHeight) << c.size.width() << "x" << c.size.height();
        EXPECT_EQ(layout.compact, c.compact) << c.size.width() << "x" << c.size.height();
        EXPECT_EQ(layout.dates, c.dates) << c.size.width() << "x" << c.size.height();
        EXPECT_EQ(layout.condensed, c.size.height() < 760) << c.size.width() << "x" << c.size.height();
    }
}

}  // namespace
}  // namespace brimvale
