/*
 * Checks that a label too narrow for its text loses the middle but still knows the whole, and that
 * three symbols have drawings of their own.
 */
#include "tasks/tasks_elided_label.h"

#include "tasks/symbol_painter.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(TasksElidedLabel, CutsLongTextInTheMiddleAndKeepsTheWholeText) {
    const QString path = QStringLiteral("/home/someone/Projects/2026/archive-of-everything/final.tar.gz");
    TasksElidedLabel label(path);
    label.resize(label.sizeHint());
    label.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
    EXPECT_EQ(label.text(), path) << "room enough: the whole text";

    // Half the text's width forces a cut. The label is visible by now, so resize() delivers its
    // resize event at once and text() is up to date on the next line.
    label.resize(label.fontMetrics().horizontalAdvance(path) / 2, label.height());
    const QString shown = label.text();
    EXPECT_LT(shown.size(), path.size());
    // This is the single ellipsis character U+2026; the digits 2026 in the path do not satisfy it.
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    EXPECT_TRUE(shown.startsWith(QStringLiteral("/home")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral(".tar.gz"))) << "the end tells names apart";
    EXPECT_EQ(label.fullText(), path);
    EXPECT_EQ(label.toolTip(), path);

    label.setFullText(QStringLiteral("short"));
    EXPECT_EQ(label.text(), QStringLiteral("short"));
}

TEST(SymbolPainter, DrawsTheArchivePageSymbols) {
    for (const char* name : {"doc", "doc.zipper", "arrow.uturn.backward"}) {
        const QString symbol = QString::fromLatin1(name);
        EXPECT_TRUE(isKnownSymbol(symbol)) << name;
        QImage drawn(32, 32, QImage::Format_ARGB32);
        drawn.fill(Qt::transparent);
        // Copied before any painting, so both images start from the same transparent pixels and
        // differ only by the symbol drawn. The inner scopes end each painter before the
        // comparison.
        QImage unknown = drawn;
        {
            QPainter painter(&drawn);
            paintSymbol(painter, symbol, QRectF(0, 0, 32, 32), Qt::black, 24);
        }
        {
            QPainter painter(&unknown);
            paintSymbol(painter, u"no.such.symbol", QRectF(0, 0, 32, 32), Qt::black, 24);
        }
        EXPECT_NE(drawn, unknown) << name << " is drawn as itself, not as the unknown ring";
    }
}

}  // namespace
}  // namespace brimvale
