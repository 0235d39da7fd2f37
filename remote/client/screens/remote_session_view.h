#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QGridLayout;
class QLabel;
class QPushButton;
class QStackedLayout;

namespace brimvale {

class LocalApprovalNotifications;
class DesktopClipboard;
class LocalKeyCodes;
class RemoteClient;
class RemoteDesktopCanvas;
class RemoteMicrophoneClient;
class RemoteWindowAttachment;
class RemoteWindowState;
class SessionHeader;
class SessionNoticeBar;
class SessionToolsView;
class SystemAudioClient;
class TextClipboard;
class WorkspacePresentation;
class WorkspaceSwitcher;

// The remote session page of one viewer window: the header with the stream's figures, the
// workspace chips, the picture with its input, and the session tools. Without `detachedID` it
// is the "remote-desktop" window's page and shows the displayed stream (or, on a host that
// streams every workspace at once, a grid of the workspaces not shown in windows of their own);
// with it, it is a "remote-app" window's page and shows that one stream, and its window closes
// when the stream is gone.
class RemoteSessionView : public QWidget {
    Q_OBJECT

public:
    struct Services {
        std::shared_ptr<const LocalKeyCodes> keys;
        SystemAudioClient* audio = nullptr;
        RemoteMicrophoneClient* microphone = nullptr;
        // The approval-notification setting shown in the tools; none hides it.
        LocalApprovalNotifications* notifications = nullptr;
        // Opens a "remote-app" window for a stream id (the shell's open-window action).
        std::function<void(const QString&)> openAppWindow;
        // Opens the content picker to add a workspace; none hides the add button.
        std::function<void()> addWorkspace;
        // The session's clipboards, which outlive the view; none hides the clipboard rows.
        TextClipboard* clipboard = nullptr;
        DesktopClipboard* desktopClipboard = nullptr;
        // Makes the file window of this session's transfers for the "Files" sheet (the shell
        // hands it in: this area never includes another's views); `close` closes the sheet, for
        // the window's own close button. None hides the button.
        std::function<QWidget*(QWidget* parent, std::function<void()> close)> makeFiles;
        // Calls `failed`, for as long as `context` lives, with the sentence of each failure of
        // this session's transfers as it happens (the engine's words, in English); none: the
        // session window says nothing of them.
        std::function<void(QObject* context, std::function<void(const QString&)> failed)> watchFileFailures;
    };

    RemoteSessionView(RemoteClient& client, WorkspacePresentation& presentation, std::optional<QString> detachedID,
                      RemoteWindowState& windowState, Services services, QWidget* parent = nullptr);
    ~RemoteSessionView() override;

    RemoteDesktopCanvas* canvas() const { return canvas_; }
    SessionHeader* header() const { return header_; }
    SessionNoticeBar* noticeBar() const { return noticeBar_; }
    WorkspaceSwitcher* switcher() const { return switcher_; }
    // Whether the grid of simultaneous workspaces is what shows.
    bool showsGrid() const;
    // The key of the stream this view shows; none while none is live.
    std::optional<QString> shownStreamKey() const;
    // The open "Files" sheet, if any.
    QDialog* filesSheet() const { return filesSheet_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The texts set once, said again in the language of the moment.
    void retranslate();
    void refresh();
    void refreshPicture();
    void rebuildGrid();
    void closeViewer();
    void closeDialogs();
    void showFiles();
    std::optional<QString> workspaceOfView() const;

    RemoteClient& client_;
    WorkspacePresentation& presentation_;
    std::optional<QString> detachedID_;
    RemoteWindowState& windowState_;
    Services services_;
    SessionHeader* header_;
    SessionNoticeBar* noticeBar_;
    WorkspaceSwitcher* switcher_;
    QStackedLayout* stack_;
    RemoteDesktopCanvas* canvas_;
    QWidget* grid_;
    QGridLayout* gridLayout_;
    QWidget* waitingPage_;
    QLabel* waiting_;
    QPushButton* choose_;
    SessionToolsView* tools_;
    QPushButton* toolsButton_;
    QPushButton* detachButton_;
    QPushButton* filesButton_ = nullptr;
    QPushButton* voiceButton_ = nullptr;
    QPointer<QDialog> filesSheet_;
    // A transfer failure that came while no "Files" sheet showed it, for the notice bar until the
    // sheet opens.
    std::optional<QString> fileFailure_;
    RemoteWindowAttachment* attachment_;
    QStringList gridKeys_;
    bool closed_ = false;
    // The session this window was opened for has been connected: its end closes the window.
    bool sawConnection_ = false;
};

}  // namespace brimvale
