#pragma once

#include "core/error.h"
#include "platform/display/monitor_list.h"

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace brimvale {

// The display server refused or could not be read. The message is for the log; callers show
// their own sentence.
class DisplayError : public Error {
public:
    explicit DisplayError(QString message) : Error(std::move(message)) {}
};

// The monitors of one X screen and the requests that change them (RandR 1.5). Main thread.
class DisplayConfiguration {
public:
    virtual ~DisplayConfiguration() = default;
    // The active monitors. Throws DisplayError when the server cannot be read.
    virtual std::vector<Monitor> monitors() = 0;
    virtual QSize rootSize() = 0;
    // Grows the root window to cover `size` where the server allows; false when it cannot.
    virtual bool ensureRootCovers(QSize size) = 0;
    // Gives the root window exactly `size` (to take back a growth); false when the server refused.
    virtual bool setRootSize(QSize size) = 0;
    // The server keeps the pointer inside what its CRTCs show, so a monitor that input must reach
    // is shown by an output of its own. These are the outputs that show nothing and have a CRTC
    // free for them, in the server's order, disconnected ones first; a connected output only
    // when no monitor on it names itself (it has no EDID), so no screen in the room lights up.
    // Throws DisplayError.
    virtual std::vector<QString> freeOutputs() = 0;
    // Shows `geometry` of the root on `output` (a free one, or the one already showing the monitor
    // `name`) through a mode of its size named "<name>-<width>x<height>", and makes that picture
    // the monitor `name`; the modes of the monitor's other sizes go. The root must already cover
    // `geometry`. Throws DisplayError, the output showing what it showed before.
    virtual void showMonitorOn(const QString& name, const QString& output, const QRect& geometry) = 0;
    // Turns `output` off where it shows a mode of the monitor `name`, removes the monitor and every
    // mode made for it. Nothing for what is already gone.
    virtual void releaseMonitorOutput(const QString& name, const QString& output) = 0;
    // The primary output's name; empty when no output is primary.
    virtual QString primaryOutput() = 0;
    // The primary output, else the first output in the server's order that shows a picture.
    virtual QString mainOutput() = 0;
    // Makes `output` primary (empty: none); false when the server refused.
    virtual bool setPrimaryOutput(const QString& output) = 0;
};

// The X display named `displayName` ($DISPLAY when empty). Throws DisplayError without a server
// or without RandR 1.5.
std::unique_ptr<DisplayConfiguration> makeDisplayConfiguration(const QByteArray& displayName = {});

// Monitors and outputs in memory. Each request runs `onRequest` first (a test advances its clock
// there to make a step slow); `refuse` makes setMonitor and showMonitorOn fail; a set monitor
// shows up only after `pollsBeforeShown` reads of the list.
class FakeDisplayConfiguration : public DisplayConfiguration {
public:
    struct Output {
        QString name;
        bool free = true;      // shows nothing, and a CRTC is free for it
        QString showsMonitor;  // the monitor of ours it shows
        QSize mode;
        bool refuses = false;  // its driver refuses every mode
    };

    std::vector<Monitor> monitors() override;
    QSize rootSize() override { return root; }
    bool ensureRootCovers(QSize size) override;
    bool setRootSize(QSize size) override;
    std::vector<QString> freeOutputs() override;
    void showMonitorOn(const QString& name, const QString& output, const QRect& geometry) override;
    void releaseMonitorOutput(const QString& name, const QString& output) override;
    QString primaryOutput() override { return primary; }
    QString mainOutput() override { return primary.isEmpty() ? QStringLiteral("screen") : primary; }
    bool setPrimaryOutput(const QString& output) override;

    std::vector<Monitor> shown = {Monitor{1, QStringLiteral("screen"), QRect(0, 0, 1280, 800), true, true}};
    QSize root{1280, 800};
    QSize maximumRoot{8192, 8192};
    bool refuse = false;
    bool unreadable = false;
    int pollsBeforeShown = 0;
    std::function<void()> onRequest;
    // The screen's own output "screen" shows the first monitor; these are the others.
    std::vector<Output> outputs = {Output{QStringLiteral("OUT1")}, Output{QStringLiteral("OUT2")}};
    QString primary;

private:
    void setMonitor(const QString& name, const QRect& geometry);
    void deleteMonitor(const QString& name);

    struct Pending {
        Monitor monitor;
        int pollsLeft = 0;
    };
    std::vector<Pending> pending_;
    std::uint32_t nextId_ = 100;
};

}  // namespace brimvale
