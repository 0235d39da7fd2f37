#pragma once

#include "link/wire/tolm_message.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace brimvale {

class LocalKeyCodes;

// The session's video surface: paints the newest decoded picture aspect-fit, and turns this
// computer's pointer, keys and typed text into the host's input messages. Keys travel as their
// position (a wire key code from the local keyboard map); a key the wire has no code for is not
// sent, and text that no key makes (an input method's composition, a character typed through a
// compose sequence) travels as a "text" message.
//
// While it has the focus it grabs the keyboard, so the desktop's own shortcuts reach the remote
// computer. Ctrl+Alt+Escape (the release chord) is never sent: it lets the keyboard go, releases
// the remote computer's keys and takes the focus away from the canvas.
class RemoteDesktopCanvas : public QWidget {
    Q_OBJECT

public:
    struct Dependencies {
        // The session's send path.
        std::function<void(TolmMessage)> send;
        // Lets go of everything the host holds for this controller.
        std::function<void()> releaseInput;
        // The local keyboard map; none sends no key events (text still travels).
        std::shared_ptr<const LocalKeyCodes> keys;
    };

    explicit RemoteDesktopCanvas(Dependencies dependencies, QWidget* parent = nullptr);
    ~RemoteDesktopCanvas() override;

    // The newest decoded picture. A null picture or one without size shows nothing.
    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }

    // Where the picture is drawn, in the canvas's coordinates; empty without a picture.
    QRectF pictureRect() const;
    // A point of the canvas as a fraction of the picture; nothing outside it or without a picture.
    std::optional<QPointF> normalizedPoint(QPointF point) const;
    // The wire's modifier flags for Qt's modifiers (Control is the wire's Command, Meta its Control).
    static std::uint64_t modifierFlags(Qt::KeyboardModifiers modifiers);

    bool keyboardGrabbed() const { return grabbed_; }
    // The keys sent down and not yet up.
    const std::set<std::uint16_t>& heldKeys() const { return held_; }

Q_SIGNALS:
    // The release chord was pressed, or the canvas lost the focus: the remote keys are let go.
    void inputReleased();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool sendPointer(const QString& phase, QPointF at, Qt::KeyboardModifiers modifiers, bool clamp,
                     std::optional<std::int64_t> clickCount = std::nullopt);
    bool handleKey(QKeyEvent* event, bool down);
    void sendText(const QString& text);
    void grabInput();
    void ungrabInput();
    void releaseAll();

    Dependencies d_;
    QImage picture_;
    bool grabbed_ = false;
    bool leftDown_ = false;
    bool rightDown_ = false;
    std::set<std::uint16_t> held_;
};

}  // namespace brimvale
