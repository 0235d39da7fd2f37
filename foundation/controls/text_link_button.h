#pragma once

#include <QPushButton>
#include <QSize>
#include <QString>

namespace brimvale {

// A button that reads as a link: its words alone, in a colour, with no frame (its style sheet
// gives the colour and font). Return and Enter press it, as they follow a link, besides Space,
// also in a dialog, where Qt gives Return to the default button. The focus ring is its only focus mark, with room around the words: it is drawn
// inside the link's edge where the link's parent leaves no room around it, and the desktop
// style's own mark, a tinted box tight around the words, is left out.
class TextLinkButton : public QPushButton {
    Q_OBJECT

public:
    // Room between the words and the edge on each side: the ring, the line inside it and a pixel.
    static constexpr int kRoom = 4;

    explicit TextLinkButton(const QString& text = QString(), QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace brimvale
