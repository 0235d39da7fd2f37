#pragma once

#include "diff/text_diff_status_label.h"

#include <QList>
#include <QRect>
#include <QWidget>

#include <gtest/gtest.h>

namespace brimvale::text_diff_testing {

// The counts the page's summary shows, each checked to stand whole: as wide as its text asks and
// inside the page ("0 added", never "0 a").
inline int expectShownCountsWhole(QWidget& page) {
    int shown = 0;
    for (TextDiffStatusLabel* count :
         page.findChild<QWidget*>(QStringLiteral("textDiffSummary"))->findChildren<TextDiffStatusLabel*>()) {
        if (!count->isVisible()) {
            continue;
        }
        ++shown;
        EXPECT_GE(count->width(), count->sizeHint().width()) << count->text().toStdString();
        const QRect within(count->mapTo(&page, QPoint(0, 0)), count->size());
        EXPECT_TRUE(page.rect().contains(within)) << count->text().toStdString();
    }
    return shown;
}

}  // namespace brimvale::text_diff_testing
