#include "foundation/controls/tolm_label.h"

#include "foundation/controls/tolm_card.h"
#include "foundation/controls/tolm_icon.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

QImage drawn(QStringView name) {
    QImage image(24, 24, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintTolmIcon(painter, name, QRectF(0, 0, 24, 24), Qt::black, 24);
    return image;
}

TEST(TolmLabelTest, AVerbatimTitleIsShownAsItStands) {
    // A remote window's title that happens to be a key of the tables is still shown as typed.
    TolmLabel verbatim(QStringLiteral("Cancel"), QStringLiteral("macwindow"), false);
    EXPECT_EQ(verbatim.shownText(), QStringLiteral("Cancel"));
    verbatim.setTitle(QString::fromUtf8("Editor — notes.txt"));
    EXPECT_EQ(verbatim.shownText(), QString::fromUtf8("Editor — notes.txt"));
    EXPECT_EQ(verbatim.symbol(), QStringLiteral("macwindow"));
}

TEST(TolmLabelTest, SessionMenuLabelsShowTheirActionsIcon) {
    TolmSessionMenuLabel disconnect(QStringLiteral("Disconnect"), TolmSessionMenuLabel::Action::disconnect);
    TolmSessionMenuLabel stop(QStringLiteral("Stop"), TolmSessionMenuLabel::Action::stop);
    EXPECT_EQ(disconnect.symbol(), QStringLiteral("disconnect"));
    EXPECT_EQ(stop.symbol(), QStringLiteral("stop_fill"));
}

// The session screens' symbols each have their own shape, none the default icon.
TEST(TolmLabelTest, TheSessionSymbolsHaveTheirOwnShapes) {
    const char16_t* symbols[] = {u"macwindow",   u"xmark",          u"stop.fill",     u"mic",
                                 u"mic.slash",   u"speaker.wave.2", u"speaker.slash", u"keyboard",
                                 u"bell",        u"arrow.uturn.backward", u"rectangle.on.rectangle",
                                 u"antenna.radiowaves.left.and.right", u"note_copy", u"note_paste",
                                 u"note_clear",  u"rectangle.grid.1x2", u"arrow.up.left.and.arrow.down.right"};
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

}  // namespace
}  // namespace brimvale
