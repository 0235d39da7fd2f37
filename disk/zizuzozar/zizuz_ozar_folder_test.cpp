/*
 * Checks how a folder's items, tile count and leftover bytes follow from recorded sizes and a set
 * of removals, and how values turn into rectangles. The first tests build an index by hand, so
 * sizes and order are exact; the hard link test scans a real temporary tree. Removals are
 * collected in a Changes object, which is then passed with a node to ZizuzOzarFolder. The recorded
 * nodes stay as they were, so expected sizes are worked out from node.bytes() and compared with
 * what Changes and the folder report.
 */
#include "disk/zizuzozar/zizuz_ozar_folder.h"

#include "disk/zizuzozar/zizuz_ozar_scanner.h"
#include "testing/support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace brimvale {
namespace {

// A root folder whose children have the given bytes, in the given (stored) order.
ZizuzOzarNode folderOfSizes(const std::vector<std::int64_t>& sizes) {
    std::vector<ZizuzOzarEntry> entries(1);
    entries[0].name = QStringLiteral("root");
    // A firstChild of 0 instead of -1 makes the root a directory even when sizes is empty.
    entries[0].firstChild = 0;
    entries[0].childCount = static_cast<int>(sizes.size());
    std::vector<int> childIDs;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        ZizuzOzarEntry entry;
        // Zero padding keeps name order equal to position order: item02 sorts before item10, while
        // item2 would sort after it.
        entry.name = QStringLiteral("item%1").arg(i, 2, 10, QLatin1Char('0'));
        entry.bytes = sizes[i];
        // Each item gets its own inode, so no two entries share an identity.
        entry.identity.inode = i + 2;
        entries[0].bytes += sizes[i];
        entries.push_back(entry);
        // The root takes id 0, so item i has id i + 1.
        childIDs.push_back(static_cast<int>(i + 1));
    }
    return ZizuzOzarNode(std::make_shared<ZizuzOzarIndex>(QStringLiteral("/root"), entries, childIDs,
                                                          std::map<ZizuzOzarFileIdentity, std::vector<int>>{}),
                         0);
}

TEST(ZizuzOzarFolder, TilesGoToTheLeadingItemsOfAtLeastOnePercentOfTheLargest) {
    struct Case {
        const char* what;
        std::vector<std::int64_t> sizes;
        int tiles;
    };
    // One percent is rounded down to whole bytes but not below 1. A largest of 250 gives 2, so
    // 250, 3 and 2 are tiles, the 1 ends them and the last 2 no longer counts. A largest of 99
    // gives 1, which keeps the empty item out. Eleven equal items stop at 10 tiles.
    const std::vector<Case> cases = {
        {"largest 99: every item of a byte or more", {99, 5, 1, 1, 0}, 4},
        {"largest 250: an item of 1 byte ends the tiles", {250, 3, 2, 1, 2}, 3},
        {"eleven equal items", std::vector<std::int64_t>(11, 7), 10},
        {"all empty", {0, 0, 0}, 0},
        {"none", {}, 0},
        {"below one percent right after the largest", {100000, 999, 5000}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With no removals the stored order is kept, which is why 5000 behind 999 gets no tile in
        // the last case.
        const ZizuzOzarFolder folder(folderOfSizes(c.sizes), {});
        EXPECT_EQ(folder.tileCount(), c.tiles);
        std::int64_t rest = 0;
        // Whatever follows the tiles is leftover, large or small: 999 + 5000 in the last case.
        for (std::size_t i = static_cast<std::size_t>(c.tiles); i < c.sizes.size(); ++i) {
            rest += c.sizes[i];
        }
        EXPECT_EQ(folder.otherBytes(), rest);
        EXPECT_EQ(folder.items().size(), c.sizes.size());
    }
}

TEST(ZizuzOzarFolder, ARemovedItemLeavesTheFolderAndTheRestAreSortedAgain) {
    const ZizuzOzarNode root = folderOfSizes({500, 300, 300, 100});
    ZizuzOzarFolder::Changes changes;
    changes.remove(root.children()[0]);
    const ZizuzOzarFolder folder(root, changes);
    // The recorded 1200 less the removed 500. The two items of 300 tie and stay in name order, and
    // 100 is above one percent of 300, so all three are tiles and nothing is left over.
    EXPECT_EQ(folder.bytes(), 700);
    ASSERT_EQ(folder.items().size(), 3u);
    EXPECT_EQ(folder.items()[0].node.name(), QStringLiteral("item01"));
    EXPECT_EQ(folder.items()[1].node.name(), QStringLiteral("item02"));
    EXPECT_EQ(folder.items()[2].bytes, 100);
    EXPECT_EQ(folder.otherBytes(), 0);

    // Removing it again, or the root, leaves every size alone.
    changes.remove(root.children()[0]);
    changes.remove(root);
    // item03 was never removed by itself; it counts as removed because the root above it is.
    EXPECT_TRUE(changes.isRemoved(root.children()[3]));
    EXPECT_EQ(changes.bytes(root), 700);
    // Three calls to remove leave one adjustment: the repeat and the root added none.
    EXPECT_EQ(changes.byteAdjustments().size(), 1u);
}

// Writes real files under a temporary folder and finds scanned nodes by relative path.
class ZizuzOzarFolderTreeTest : public ::testing::Test {
protected:
    QString place(const QString& relative) const { return dir_.path() + u'/' + relative; }
    void writeAt(const QString& relative, int size) {
        // mkpath also succeeds when the folders exist, so files can be written in any order.
        QDir().mkpath(QFileInfo(place(relative)).path());
        testing::writeFile(place(relative), QByteArray(size, 'z'));
    }
    static ZizuzOzarNode at(const ZizuzOzarNode& from, const QString& relative) {
        ZizuzOzarNode node = from;
        for (const QString& name : relative.split(u'/', Qt::SkipEmptyParts)) {
            // children() returns by value, so the vector is held here while found points into it.
            const auto children = node.children();
            const auto found = std::find_if(children.begin(), children.end(), [&](const auto& c) { return c.name() == name; });
            EXPECT_NE(found, children.end()) << relative.toStdString();
            node = *found;
        }
        return node;
    }
    // Every folder still shown adds up to the items it shows.
    static void expectFoldersAddUp(const ZizuzOzarNode& node, const ZizuzOzarFolder::Changes& changes) {
        // A removed folder is no longer shown, so neither it nor anything below it is checked.
        if (changes.isRemoved(node) || !node.isDirectory()) {
            return;
        }
        const ZizuzOzarFolder folder(node, changes);
        std::int64_t sum = 0;
        for (const auto& item : folder.items()) {
            sum += item.bytes;
            expectFoldersAddUp(item.node, changes);
        }
        EXPECT_EQ(folder.bytes(), sum) << node.url().toStdString();
    }

    QTemporaryDir dir_;
};

TEST_F(ZizuzOzarFolderTreeTest, AHardLinkedFilesBytesMoveToTheLinkLeftOutsideTheRemovedFolder) {
    writeAt(QStringLiteral("tree/top/x/linked"), 50000);
    writeAt(QStringLiteral("tree/top/x/extra"), 20000);
    writeAt(QStringLiteral("tree/top/y/extra"), 9000);
    writeAt(QStringLiteral("tree/other"), 12000);
    // Both names now lead to one inode. The scan gives the file's bytes to one of them and 0 to
    // the other, as the assertions below confirm.
    ASSERT_EQ(::link(QFile::encodeName(place(QStringLiteral("tree/top/x/linked"))).constData(),
                     QFile::encodeName(place(QStringLiteral("tree/top/y/second"))).constData()),
              0);
    const ZizuzOzarNode root = ZizuzOzarScanner::scan(place(QStringLiteral("tree")), [](int) {}).root;
    const ZizuzOzarNode top = at(root, QStringLiteral("top"));
    const ZizuzOzarNode x = at(top, QStringLiteral("x"));
    const ZizuzOzarNode y = at(top, QStringLiteral("y"));
    // Whichever link the walk met first carries the bytes; its folder is the one removed.
    const bool xCarries = at(x, QStringLiteral("linked")).bytes() > 0;
    const ZizuzOzarNode removed = xCarries ? x : y;
    const ZizuzOzarNode kept = xCarries ? y : x;
    const ZizuzOzarNode carrier = at(removed, xCarries ? QStringLiteral("linked") : QStringLiteral("second"));
    const ZizuzOzarNode survivor = at(kept, xCarries ? QStringLiteral("second") : QStringLiteral("linked"));
    const std::int64_t file = carrier.bytes();
    ASSERT_GT(file, 0);
    ASSERT_EQ(survivor.bytes(), 0);

    ZizuzOzarFolder::Changes changes;
    changes.remove(removed);
    // removed.bytes() includes the linked file, which still takes up space through the survivor,
    // so its bytes are added back. If x carries them, only x/extra leaves the totals of top and
    // root.
    EXPECT_EQ(changes.bytes(top), top.bytes() - removed.bytes() + file);
    EXPECT_EQ(changes.bytes(root), root.bytes() - removed.bytes() + file);
    // The kept folder grows, because its link was recorded with 0 bytes and now stands for the
    // whole file.
    EXPECT_EQ(changes.bytes(kept), kept.bytes() + file);
    EXPECT_EQ(changes.bytes(survivor), file);
    EXPECT_EQ(changes.bytes(carrier), 0);
    EXPECT_TRUE(changes.isRemoved(carrier));
    expectFoldersAddUp(root, changes);
    const ZizuzOzarFolder shown(top, changes);
    ASSERT_EQ(shown.items().size(), 1u);
    EXPECT_EQ(shown.items()[0].node, kept);

    // The last link going too takes the file's bytes out of every folder above it.
    changes.remove(survivor);
    // The survivor was recorded with 0 bytes, so without the moved bytes the kept folder is back
    // at its recorded size.
    EXPECT_EQ(changes.bytes(kept), kept.bytes());
    EXPECT_EQ(changes.bytes(root), root.bytes() - removed.bytes());
    expectFoldersAddUp(root, changes);

    // A node inside a removed folder changes nothing.
    const auto before = changes.byteAdjustments();
    changes.remove(at(removed, QStringLiteral("extra")));
    EXPECT_EQ(changes.byteAdjustments(), before);
}

TEST(ZizuzOzarTileRects, LargerValuesTakeTheLeftOrTopAndZeroValuesStayEmpty) {
    struct Case {
        const char* what;
        std::vector<std::int64_t> values;
        QSizeF size;
        std::vector<QRectF> rects;
    };
    // A wide area is cut left and right, a tall one top and bottom. In the four squares the first
    // cut puts values 0 and 1 on the left and 2 and 3 on the right; each 50 by 100 half is then
    // cut across. Values of zero or less get an empty rectangle but keep their place in the
    // result.
    const std::vector<Case> cases = {
        {"two across", {3, 1}, {400, 100}, {{0, 0, 300, 100}, {300, 0, 100, 100}}},
        {"four squares",
         {1, 1, 1, 1},
         {100, 100},
         {{0, 0, 50, 50}, {0, 50, 50, 50}, {50, 0, 50, 50}, {50, 50, 50, 50}}},
        {"a zero between", {5, 0, 2}, {70, 10}, {{0, 0, 50, 10}, {0, 0, 0, 0}, {50, 0, 20, 10}}},
        {"tall cuts from the bottom", {1, 1}, {10, 40}, {{0, 0, 10, 20}, {0, 20, 10, 20}}},
        {"no width", {5, 0, 2}, {0, 100}, {{}, {}, {}}},
        {"nothing above zero", {0, -3}, {100, 100}, {{}, {}}},
        {"none", {}, {100, 100}, {}},
        {"one value", {7}, {30, 20}, {{0, 0, 30, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto rects = zizuzOzarTileRects(c.values, c.size);
        ASSERT_EQ(rects.size(), c.rects.size());
        for (std::size_t i = 0; i < rects.size(); ++i) {
            EXPECT_EQ(rects[i], c.rects[i]) << i;
        }
    }
}

TEST(ZizuzOzarTileRects, TilesCoverTheMapWithoutOverlapInProportion) {
    // The values add up to 21310 and the map has 230400 units of area, so the first tile should
    // cover about 97306.4.
    const std::vector<std::int64_t> values = {9000, 5000, 4000, 1200, 800, 700, 300, 120, 100, 90};
    const QSizeF size(640, 360);
    const auto rects = zizuzOzarTileRects(values, size);
    double total = 0;
    for (const auto v : values) {
        total += static_cast<double>(v);
    }
    for (std::size_t i = 0; i < rects.size(); ++i) {
        EXPECT_NEAR(rects[i].width() * rects[i].height(), size.width() * size.height() * static_cast<double>(values[i]) / total,
                    1e-6);
        EXPECT_TRUE(QRectF(QPointF(0, 0), size).contains(rects[i]));
        // Neighbours may share an edge; the tolerance leaves room for slivers from rounding.
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            EXPECT_LT(rects[i].intersected(rects[j]).width() * rects[i].intersected(rects[j]).height(), 1e-6);
        }
    }
}

}  // namespace
}  // namespace brimvale
