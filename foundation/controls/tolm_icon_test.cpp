#include "foundation/controls/tolm_icon.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

namespace brimvale {
namespace {

QImage drawn(QStringView name) {
    QImage image(24, 24, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintTolmIcon(painter, name, QRectF(0, 0, 24, 24), Qt::black, 24);
    return image;
}

// Each of `symbols` is known and drawn in a shape of its own: neither the default icon nor another
// one's shape.
template <std::size_t count>
void expectOwnShapes(const char16_t* const (&symbols)[count]) {
    const QImage fallback = drawn(u"sparkles");
    std::vector<QImage> seen;
    for (const char16_t* symbol : symbols) {
        const QString name = QString::fromUtf16(symbol);
        EXPECT_TRUE(isKnownTolmIcon(name)) << name.toStdString();
        const QImage image = drawn(name);
        EXPECT_NE(image, fallback) << name.toStdString();
        for (const QImage& other : seen) {
            EXPECT_NE(image, other) << name.toStdString();
        }
        seen.push_back(image);
    }
}

TEST(TolmIcon, UnknownNamesDrawTheDefaultIcon) {
    for (const char* name :
         {"chevron_up", "chevron_down", "chevron_right", "desktop", "window", "disconnect"}) {
        EXPECT_TRUE(isKnownTolmIcon(QString::fromLatin1(name))) << name;
    }
    EXPECT_FALSE(isKnownTolmIcon(u"sparkles"));
    // Both draw something, and not the same thing.
    const QImage known = drawn(u"window");
    const QImage unknown = drawn(u"sparkles");
    EXPECT_NE(known, unknown);
    QImage blank(24, 24, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    EXPECT_NE(unknown, blank);
}

TEST(TolmIcon, SystemSymbolNamesMapToTheAppsOwnIcons) {
    struct Case {
        const char16_t* symbol;
        const char16_t* asset;
    };
    const Case cases[] = {
        {u"chevron.up", u"chevron_up"},
        {u"chevron.down", u"chevron_down"},
        {u"chevron_right", u"chevron_right"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tolmIconAssetName(c.symbol), QString::fromUtf16(c.asset));
        EXPECT_TRUE(isKnownTolmIcon(c.symbol));
        EXPECT_EQ(drawn(c.symbol), drawn(c.asset));
    }
    EXPECT_NE(drawn(u"chevron.up"), drawn(u"chevron.down"));
}

// The symbols of the account section's rows each have a shape of their own: none draws the
// default icon or another symbol's shape.
TEST(TolmIcon, TheAccountSectionsSymbolsHaveTheirOwnShapes) {
    const char16_t* symbols[] = {
        u"desktopcomputer", u"laptopcomputer",         u"iphone",
        u"globe",           u"circle.lefthalf.filled", u"info.circle",
        u"folder",          u"arrow.up.right",         u"doc.text",
        u"bubble.left",     u"waveform.path.ecg",      u"person.crop.circle.badge.minus",
        u"hand.raised"};
    expectOwnShapes(symbols);
    EXPECT_EQ(drawn(u"desktopcomputer"), drawn(u"desktop")) << "the same screen as the remote-desktop tiles";
}

// The session screens' symbols each have their own shape, none the default icon.
TEST(TolmIcon, TheSessionSymbolsHaveTheirOwnShapes) {
    const char16_t* symbols[] = {u"macwindow",
                                 u"xmark",
                                 u"stop.fill",
                                 u"mic",
                                 u"mic.slash",
                                 u"speaker.wave.2",
                                 u"speaker.slash",
                                 u"keyboard",
                                 u"bell",
                                 u"arrow.uturn.backward",
                                 u"rectangle.on.rectangle",
                                 u"antenna.radiowaves.left.and.right",
                                 u"note_copy",
                                 u"note_paste",
                                 u"note_clear",
                                 u"rectangle.grid.1x2",
                                 u"arrow.up.left.and.arrow.down.right",
                                 u"pause.circle",
                                 u"play.circle",
                                 u"xmark.circle"};
    expectOwnShapes(symbols);
}

// The Git Files tab's symbols each have a shape of their own: a row's kind (a folder, an opened
// one, a text file, a link, a nested repository, any other file) reads from its symbol, and the
// file information of a file that is not text shows its sheet.
TEST(TolmIcon, TheFilesTabsSymbolsHaveTheirOwnShapes) {
    const char16_t* symbols[] = {
        u"folder", u"folder.fill",       u"doc.text", u"link", u"arrow.triangle.branch",
        u"doc",    u"doc.badge.ellipsis"};
    expectOwnShapes(symbols);
}

}  // namespace
}  // namespace brimvale
