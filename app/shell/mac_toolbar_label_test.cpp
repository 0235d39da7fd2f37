/*
 * Checks that the label shortens and restores its title as its width changes, and that an unknown
 * icon name still draws an icon of its own. The icon test compares rendered images, not names.
 */
#include "app/shell/mac_toolbar_label.h"

#include "app/shell/tolm_icon.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(MacToolbarLabel, ALongTitleIsOneShortenedLineBesideAn18PointIcon) {
    const QString title = QStringLiteral("Presentation notes for the quarterly review of the whole team");
    MacToolbarLabel label(title, QStringLiteral("window"));
    label.resize(140, 24);
    label.show();
    EXPECT_EQ(label.title(), title);
    EXPECT_EQ(label.icon()->size(), QSize(18, 18));
    EXPECT_EQ(label.symbol(), QStringLiteral("window"));
    EXPECT_NE(label.shownText(), title);
    // 0x2026 is the single ellipsis character that Qt's elidedText() puts at the cut.
    EXPECT_TRUE(label.shownText().endsWith(QChar(0x2026)));
    EXPECT_FALSE(label.shownText().contains(QLatin1Char('\n')));

    // The size hint is measured from the full title, so this width has room for all of it, with 10
    // to spare.
    label.resize(label.sizeHint().width() + 10, 24);
    EXPECT_EQ(label.shownText(), title);
}

TEST(TolmIcon, UnknownNamesDrawTheDefaultIcon) {
    for (const char* name : {"chevron_down", "chevron_right", "desktop", "window", "disconnect"}) {
        EXPECT_TRUE(isKnownTolmIcon(QString::fromLatin1(name))) << name;
    }
    EXPECT_FALSE(isKnownTolmIcon(u"sparkles"));
    // Both draw something, and not the same thing.
    QImage known(24, 24, QImage::Format_ARGB32);
    QImage unknown(24, 24, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so the comparisons below need each image filled first.
    known.fill(Qt::transparent);
    unknown.fill(Qt::transparent);
    {
        QPainter painter(&known);
        paintTolmIcon(painter, u"window", QRectF(0, 0, 24, 24), Qt::black, 24);
    }
    {
        QPainter painter(&unknown);
        paintTolmIcon(painter, u"sparkles", QRectF(0, 0, 24, 24), Qt::black, 24);
    }
    EXPECT_NE(known, unknown);
    // An untouched image proves that the unknown name drew something, since differing from the
    // known icon would also hold for an empty picture.
    QImage blank(24, 24, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    EXPECT_NE(unknown, blank);
}

}  // namespace
}  // namespace brimvale
