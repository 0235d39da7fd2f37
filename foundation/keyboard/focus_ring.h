#pragma once

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QWidget>

namespace brimvale {

// The keyboard's place on every control. The desktop's own style marks focus with a thin outline
// a shade off the control's border, and the application's own buttons mark none; this draws a
// 2-pixel ring in the palette's highlight (deepened until it stands out) with a line of the field
// colour inside it, so it reads on the page and on an accent-filled button alike. It shows while
// the focus came from the keyboard (Tab, an access key) and goes with a click; it lies inside the
// control's bounds, so no parent cuts it, and follows the control as it moves or scrolls.
//
// One of the window's keyboard rules, it sees the application's events from the moment it is
// made. A control that draws a ring of its own (the sidebar's rows) sets the property
// kOwnRingProperty to true, is left alone, and draws its ring only while keyboardInUse() says so.
//
// The ring is the keyboard's: after a click the focus may still move with a Tab reason (Qt passes
// it on when the focused control hides, as a pressed card or breadcrumb does), and no ring shows
// until a key is pressed again. A control the keyboard reaches is also scrolled into view in the
// scrolling areas that hold it.
class FocusRing : public QObject {
    Q_OBJECT

public:
    static constexpr char kOwnRingProperty[] = "drawsOwnFocusRing";
    static constexpr int kWidth = 2;

    explicit FocusRing(QObject* parent = nullptr);
    ~FocusRing() override;

    // The ring's colour in `palette`: its highlight, darkened or lightened until it stands out
    // 4.5:1 from the window, button and field colours.
    static QColor color(const QPalette& palette);

    // The control the ring stands on, or null while none shows.
    QWidget* target() const;

    // Whether the user's last press was a key rather than the pointer's: the focus marks show only
    // then. True until the first click.
    static bool keyboardInUse();
    // The user moved the keyboard with the pointer, by a command that moves it (a menu's item
    // chosen with a click): the keyboard is in use again, and the ring shows where it goes next.
    static void keyboardMovedByCommand();
    // Whether `widget`, a control that draws a focus mark of its own, draws it now: it has the
    // focus and the keyboard is in use. A control clicked with the mouse takes the focus too, and
    // keeps it when its page comes back (after a recording, say), with no mark to show for it.
    static bool marksFocus(const QWidget& widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(QWidget* widget);
    void place();
    void setKeyboardInUse(bool inUse);

    QPointer<QWidget> target_;
    QPointer<QWidget> overlay_;
    // The window the ring stood in when the focus went to another one (a dialog over it).
    QPointer<QWidget> leftWindow_;
    // The window of the control that had the keyboard last; it keeps that while the keyboard is
    // nowhere for a moment (its control went, or was turned off).
    QPointer<QWidget> lastFocusWindow_;
};

}  // namespace brimvale
