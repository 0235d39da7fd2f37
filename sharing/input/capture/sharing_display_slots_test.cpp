#include "sharing/input/capture/sharing_display_slots.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

SharingDisplay display(double x, double y, double width, double height) {
    return {QRectF(x, y, width, height), SharingDisplay::Kind::external};
}

struct SlotsFixture {
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults.ini"))};
};

TEST(SharingDisplaySlots, KeepsSlotsAcrossReconnectionsAndRearrangements) {
    SlotsFixture f;
    const QString peer = QStringLiteral("0B8E7C3A-9F1D-4E2B-8A6C-5D4E3F2A1B0C");
    {
        SharingDisplaySlots slots(peer, &f.defaults);
        slots.update({display(0, 0, 2560, 1440), display(2560, 0, 1920, 1080), display(-1280, 0, 1280, 1024)});
        EXPECT_EQ(slots.displays().at(1).frame, QRectF(2560, 0, 1920, 1080));
        EXPECT_EQ(slots.displays().at(2).frame, QRectF(-1280, 0, 1280, 1024));
    }
    struct Case {
        std::vector<SharingDisplay> displays;
        QRectF slotOne;
        const char* why;
    };
    const Case cases[] = {
        {{display(0, 0, 2560, 1440), display(-1280, 0, 1280, 1024), display(2560, 0, 1920, 1080)},
         QRectF(2560, 0, 1920, 1080), "same frames in another order"},
        {{display(0, 0, 2560, 1440), display(-1280, 0, 1280, 1024), display(2560, 0, 1920, 1200)},
         QRectF(2560, 0, 1920, 1200), "origin kept"},
        {{display(0, 0, 2560, 1440), display(-1280, 0, 1280, 1024), display(2560, 200, 1920, 880)},
         QRectF(2560, 200, 1920, 880), "edges kept"},
        {{display(0, 0, 2560, 1440), display(-1280, 0, 1280, 1024), display(0, 1440, 1920, 1080)},
         QRectF(0, 1440, 1920, 1080), "size kept"},
    };
    for (const auto& c : cases) {
        SharingDisplaySlots slots(peer, &f.defaults);
        slots.update(c.displays);
        EXPECT_EQ(slots.displays().at(1).frame, c.slotOne) << c.why;
        EXPECT_EQ(slots.displays().at(2).frame, QRectF(-1280, 0, 1280, 1024)) << c.why;
        EXPECT_EQ(slots.slot(c.slotOne.center()), 1) << c.why;
    }
}

TEST(SharingDisplaySlots, EqualSizesAreNotGuessedBetween) {
    SharingDisplaySlots slots;
    slots.update({display(0, 0, 1000, 1000), display(1000, 0, 800, 600), display(1800, 0, 800, 600)});
    // Both displays move: each matches neither by frame, origin or edges, and both by size.
    slots.update({display(0, 0, 1000, 1000), display(0, 1000, 800, 600), display(800, 1000, 800, 600),
                  display(-500, 0, 500, 500)});
    EXPECT_EQ(slots.displays().at(1).frame, QRectF(0, 1000, 800, 600));
    EXPECT_EQ(slots.displays().at(2).frame, QRectF(800, 1000, 800, 600));
    EXPECT_EQ(slots.displays().at(3).frame, QRectF(-500, 0, 500, 500));
    EXPECT_EQ(slots.extensions().size(), 3u);
}

TEST(SharingDisplaySlots, IgnoresUnusableSavedData) {
    SlotsFixture f;
    std::vector<QRectF> many(64, QRectF(0, 0, 10, 10));
    const QByteArray cases[] = {
        SharingDisplaySlots::encode(many),
        SharingDisplaySlots::encode({QRectF(0, 0, 0.5, 10)}),
        QByteArray("not json"),
        QByteArray("[[[0,0],[10]]]"),
        QByteArray("{\"a\":1}"),
    };
    for (const auto& data : cases) {
        f.defaults.setData(QStringLiteral("inputSharingDisplaySlots.peer"), data);
        SharingDisplaySlots slots(QStringLiteral("peer"), &f.defaults);
        EXPECT_TRUE(slots.extensions().empty()) << data.toStdString();
    }
    f.defaults.setData(QStringLiteral("inputSharingDisplaySlots.peer"),
                       SharingDisplaySlots::encode(std::vector<QRectF>(63, QRectF(0, 0, 10, 10))));
    EXPECT_EQ(SharingDisplaySlots(QStringLiteral("peer"), &f.defaults).extensions().size(), 63u);
    EXPECT_EQ(SharingDisplaySlots::encode({QRectF(1, 2, 3, 4)}), QByteArray("[[[1.0,2.0],[3.0,4.0]]]"));
}

}  // namespace
}  // namespace brimvale
