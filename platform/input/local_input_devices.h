#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brimvale {

// The keyboards and pointers of the people at this computer, apart from the devices remote input
// is injected through (XTEST on X). The privacy screen floats them (detaches them from their
// master device): a floating device still reports its raw events to whoever listens, so a local
// key press can ask for the password prompt, but it moves no pointer and types into no window.
struct LocalInputDevice {
    std::uint16_t id = 0;
    QString name;
    bool keyboard = false;
    // The master device it is attached to; none while it floats.
    std::optional<std::uint16_t> master;
    friend bool operator==(const LocalInputDevice&, const LocalInputDevice&) = default;
};

class LocalInputDevices {
public:
    virtual ~LocalInputDevices() = default;
    virtual std::vector<LocalInputDevice> physicalDevices() = 0;
    virtual bool detach(std::uint16_t device) = 0;
    virtual bool attach(std::uint16_t device, std::uint16_t master) = 0;
};

// The devices of the X display `displayName` ($DISPLAY when empty) over XInput 2; none when the
// server cannot be reached or has no XInput 2.2.
std::unique_ptr<LocalInputDevices> makeLocalInputDevices(const QByteArray& displayName = {});

// Stands in for the hardware where there is none (a virtual X server has only XTEST devices).
class FakeLocalInputDevices : public LocalInputDevices {
public:
    std::vector<LocalInputDevice> physicalDevices() override { return devices; }
    bool detach(std::uint16_t device) override;
    bool attach(std::uint16_t device, std::uint16_t master) override;

    std::vector<LocalInputDevice> devices;
    bool failing = false;
};

// Holds local input back and gives it back: which devices float and where they belong. Main
// thread.
class LocalInputHold {
public:
    explicit LocalInputHold(LocalInputDevices& devices) : devices_(devices) {}
    ~LocalInputHold() { releaseAll(); }
    LocalInputHold(const LocalInputHold&) = delete;
    LocalInputHold& operator=(const LocalInputHold&) = delete;

    // Floats every local keyboard and pointer; false (and nothing held) when one cannot be
    // floated.
    bool holdAll();
    // Gives the keyboards back (for the password prompt) or takes them away again.
    bool setKeyboardsHeld(bool held);
    // Attaches every floated device to its master again.
    void releaseAll();
    bool holding() const { return !floated_.empty(); }

private:
    struct Floated {
        LocalInputDevice device;
        std::uint16_t master = 0;
        bool attached = false;
    };
    LocalInputDevices& devices_;
    std::vector<Floated> floated_;
};

// Raw input of every device of an X display, read on a thread of its own: what the privacy
// screen filters by. `own` when the event came from an XTEST device (injected input).
struct RawInputEvent {
    enum class Kind { keyPress, keyRelease, buttonPress, buttonRelease, motion };
    Kind kind = Kind::motion;
    std::uint16_t device = 0;
    std::uint16_t source = 0;
    std::uint32_t detail = 0;  // the key code or button
    bool repeat = false;
};

class RawInputListener {
public:
    virtual ~RawInputListener() = default;
    // Runs `handler` on the listener's thread for each event until stop(); the handler must not
    // block. False when the server cannot be read.
    virtual bool start(std::function<void(const RawInputEvent&)> handler) = 0;
    // Safe to call more than once; after it returns the handler is not called again.
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
};

std::unique_ptr<RawInputListener> makeRawInputListener(const QByteArray& displayName = {});

}  // namespace brimvale
