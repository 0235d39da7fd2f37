#pragma once

#include "foundation/theme/adaptive_color.h"

#include <QString>
#include <QWidget>

namespace brimvale {

// A symbol beside a text, both in one colour that resolves when drawn ("No differences",
// counts of the summary).
class TextDiffStatusLabel : public QWidget {
    Q_OBJECT

public:
    TextDiffStatusLabel(const QString& symbol, const QString& text, AdaptiveColor color, qreal fontSize,
                        QWidget* parent = nullptr, bool symbolOnlyColored = false);

    const QString& text() const { return text_; }
    void setText(const QString& text);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    QString text_;
    AdaptiveColor color_;
    qreal fontSize_;
    bool symbolOnlyColored_;
};

}  // namespace brimvale
