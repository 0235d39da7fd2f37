#pragma once

#include "link/wire/desktop_size.h"
#include "link/wire/session_configuration.h"
#include "link/wire/tolm_message.h"
#include "link/wire/video_encoding.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace brimvale {

// What the workspace host needs of one host session. RemoteSession is the implementation; tests
// hand in scripted ones. Main thread; the asynchronous operations throw the session's errors
// (TolmError with a sentence, or CancellationError).
class WorkspaceSession {
public:
    virtual ~WorkspaceSession() = default;

    // Preparation.
    virtual QCoro::Task<> prepare(SessionConfiguration configuration) = 0;
    virtual QCoro::Task<> prepareDisplay(QString deviceName) = 0;
    virtual QCoro::Task<> relayoutPanels() = 0;
    // This session and two new column sessions; throws TolmError.
    virtual std::vector<std::shared_ptr<WorkspaceSession>> splitIntoPanels(
        const std::vector<QString>& ids) = 0;

    // Input and the stream.
    virtual void handleMessage(const TolmMessage& message) = 0;
    virtual void suspend() = 0;
    virtual QCoro::Task<> setAudioEnabled(bool enabled) = 0;
    virtual QCoro::Task<> startStream(std::optional<std::uint32_t> generation, bool allowHEVC,
                                      bool restart) = 0;
    virtual QCoro::Task<> stopStream() = 0;
    virtual void activate(std::uint32_t generation, bool focus) = 0;
    virtual void stop(bool focus) = 0;
    // Closes the virtual display and waits until the desktop's windows have settled where they
    // belong (half a second to two), the event loop running meanwhile. Its state is released
    // before the first wait, so the session may be let go of while it waits.
    virtual QCoro::Task<> releaseDisplay() = 0;
    // The same, blocking until the windows have settled: for the application's quit only, when no
    // event loop is left to run the wait. A release still waiting ends its wait here.
    virtual void releaseDisplayNow() = 0;
    virtual void toggleWholeAppView() = 0;
    virtual QCoro::Task<> reapplyLayout() = 0;
    virtual void resetFocusedText() = 0;
    // Stops taking input for the current generation: the generation is cleared, screenshot
    // paste and app actions are reset and held input is let go.
    virtual void withdrawInput() = 0;
    // The first picture of a restarted stream may now go out.
    virtual void releaseAnnouncement() = 0;
    // Records where the root session's windows stand on its virtual display.
    virtual void recordRootLayout() = 0;

    // What the state report and the host's checks read.
    virtual bool isRoot() const = 0;
    virtual bool hasRootMonitor() const = 0;
    virtual std::optional<std::int32_t> rootSelectedProcessID() const = 0;
    virtual QString sourceName() const = 0;
    virtual std::optional<SessionConfiguration> configuration() const = 0;
    // The column's size for a column session, else the prepared size (own or parent's).
    virtual std::optional<DesktopSize> workspaceSize() const = 0;
    virtual std::optional<VideoEncoding> videoEncoding() const = 0;
    virtual bool hasProducedVideo() const = 0;

    virtual void setOnFailure(std::function<void(QString)> handler) = 0;
    virtual void setOnLayoutChange(std::function<void()> handler) = 0;
    // Every stream the session runs reports through these, a restarted one too: hooks set on one
    // streamer would be lost with it.
    virtual void setOnAudio(std::function<void(QByteArray)> handler) = 0;
    virtual void setOnFrames(std::function<void(std::int64_t)> handler) = 0;
};

}  // namespace brimvale
