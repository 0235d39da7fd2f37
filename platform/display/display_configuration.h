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
    // Adds, or replaces, the monitor named `name` on no output. Throws DisplayError.
    virtual void setMonitor(const QString& name, const QRect& geometry) = 0;
    // Removes the monitor named `name`; nothing when there is none.
    virtual void deleteMonitor(const QString& name) = 0;
};

// The X display named `displayName` ($DISPLAY when empty). Throws DisplayError without a server
// or without RandR 1.5.
std::unique_ptr<DisplayConfiguration> makeDisplayConfiguration(const QByteArray& displayName = {});

// Monitors in memory. Each request runs `onRequest` first (a test advances its clock there to
// make a step slow); `refuse` makes setMonitor fail; a set monitor shows up only after
// `pollsBeforeShown` reads of the list.
class FakeDisplayConfiguration : public DisplayConfiguration {
public:
    std::vector<Monitor> monitors() override;
    QSize rootSize() override { return root; }
    bool ensureRootCovers(QSize size) override;
    bool setRootSize(QSize size) override;
    void setMonitor(const QString& name, const QRect& geometry) override;
    void deleteMonitor(const QString& name) override;

    std::vector<Monitor> shown = {Monitor{1, QStringLiteral("screen"), QRect(0, 0, 1280, 800), true, true}};
    QSize root{1280, 800};
    QSize maximumRoot{8192, 8192};
    bool refuse = false;
    bool unreadable = false;
    int pollsBeforeShown = 0;
    std::function<void()> onRequest;

private:
    struct Pending {
        Monitor monitor;
        int pollsLeft = 0;
    };
    std::vector<Pending> pending_;
    std::uint32_t nextId_ = 100;
};

}  // namespace brimvale
