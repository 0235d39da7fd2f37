#pragma once

#include <QWidget>

namespace brimvale {

// The card style shared by the host page, the device home and the account status pages: its
// content on a rounded rectangle of radius 14 in the theme's card colour, outlined by a 1-point
// line of the primary text colour at 10 % opacity. Lay the content out on it as on any widget.
class TolmCard : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal kCornerRadius = 14;
    static constexpr qreal kOutlineOpacity = 0.10;

    explicit TolmCard(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A round button for a session action: `stop` is a white square on red, `disconnect` the white
// disconnect icon on red, drawn `size` points across, with its title as tool tip and accessible
// name.
class TolmSessionButton : public QWidget {
    Q_OBJECT

public:
    enum class Kind { disconnect, stop };

    TolmSessionButton(Kind kind, const QString& title, int size, QWidget* parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Kind kind_;
};

}  // namespace brimvale
