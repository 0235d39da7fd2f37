#pragma once

#include <cstddef>
#include <deque>
#include <memory>

class QEvent;
class QKeyEvent;
class QWidget;

namespace brimvale {

// Keys the user typed that wait for the keyboard's place (a page on its way in, a document still
// filling, a window that closed under them, work that holds the keyboard's place), given later in
// the order typed to where the keyboard is then. A press is kept whole (its text and native codes)
// and given with a release, the release only while what the press went to stands (the press may
// close it: Return on a dialog's button); an input method's text is kept and given as it came.
// Shift and the like alone are not kept: they come with the key they change. At most kMost wait;
// what comes after is dropped. Given keys pass through the window's keyboard rules as typed ones
// do. Main thread.
class HeldKeys {
public:
    static constexpr std::size_t kMost = 256;

    HeldKeys();
    HeldKeys(HeldKeys&&) noexcept;
    HeldKeys& operator=(HeldKeys&&) noexcept;
    ~HeldKeys();

    // Keeps a key press or an input method's event; true when it was kept.
    bool hold(const QEvent& event);
    bool empty() const { return keys_.empty(); }
    std::size_t size() const { return keys_.size(); }
    void clear();

    // `later`'s keys, held after these; `later` holds none after.
    void append(HeldKeys&& later);
    // The first key held, taken off as keys of their own.
    HeldKeys takeFirst();
    // Gives the first key held to `to`; it is no longer held. Nothing when none is.
    void giveFirstTo(QWidget* to);
    // Gives every key held, in order, each to the control that has the keyboard in `window` as it
    // comes (one key may move it: Return in a field, a Tab); once nothing there has it, the rest
    // are dropped. None is held after.
    void giveIn(QWidget* window);
    // As giveIn, but while nothing in `window` has the keyboard a key goes to what the key before
    // it went to, the first to `start`.
    void giveFrom(QWidget* start, QWidget* window);

    // Gives `press` to `to` now, with its release, as if typed there.
    static void giveKey(QWidget* to, const QKeyEvent& press);

private:
    static void give(QWidget* to, const QEvent& held);

    std::deque<std::unique_ptr<QEvent>> keys_;
};

}  // namespace brimvale
