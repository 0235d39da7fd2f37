#pragma once

#include "utilities/hub/capture_symbol.h"

#include <QAbstractButton>

namespace brimvale {

// One capture card of the screenshot and recording pages: symbol, title and subtitle at the top,
// the shortcut and an arrow at the bottom, the whole rounded card pressable. The primary card is
// filled with the accent colour. Drawn at full opacity, 0.8 while pressed, 0.5 while disabled.
class CaptureCardButton : public QAbstractButton {
    Q_OBJECT

public:
    CaptureCardButton(CaptureSymbol symbol, QString titleKey, QString subtitleKey, bool primary,
                      QWidget* parent = nullptr);

    void setShortcutText(QString text);
    const QString& shortcutText() const { return shortcutText_; }
    void setCompact(bool compact);
    // The recording page's cards: a fixed height, no shortcut row.
    void setFixedCardHeight(std::optional<int> height);
    QString titleText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    CaptureSymbol symbol_;
    QString titleKey_;
    QString subtitleKey_;
    bool primary_;
    QString shortcutText_;
    bool compact_ = false;
    std::optional<int> fixedHeight_;
};

}  // namespace brimvale
