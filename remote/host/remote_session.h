#pragma once

#include "platform/input/input_injector.h"
#include "platform/windows/window_list.h"
#include "remote/host/desktop_access.h"
#include "remote/host/host_clock.h"
#include "remote/host/media_services.h"
#include "remote/host/remote_input.h"
#include "remote/host/window_manager.h"
#include "remote/host/session_assistant.h"
#include "remote/host/workspace_session.h"
#include "sharing/assistant/assistant_app_ids.h"
#include "sharing/assistant/chatgpt_panels.h"
#include "sharing/assistant/input_divider_drag.h"

#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace brimvale {

class Accessibility;
class Pasteboard;

// The host's side of one remote session: one capture target (a virtual desktop, a display, an
// application or a window) shown to one controller, and that controller's input. Prepares the
// target, runs its stream, dispatches the controller's messages and puts the desktop back at the
// end. One per controller session or App Split workspace; main thread. Its owner keeps it alive
// while any of its operations runs.
//
// An App Windows session of ChatGPT is split into three column sessions: the session that was
// split shows the left column, and two more show the conversation and the right pane. A column
// session has no display, window or columns of its own; it finds them through the session it was
// split from (which it keeps alive), streams its column alone and puts input into it. Splitting
// needs the session to be owned by a shared pointer.
class RemoteSession : public WorkspaceSession, public std::enable_shared_from_this<RemoteSession> {
public:
    struct Dependencies {
        std::function<void(const TolmMessage&)> send;
        DesktopAccess* desktopAccess = nullptr;  // these four are not owned and outlive the session
        MediaServices* media = nullptr;
        WindowList* windows = nullptr;
        InputInjector* injector = nullptr;
        HostClock clock = HostClock::system();
        // This process: its windows are never offered.
        std::int64_t ownProcessID = 0;
        std::function<std::chrono::milliseconds()> doubleClickInterval;
        // The other applications' accessibility trees and the clipboard, for the assistant-app
        // features (focused text, app actions, screenshot paste); none: those are unavailable.
        Accessibility* accessibility = nullptr;
        Pasteboard* pasteboard = nullptr;
        // Which applications are assistant apps, by their class names.
        AssistantAppIds assistantApps = AssistantAppIds();
        // Whether the controller's microphone can feed voice input now; none: it cannot.
        std::function<bool()> canStartVoice;
    };

    static constexpr double kMenuStrip = 28;
    static constexpr std::size_t kMaxTextBytes = 16384;

    RemoteSession(Dependencies dependencies, std::optional<QString> workspaceID, bool supportsAppActions,
                  bool supportsScreenshotPaste);
    ~RemoteSession() override;

    // The whole start of a controller's session: prepare, prepareDisplay, startStream.
    QCoro::Task<DesktopSize> start(SessionConfiguration configuration, QString deviceName, bool allowHEVC);

    QCoro::Task<> prepare(SessionConfiguration configuration) override;
    QCoro::Task<> prepareDisplay(QString deviceName) override;
    QCoro::Task<> relayoutPanels() override;
    std::vector<std::shared_ptr<WorkspaceSession>> splitIntoPanels(const std::vector<QString>& ids) override;

    void handleMessage(const TolmMessage& message) override;
    void suspend() override;
    QCoro::Task<bool> resumeStream();
    QCoro::Task<> setAudioEnabled(bool enabled) override;
    QCoro::Task<> startStream(std::optional<std::uint32_t> generation, bool allowHEVC, bool restart) override;
    QCoro::Task<> stopStream() override;
    void activate(std::uint32_t generation, bool focus) override;
    void stop(bool focus) override;
    QCoro::Task<> releaseDisplay() override;
    void releaseDisplayNow() override;
    void toggleWholeAppView() override;
    QCoro::Task<> reapplyLayout() override;
    void resetFocusedText() override;
    void withdrawInput() override;
    void releaseAnnouncement() override;
    void recordRootLayout() override;

    bool isRoot() const override { return parent_ == nullptr; }
    bool hasRootMonitor() const override { return rootMonitor() != nullptr; }
    std::optional<std::int32_t> rootSelectedProcessID() const override {
        return rootWindows().selectedProcessID();
    }
    QString sourceName() const override { return sourceName_; }
    std::optional<SessionConfiguration> configuration() const override { return configuration_; }
    // A column session's column size while it shows its column; else the prepared size.
    std::optional<DesktopSize> workspaceSize() const override;
    std::optional<VideoEncoding> videoEncoding() const override { return videoEncoding_; }
    bool hasProducedVideo() const override { return hasProducedVideo_; }
    void setOnFailure(std::function<void(QString)> handler) override { onFailure_ = std::move(handler); }
    void setOnLayoutChange(std::function<void()> handler) override { onLayoutChange_ = std::move(handler); }
    void setOnAudio(std::function<void(QByteArray)> handler) override { onAudio_ = std::move(handler); }
    void setOnFrames(std::function<void(std::int64_t)> handler) override { onFrames_ = std::move(handler); }

    // Whether results made for `streamer` and `generation` still belong to what the controller
    // sees: the session goes on, the desktop is usable, and that stream is this session's, live.
    bool isCurrentLiveStream(const ScreenStreamer* streamer, std::optional<std::uint32_t> generation) const;

    // Where normalized controller coordinates land, in global points.
    QRectF inputFrame() const;
    // What the stream shows, in global points: the whole display for App Windows sessions.
    QRectF captureFrame() const;
    QRectF displayRect() const;
    // The column this session streams, relative to the display's top-left corner: none unless it
    // is a column session showing its column (not the whole app).
    std::optional<QRectF> panelRegion() const;
    std::optional<int> panelIndex() const { return panelIndex_; }
    // The session a column session was split from; none for any other.
    const RemoteSession* splitFrom() const { return parent_.get(); }
    bool wholeAppView() const { return wholeAppView_; }
    bool layoutPending() const { return layoutPending_; }
    std::optional<std::uint32_t> generation() const { return generation_; }
    // The App Split workspace this session streams; none for the single stream.
    const std::optional<QString>& workspaceID() const { return workspaceID_; }
    bool stopping() const { return stopping_; }
    RemoteInput& input() { return input_; }
    WindowManager& windowManager() { return windows_; }
    ScreenStreamer* streamer() const { return streamer_.get(); }
    // An App Windows session's three columns, relative to its display; empty until laid out.
    const std::vector<QRectF>& panelRegions() const { return panelRegions_; }

private:
    // The session this one was split from, else this one: its window manager, display and
    // window serve every column.
    WindowManager& rootWindows() { return parent_ ? parent_->windows_ : windows_; }
    const WindowManager& rootWindows() const { return parent_ ? parent_->windows_ : windows_; }
    VirtualMonitor* rootMonitor() const;
    const std::optional<DesktopWindow>& rootTarget() const { return parent_ ? parent_->target_ : target_; }
    // The configuration a column's stream runs with: its share of the bit rate, at full scale.
    SessionConfiguration streamConfiguration(const std::optional<QRectF>& region) const;
    // Closes ChatGPT's right panel again when the layout opened it.
    void closeOpenedRightPane();
    // Whether ChatGPT's window or its columns no longer stand where they were laid out.
    bool columnsDrifted();
    bool isAppTargeted() const;
    void bringTargetForward();
    void focusSelectedWindow();
    std::optional<std::int32_t> frontmostProcess() const;
    QCoro::Task<> startStreamRetrying(std::optional<std::uint32_t> generation, bool allowHEVC, bool restart);
    QCoro::Task<> startStreamAttempt(std::optional<std::uint32_t> generation, bool allowHEVC, bool restart);
    QCoro::Task<> takeOutStreamer();
    QCoro::Task<> moveTargetOnto(QRectF monitorFrame, QSizeF* placed);
    // Closes the display and forgets the configuration; answers the places to hold while the
    // desktop's window manager settles, none when there was no monitor.
    std::optional<std::vector<WindowManager::Place>> letGoOfDisplay();
    // Holds the other windows at their places after the monitor came or grew.
    QCoro::Task<> holdOtherWindows(std::vector<WindowManager::Place> others);
    QCoro::Task<> runWindowWatch(CancellationToken cancel);

    // The three columns of an App Windows session (remote_session_panels.cpp).
    void makePanels();
    QCoro::Task<std::vector<QRectF>> layoutPanels(std::function<void()> guard);

    // The assistant-app features (remote_session_assistant.cpp).
    void resetAssistant();
    void handleFocusedText(const FocusedTextWire& request, bool appTargeted);
    void sendFocusedTextReply(const std::optional<FocusedTextWire>& reply);
    QCoro::Task<> runComposerTextRequest(FocusedTextWire request, std::shared_ptr<AssistantReplacementRun> previous,
                                         std::shared_ptr<AssistantReplacementRun> own, AssistantTextFocus focus,
                                         std::int64_t processID, AccessibleElement window, QRectF bounds,
                                         CancellationToken cancel);
    AssistantTextFocus currentTextFocus(std::int64_t processID) const;
    std::unique_ptr<AccessibilityTextTarget> findTextTarget(bool appTargeted, std::optional<std::int64_t> processID,
                                                            const std::optional<AccessibleElement>& element,
                                                            const QRectF& bounds) const;
    void handleAppActionsMessage(const TolmMessage& message, bool appTargeted);
    QCoro::Task<> answerAppActions(AppActionsWire request);
    QCoro::Task<std::vector<std::shared_ptr<AppActionTarget>>> appActionTargets(AppActionsWire request);
    void handleScreenshotMessage(const TolmMessage& message, bool appTargeted);
    QCoro::Task<> pasteScreenshot(QByteArray png, const ScreenStreamer* streamer,
                                  std::optional<std::uint32_t> generation, AccessibleElement window,
                                  std::int64_t processID, QRectF bounds);
    // The application identifier of the streamed target ("com.openai.chat", ...); empty for none.
    QString targetIdentifier() const;
    // The accessibility window of the streamed target: the selected X window's.
    std::optional<AccessibleElement> targetWindowElement(std::int64_t processID) const;

    Dependencies dependencies_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // Set on column sessions; the session that was split is column 0 and has none.
    std::shared_ptr<RemoteSession> parent_;
    std::optional<int> panelIndex_;
    bool wholeAppView_ = false;
    WindowManager windows_;
    RemoteInput input_;
    std::optional<QString> workspaceID_;
    bool supportsAppActions_;
    bool supportsScreenshotPaste_;

    std::optional<std::uint32_t> physicalDisplayID_;
    std::optional<std::uint32_t> generation_;
    std::unique_ptr<VirtualMonitor> monitor_;
    std::unique_ptr<ScreenStreamer> streamer_;
    std::uint64_t streamerSerial_ = 0;
    std::optional<DesktopWindow> target_;
    // An App Windows session's column controller and the window it arranges; the drag outlives
    // the controller that holds it.
    std::unique_ptr<InputDividerDrag> dividerDrag_;
    std::unique_ptr<ChatGPTPanels> panels_;
    AccessibleElement panelWindow_;
    // The three columns, relative to the monitor's top-left corner, once laid out.
    std::vector<QRectF> panelRegions_;
    bool layoutPending_ = false;
    CancellationSource windowWatch_;
    // Cancelled when the session stops for good (stop(), or its end): every wait of its work
    // (window placement, blocked-desktop polls, the layout's pause) ends with it, so no piece
    // of work is left suspended when the host shuts down.
    CancellationSource ending_;
    std::optional<SessionConfiguration> configuration_;
    std::optional<DesktopSize> preparedSize_;
    std::optional<VideoEncoding> videoEncoding_;
    QString sourceName_ = QStringLiteral("Virtual desktop");
    bool stopping_ = false;
    bool ownsApplication_ = false;
    bool audioEnabled_ = false;
    bool hasProducedVideo_ = false;
    std::function<void(QString)> onFailure_;
    std::function<void()> onLayoutChange_;
    std::function<void(QByteArray)> onAudio_;
    std::function<void(std::int64_t)> onFrames_;
    // Shared with the feature tasks in flight, which keep it until they end.
    std::shared_ptr<SessionAssistant> assistant_;
};

}  // namespace brimvale
