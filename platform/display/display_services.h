#pragma once

#include "core/error.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace brimvale {

// The display server could not be read; `code` is the protocol's error code (or -1 without a
// server), for the sentence the caller shows.
class DisplayServicesError : public Error {
public:
    DisplayServicesError(int code, QString message) : Error(std::move(message)), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

// The displays of one X screen as display mirroring sees them, over RandR: a display is a
// connected output, identified by its name's atom (the name of the monitor the server makes for
// it). Each call reads the server afresh. Not thread-safe; one thread at a time.
class DisplayServices {
public:
    using DisplayID = std::uint32_t;

    virtual ~DisplayServices() = default;
    // The connected outputs and those showing a picture, in the server's order. Throws
    // DisplayServicesError.
    virtual std::vector<DisplayID> onlineDisplays() = 0;
    // The display whose picture `id` shows, or 0 when it shows its own: an output mirrors
    // another when its CRTC shows the same position and mode as the other's. Of outputs that
    // show one picture, the primary output is the source, else the first in the server's order.
    virtual DisplayID mirrorsDisplay(DisplayID id) = 0;
    // The primary output; without one, the first active output.
    virtual bool isMain(DisplayID id) = 0;
    virtual QString outputName(DisplayID id) = 0;
    // The output's EDID property; empty when the output has none.
    virtual QByteArray edid(DisplayID id) = 0;
};

// The X display named `displayName` ($DISPLAY when empty). Throws DisplayServicesError without a
// server or without RandR 1.3.
std::unique_ptr<DisplayServices> makeDisplayServices(const QByteArray& displayName = {});

// Displays from a table; for tests.
class FakeDisplayServices : public DisplayServices {
public:
    struct Display {
        DisplayID id = 0;
        QString name;
        QByteArray edid;
        DisplayID mirrors = 0;
        bool main = false;
    };

    std::vector<DisplayID> onlineDisplays() override;
    DisplayID mirrorsDisplay(DisplayID id) override;
    bool isMain(DisplayID id) override;
    QString outputName(DisplayID id) override;
    QByteArray edid(DisplayID id) override;

    std::vector<Display> displays;
    std::optional<int> failure;  // onlineDisplays throws with this code
    int listCalls = 0;

private:
    const Display* find(DisplayID id) const;
};

}  // namespace brimvale
