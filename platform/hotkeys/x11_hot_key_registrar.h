#pragma once

#include "platform/hotkeys/hot_key_registrar.h"

#include <QByteArray>

#include <map>
#include <memory>
#include <set>

class QSocketNotifier;
struct xcb_connection_t;

namespace brimvale {

class X11Keymap;

// Hot keys as passive key grabs on the root window of an X server, over a connection of the
// registrar's own. Each combination is grabbed four times, also with Caps Lock and Num Lock on,
// so a lit lock key does not swallow it. A grab another client holds already is the system's
// refusal (BadAccess). Carbon modifiers map to control → Control, option → Alt (Mod1),
// shift → Shift, command → Super (Mod4), so the four stay distinct.
class X11HotKeyRegistrar : public HotKeyRegistrar {
    Q_OBJECT
public:
    // Nothing when there is no X server at `displayName` (the DISPLAY variable's when empty) or
    // it has no XKB.
    static std::unique_ptr<X11HotKeyRegistrar> open(const QByteArray& displayName = {});
    ~X11HotKeyRegistrar() override;

    std::optional<HotKeyReference> registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                                  std::uint32_t id) override;
    void unregisterHotKey(HotKeyReference reference) override;

    // The X modifier mask of Carbon modifier bits; bits with no counterpart are dropped.
    static std::uint16_t xModifiersForCarbon(std::uint32_t modifiers);

private:
    struct Grab {
        std::uint8_t keycode = 0;
        std::uint16_t modifiers = 0;
        std::uint32_t id = 0;
    };

    X11HotKeyRegistrar(xcb_connection_t* connection, std::unique_ptr<X11Keymap> keymap);
    std::uint16_t numLockMask() const;
    std::set<std::uint16_t> lockVariants() const;
    void ungrab(const Grab& grab);
    void readEvents();

    xcb_connection_t* connection_;
    std::unique_ptr<X11Keymap> keymap_;
    std::uint32_t root_ = 0;
    std::uint16_t numLock_ = 0;
    QSocketNotifier* notifier_ = nullptr;
    std::map<HotKeyReference, Grab> grabs_;
    // Keys whose press was delivered and whose release has not come yet: what repeats a held key
    // sends is not another press.
    std::set<std::uint8_t> down_;
    HotKeyReference next_ = 1;
};

}  // namespace brimvale
