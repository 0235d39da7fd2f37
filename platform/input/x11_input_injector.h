#pragma once

#include "platform/input/input_injector.h"

#include <QByteArray>

#include <memory>

namespace brimvale {

// Input through the X server's XTest extension, on a connection of its own. Keys are pressed by
// their position through the server's keymap; text is typed key by key, and a character the
// layout has no key for is typed by binding a spare key code to it for a moment: the bindings are
// taken back once typing has paused for a second, since a client reads the changed keymap only
// after the notice of the change reaches it, which may be after our next request. Main thread.
class X11InputInjector : public InputInjector {
public:
    // Nothing without a display or without XTest.
    static std::unique_ptr<X11InputInjector> open(const QByteArray& displayName);
    ~X11InputInjector() override;

    void postPointer(const PointerEvent& event) override;
    void postScroll(const ScrollEvent& event) override;
    void postKey(const KeyEvent& event) override;
    std::optional<QPointF> cursorLocation() override;
    std::vector<std::uint16_t> sessionInputTag() const override;
    QString mechanism() const override { return QStringLiteral("x11-xtest"); }

    // Puts back every key code bound for typing now, instead of after the pause.
    void restoreKeyBindings();

private:
    struct Connection;
    explicit X11InputInjector(std::unique_ptr<Connection> connection);

    void typeText(const QString& text);
    void activateProcess(std::int32_t processID);

    std::unique_ptr<Connection> c_;
};

}  // namespace brimvale
