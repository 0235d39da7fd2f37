#pragma once

#include "core/error.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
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
    // The name of the monitor the display's picture is: a client's monitor that took the
    // output's picture (the application's virtual displays are such), else the output's own.
    virtual QString monitorName(DisplayID id) { return outputName(id); }
    // The output's EDID property; empty when the output has none.
    virtual QByteArray edid(DisplayID id) = 0;

    // A configuration transaction: begin, configure, then complete (applied under one server
    // grab) or cancel. Each returns 0 or the protocol's error code. RandR keeps a layout for the
    // session only; nothing is stored.
    virtual int beginConfiguration() = 0;
    // `display` shows the picture of `master`, or its own desktop again for 0 (placed right of
    // everything else, at its present size).
    virtual int configureMirror(DisplayID display, DisplayID master) = 0;
    virtual int configureOrigin(DisplayID display, int x, int y) = 0;
    virtual int completeConfiguration() = 0;
    virtual void cancelConfiguration() = 0;
    // The main display, or 0 without one.
    virtual DisplayID mainDisplay() = 0;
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
    int beginConfiguration() override;
    int configureMirror(DisplayID display, DisplayID master) override;
    int configureOrigin(DisplayID display, int x, int y) override;
    int completeConfiguration() override;
    void cancelConfiguration() override;
    DisplayID mainDisplay() override;

    std::vector<Display> displays;
    std::optional<int> failure;  // onlineDisplays throws with this code
    int listCalls = 0;
    // The transaction's calls as "begin", "mirror 3 1", "origin 1 0 0", "complete", "cancel".
    std::vector<QString> calls;
    // Codes the transaction's steps answer with ("begin", "mirror", "origin", "complete").
    std::map<QString, int> failures;
    // Completed mirrors show only after this many more reads of the online list.
    int readsBeforeShown = 0;
    // Runs after a completed transaction is applied (a test changes the displays there).
    std::function<void()> afterComplete;

private:
    Display* find(DisplayID id);
    int answer(const QString& step) const;

    std::map<DisplayID, DisplayID> planned_;
    std::map<DisplayID, DisplayID> shown_;
    bool open_ = false;
};

}  // namespace brimvale
