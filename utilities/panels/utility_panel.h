#pragma once

#include "foundation/theme/adaptive_color.h"

#include <QWidget>

namespace brimvale {

// One of the capture tools' floating windows: frameless, above other windows, on every desktop,
// left out of the taskbar and the pager, movable by dragging its background. It takes no focus
// when shown, unless made with `takesFocus` (the recording preparation asks for Return and
// Escape). Not deleted on close: its owner deletes it.
class UtilityPanel : public QWidget {
    Q_OBJECT

public:
    // `title`: the name window lists give it. `clearBackground`: the content draws its own shape
    // (the preview's rounded card).
    UtilityPanel(const QString& title, QSize size, bool takesFocus, bool clearBackground = false,
                 QWidget* parent = nullptr);

    void setVisible(bool visible) override;

    // The panel's content fills it; a previous content is deleted.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }

    static constexpr AdaptiveColor surface{0xFFFFFF, 0x151E23};

Q_SIGNALS:
    // The pointer entered (true) or left (false) the panel.
    void hovered(bool inside);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QWidget* content_ = nullptr;
    bool clear_ = false;
    QPoint dragOffset_;
    bool dragging_ = false;
};

}  // namespace brimvale
