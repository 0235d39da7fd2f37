#pragma once

#include <QLayout>
#include <QList>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace brimvale {

// Items placed left to right, a new row when the next one would overflow the width.
struct GitToolbarRows {
    std::vector<QRectF> frames;
    qreal width = 0;
    qreal height = 0;
};

// `sizes` in their order; `maxWidth` absent means unlimited. An item that ends exactly at the
// width stays on its row; spacing lies only between items and between rows; items sit at the top
// of their row.
GitToolbarRows arrangeRows(const std::vector<QSizeF>& sizes, std::optional<qreal> maxWidth, qreal spacing);

// The action bar's flow layout: its items in rows by arrangeRows, each at its ideal size.
class GitToolbarLayout : public QLayout {
public:
    explicit GitToolbarLayout(QWidget* parent = nullptr, int spacing = 8);
    ~GitToolbarLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    GitToolbarRows rows(std::optional<qreal> width) const;

    QList<QLayoutItem*> items_;
    int gap_;
};

}  // namespace brimvale
