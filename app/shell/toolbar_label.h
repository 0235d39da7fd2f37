#pragma once

#include <QWidget>

class QLabel;

namespace brimvale {

class TolmIcon;

// The label of the remote session page's toolbar buttons and menus: an 18-point icon beside a
// title on one line, cut short with an ellipsis when it does not fit. The title is shown as
// given, never looked up.
class ToolbarLabel : public QWidget {
    Q_OBJECT

public:
    ToolbarLabel(const QString& title, const QString& symbol, QWidget* parent = nullptr);

    QString title() const { return title_; }
    QString symbol() const;
    // The text as drawn now, shortened to the width the label has.
    QString shownText() const;
    TolmIcon* icon() const { return icon_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    QString title_;
    TolmIcon* icon_ = nullptr;
    QLabel* text_ = nullptr;
};

}  // namespace brimvale
