#pragma once

#include "diff/text_diff_result.h"

#include <QRectF>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace brimvale {

// The narrow strip beside the result that marks every hunk at its relative position; a click
// selects the row under it.
class TextDiffOverview : public QWidget {
    Q_OBJECT

public:
    explicit TextDiffOverview(QWidget* parent = nullptr);

    void setResult(std::shared_ptr<const TextDiffResult> result, std::optional<int> current);
    // Called with the row index under a click (which may equal the row count at the very bottom).
    std::function<void(int)> select;

    // Where hunk `index` is drawn on a strip of the given size.
    static QRectF markRect(const TextDiffResult& result, int index, QSizeF size);
    // The row under a click at `y` on a strip `height` high; none when the strip has no height.
    static std::optional<int> rowAt(const TextDiffResult& result, qreal y, qreal height);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::shared_ptr<const TextDiffResult> result_;
    std::optional<int> current_;
};

}  // namespace brimvale
