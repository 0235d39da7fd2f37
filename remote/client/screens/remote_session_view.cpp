/*
 * Builds the page of one viewer window and keeps it in step with the remote session. Changes of
 * the client or the presentation run refresh(), which updates the controls and picks one of three
 * stacked pages: canvas, grid of tiles or waiting text. A decoded frame takes the shorter path
 * through refreshPicture(). With detachedID_ set, the page stays on that one stream; without it,
 * it follows what the client displays. closed_ pairs viewerOpened() with viewerClosed() across
 * closing, showing again and destruction. A window whose session or stream ends is closed from the
 * event loop, after refresh() has returned.
 */
#include "remote/client/screens/remote_session_view.h"

#include "foundation/controls/language_change.h"
#include "foundation/controls/tolm_button_style.h"
#include "foundation/localization/localizer.h"
#include "media/remote_microphone_client.h"
#include "remote/client/remote_client.h"
#include "remote/client/screens/remote_desktop_canvas.h"
#include "remote/client/screens/remote_voice_menu.h"
#include "remote/client/screens/remote_window_state.h"
#include "remote/client/screens/session_header.h"
#include "remote/client/screens/session_notice_bar.h"
#include "remote/client/screens/session_tools_view.h"
#include "remote/client/screens/workspace_layer_canvas.h"
#include "remote/client/screens/workspace_presentation.h"
#include "remote/client/screens/workspace_switcher.h"

#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace brimvale {

// Members are initialized in the order the class declares them: services_ is filled before the
// switcher reads it, and waitingPage_ exists before the label and button it is the parent of.
// canvas_ and tools_ are not in this list and have no value until the body creates them, so
// refresh() must not run before that.
RemoteSessionView::RemoteSessionView(RemoteClient& client, WorkspacePresentation& presentation,
                                     std::optional<QString> detachedID, RemoteWindowState& windowState,
                                     Services services, QWidget* parent)
    : QWidget(parent),
      client_(client),
      presentation_(presentation),
      detachedID_(std::move(detachedID)),
      windowState_(windowState),
      services_(std::move(services)),
      header_(new SessionHeader(this)),
      noticeBar_(new SessionNoticeBar(this)),
      switcher_(new WorkspaceSwitcher(
          {.activate = {}, .remove = {}, .onSelect = {}, .onAdd = services_.addWorkspace}, false, this)),
      stack_(new QStackedLayout),
      grid_(new QWidget(this)),
      gridLayout_(new QGridLayout(grid_)),
      waitingPage_(new QWidget(this)),
      waiting_(new QLabel(waitingPage_)),
      choose_(new QPushButton(waitingPage_)),
      toolsButton_(new QPushButton(this)),
      detachButton_(new QPushButton(this)),
      attachment_(new RemoteWindowAttachment(&windowState, this)) {
    setObjectName(detachedID_ ? QStringLiteral("remoteAppSession") : QStringLiteral("remoteDesktopSession"));
    RemoteClient* target = &client_;
    canvas_ =
        new RemoteDesktopCanvas({.send = [target](TolmMessage message) { target->send(std::move(message)); },
                                 .releaseInput = [target] { target->releaseInput(); },
                                 .keys = services_.keys},
                                this);
    tools_ = new SessionToolsView({.showWindowsAndDialogs = [target] { target->showWindowsAndDialogs(); },
                                   .restoreWindow = [target] { target->restoreWindow(); }},
                                  services_.audio, services_.microphone, services_.notifications, this);
    if (services_.clipboard != nullptr) {
        tools_->addClipboard(*services_.clipboard, services_.desktopClipboard);
    }
    tools_->setFixedWidth(260);
    // Starts hidden to match the unchecked Tools button; from then on the button's toggled signal
    // shows and hides the panel.
    tools_->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 8, 0);
    top->addWidget(header_, 1);
    applyTolmButtonStyle(detachButton_, false);
    applyTolmButtonStyle(toolsButton_, false);
    detachButton_->setObjectName(QStringLiteral("openInWindow"));
    toolsButton_->setObjectName(QStringLiteral("sessionToolsButton"));
    toolsButton_->setCheckable(true);
    // Without makeFiles there is no button at all and filesButton_ stays null, which retranslate()
    // has to check.
    if (services_.makeFiles) {
        filesButton_ = new QPushButton(this);
        filesButton_->setObjectName(QStringLiteral("sessionFilesButton"));
        applyTolmButtonStyle(filesButton_, false);
        connect(filesButton_, &QPushButton::clicked, this, &RemoteSessionView::showFiles);
        top->addWidget(filesButton_);
        if (services_.watchFileFailures) {
            services_.watchFileFailures(this, [this](const QString& failure) {
                // An open sheet says it itself.
                if (!(filesSheet_ && filesSheet_->isVisible())) {
                    // One failure is kept, so a later one replaces it. refresh() puts it in the
                    // notice bar and showFiles() clears it.
                    fileFailure_ = failure;
                    refresh();
                }
            });
        }
    }
    if (services_.microphone != nullptr) {
        // Whether this computer's microphone is heard there, while the host takes it at all.
        auto* voice = new RemoteVoiceMenu(*services_.microphone, this);
        // The menu supplies both the first title and, through retitled, each later one, which is
        // why retranslate() leaves this button out.
        voiceButton_ = new QPushButton(voice->title(), this);
        voiceButton_->setObjectName(QStringLiteral("voiceMenuButton"));
        applyTolmButtonStyle(voiceButton_, false);
        connect(voiceButton_, &QPushButton::clicked, this,
                [this, voice] { voice->popUpUnder(voiceButton_, noticeBar_, window()); });
        // The menu says its title anew on a change of the microphone or of the language.
        connect(voice, &RemoteVoiceMenu::retitled, voiceButton_, &QPushButton::setText);
        const auto follow = [this] { voiceButton_->setVisible(services_.microphone->available()); };
        connect(services_.microphone, &RemoteMicrophoneClient::changed, this, follow);
        // The signal tells of later changes only, so the present state is applied once by hand.
        follow();
        top->addWidget(voiceButton_);
    }
    top->addWidget(detachButton_);
    top->addWidget(toolsButton_);
    column->addLayout(top);
    column->addWidget(noticeBar_);
    column->addWidget(switcher_);
    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    waiting_->setAlignment(Qt::AlignCenter);
    waiting_->setObjectName(QStringLiteral("sessionWaiting"));
    waiting_->setWordWrap(true);
    // A session with nothing to show offers what the picker offers: choosing content.
    choose_->setObjectName(QStringLiteral("sessionChooseContent"));
    applyTolmButtonStyle(choose_, true);
    choose_->hide();
    connect(choose_, &QPushButton::clicked, this, [this] {
        if (services_.addWorkspace) {
            services_.addWorkspace();
        }
    });
    auto* waitingColumn = new QVBoxLayout(waitingPage_);
    waitingColumn->addStretch(1);
    waitingColumn->addWidget(waiting_);
    waitingColumn->addWidget(choose_, 0, Qt::AlignHCenter);
    waitingColumn->addStretch(1);
    // The first page added becomes the current one, so the canvas is current and showsGrid() is
    // false until the first refresh() chooses.
    stack_->addWidget(canvas_);
    stack_->addWidget(grid_);
    stack_->addWidget(waitingPage_);
    body->addLayout(stack_, 1);
    body->addWidget(tools_);
    column->addLayout(body, 1);
    gridLayout_->setContentsMargins(4, 4, 4, 4);
    gridLayout_->setSpacing(4);
    // Runs after the optional Files button is made, so that button gets its text as well.
    retranslate();

    connect(toolsButton_, &QPushButton::toggled, tools_, &QWidget::setVisible);
    connect(detachButton_, &QPushButton::clicked, this, [this] {
        // The displayed workspace comes first and the active one is the fallback; with neither,
        // the click does nothing. The id is a local copy, so the same workspace is detached and
        // opened even if detach() changes what the client or the presentation reports.
        const auto id =
            client_.displayedWorkspaceID() ? client_.displayedWorkspaceID() : client_.activeWorkspaceID();
        if (id && services_.openAppWindow) {
            presentation_.detach(*id);
            services_.openAppWindow(*id);
        }
    });
    switcher_->bindToClient(client_);
    connect(&client_, &RemoteClient::changed, this, [this] { refresh(); });
    // Frames come far more often than state changes, so they renew the picture and skip the
    // header, the notices and the choice of page.
    connect(&client_, &RemoteClient::frameDecoded, this, [this] { refreshPicture(); });
    connect(&presentation_, &WorkspacePresentation::changed, this, [this] { refresh(); });

    presentation_.viewerOpened(this);
    // The hook belongs to the presentation, which several viewer windows share, so the first view
    // to find it empty sets it. It captures the client and not this view, because that view may be
    // gone when the last window closes; the client has to outlive the hook.
    if (!presentation_.onLastViewerClosed) {
        // The last viewer window of the session gone: the remote computer's keys are let go and
        // its windows put back.
        presentation_.onLastViewerClosed = [target] {
            target->releaseInput();
            target->restoreWindow();
        };
    }
    attachment_->bind(
        {},
        [this] {
            // A window of its own makes its workspace the active one; the main session page leaves
            // the active workspace as it is.
            if (detachedID_) {
                client_.activateWorkspace(*detachedID_);
            }
        },
        [this] {
            // closeViewer() comes after the dialogs and sets closed_, so a later refresh() does
            // not ask for the window to be closed once more.
            closeDialogs();
            closeViewer();
        });
    // The connections above report later changes only, so the present state is shown once here.
    refresh();
}

RemoteSessionView::~RemoteSessionView() {
    // The controller's changes must not reach widgets that are going away.
    QObject::disconnect(&client_, nullptr, switcher_, nullptr);
    // Qt would drop these connections only in the QObject destructor, when the members of this
    // class are already gone; a signal in between would run refresh() on them.
    QObject::disconnect(&client_, nullptr, this, nullptr);
    QObject::disconnect(&presentation_, nullptr, this, nullptr);
    // Counts out a view destroyed while still open. It comes after the disconnects, so changes it
    // causes in the presentation do not come back to this view.
    closeViewer();
}

// Acts once for each opening: the attachment's callback and the destructor may both call it, and
// the second call returns at the flag. showEvent() clears the flag again.
void RemoteSessionView::closeViewer() {
    if (closed_) {
        return;
    }
    // Set before the calls below, so a refresh() they lead to finds the view closed and does not
    // post a close of its window.
    closed_ = true;
    if (detachedID_) {
        presentation_.reattach(*detachedID_);
    }
    // Comes last, so the workspace is already back with the presentation when this viewer is
    // counted out.
    presentation_.viewerClosed(this);
}

void RemoteSessionView::closeDialogs() {
    // A window-modal sheet left open over a hidden session window would block the window when it
    // shows the next session. Inner dialogs first, so a nested wait of one of them returns before
    // the sheet that holds it goes.
    std::vector<QPointer<QDialog>> dialogs;
    // Searches the whole window at every depth, so dialogs opened by other widgets in it are found
    // too. QPointer turns null if closing one dialog destroys another still in the list.
    for (QDialog* dialog : window()->findChildren<QDialog*>()) {
        dialogs.emplace_back(dialog);
    }
    // findChildren lists a parent before its own children. A sheet holding a question box is found
    // as sheet, box, and reversed it is closed as box, sheet.
    std::reverse(dialogs.begin(), dialogs.end());
    for (const QPointer<QDialog>& dialog : dialogs) {
        // A dialog already closed can stay in the tree until its deferred deletion; it is hidden
        // and is passed over.
        if (dialog && dialog->isVisible()) {
            dialog->close();
        }
    }
}

// The window goes when its session ends (its host gone): a tooltip of one of its controls would
// stay where it was, over the main window, until a click or its own time-out.
void RemoteSessionView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // The tooltip is shared by the whole application, so this also hides one that belongs to
    // another window.
    if (QToolTip::isVisible()) {
        QToolTip::hideText();
    }
}

void RemoteSessionView::showEvent(QShowEvent* event) {
    // A window closed by the user is hidden, not gone: shown again, it is a viewer again.
    if (closed_) {
        // The first show does not come here: the constructor has already reported the view as
        // opened and left closed_ false.
        closed_ = false;
        presentation_.viewerOpened(this);
    }
    QWidget::showEvent(event);
}

void RemoteSessionView::retranslate() {
    choose_->setText(Localizer::tr("Choose an app or window"));
    toolsButton_->setText(Localizer::tr("Tools"));
    detachButton_->setText(Localizer::tr("Open in New Window"));
    if (filesButton_ != nullptr) {
        filesButton_->setText(Localizer::tr("Files"));
    }
}

void RemoteSessionView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        refresh();  // the waiting text and the notices
    }
}

bool RemoteSessionView::showsGrid() const {
    return stack_->currentWidget() == grid_;
}

std::optional<QString> RemoteSessionView::workspaceOfView() const {
    if (detachedID_) {
        return detachedID_;
    }
    return client_.displayedWorkspaceID();
}

// For a detached view the key is the id, a colon and the stream's generation: id "a" at generation
// 3 gives "a:3". A new generation of the same workspace therefore has another key. A stream that
// is missing or not ready gives none.
std::optional<QString> RemoteSessionView::shownStreamKey() const {
    if (detachedID_) {
        const auto& streams = client_.workspaceStreams();
        const auto found = streams.find(*detachedID_);
        if (found == streams.end() || !found->second->ready()) {
            return std::nullopt;
        }
        return *detachedID_ + QLatin1Char(':') + QString::number(found->second->generation());
    }
    return client_.liveStreamKey(client_.activeWorkspaceID());
}

// Works from the outside in: end of the connection, then buttons, header and notices, then the
// page. Each early return below comes after the shared controls are up to date.
void RemoteSessionView::refresh() {
    if (client_.connected()) {
        // Remembers that a connection existed, so a window opened before the client connects stays
        // open. The flag is cleared when the connection ends, so that end is handled once.
        sawConnection_ = true;
    } else if (sawConnection_) {
        // The connection ended (a Disconnect, a lost link): nothing is left to show or to do here,
        // and the main window says why.
        sawConnection_ = false;
        closeDialogs();
        if (!closed_) {
            // refresh() usually runs inside a signal of the client, so the close waits for the
            // event loop. The window is the timer's context and is also held by a QPointer: if it
            // is destroyed first, nothing is called.
            QPointer<QWidget> window = this->window();
            QTimer::singleShot(0, window, [window] {
                if (window) {
                    window->close();
                }
            });
        }
    }
    // The tools act on a session: without one they are not offered.
    toolsButton_->setVisible(client_.connected());
    if (!client_.connected()) {
        toolsButton_->setChecked(false);  // which hides the panel
    }
    header_->setComputerName(client_.computerName());
    header_->setStatistics(client_.statistics());
    // The main window's page that shows these too is covered by this window.
    SessionNotice notice = sessionNotice(client_.error(), client_.hostDesktopAvailability(), client_.note());
    // A send that failed unseen is said where the user looks; the session's own trouble first.
    if (fileFailure_ && !client_.error() &&
        client_.hostDesktopAvailability() == RemoteDesktopAvailability::available) {
        // fileFailure_ stays set while an error or an unavailable desktop takes precedence, so a
        // refresh() after that trouble has passed still shows it, unless the Files sheet was
        // opened meanwhile.
        notice = {fileFailure_, true};
    }
    noticeBar_->setNotice(notice);
    switcher_->setVisible(!detachedID_ && client_.supportsWorkspaces() && !client_.workspaces().empty());
    // Detaching needs one displayed workspace; while the grid shows there is none, so the button
    // is hidden.
    detachButton_->setVisible(!detachedID_ && services_.openAppWindow &&
                              client_.supportsSimultaneousWorkspaces() &&
                              client_.displayedWorkspaceID().has_value());
    if (detachedID_) {
        const auto& streams = client_.workspaceStreams();
        if (!streams.contains(*detachedID_)) {
            // The stream of this window is gone: it shows nothing and closes.
            canvas_->setPicture({});
            stack_->setCurrentWidget(waitingPage_);
            waiting_->clear();
            choose_->hide();
            if (!closed_) {
                QPointer<QWidget> window = this->window();
                QTimer::singleShot(0, window, [window] {
                    if (window) {
                        window->close();
                    }
                });
            }
            // Must return here: the at() call further down throws for an id that is not in the
            // map.
            return;
        }
    }
    // The grid is for a host with simultaneous streams when no single workspace is displayed and
    // at least one stream exists.
    const bool grid = !detachedID_ && client_.supportsSimultaneousWorkspaces() &&
                      !client_.displayedWorkspaceID() && !client_.workspaceStreams().empty();
    if (grid) {
        rebuildGrid();
        stack_->setCurrentWidget(grid_);
        return;
    }
    const bool ready =
        detachedID_ ? client_.workspaceStreams().at(*detachedID_)->ready() : client_.displayedStreamReady();
    if (!ready) {
        waiting_->setText(client_.connected() ? shownSessionText(client_.status())
                                              : Localizer::tr("Not connected"));
        choose_->setVisible(!detachedID_ && services_.addWorkspace && client_.connected() &&
                            !client_.starting());
        // isVisibleTo() asks whether the button would show once its page does. isVisible() would
        // be false here while another page is still current, and the text would then repeat the
        // button.
        if (choose_->isVisibleTo(waitingPage_) &&
            client_.status() == QStringLiteral("Choose an app or window")) {
            waiting_->clear();  // the button says it
        }
        stack_->setCurrentWidget(waitingPage_);
        return;
    }
    // The page is switched first because refreshPicture() looks at the current page: with the grid
    // still current it would only repaint tiles and leave the canvas without its picture.
    stack_->setCurrentWidget(canvas_);
    refreshPicture();
}

void RemoteSessionView::refreshPicture() {
    if (showsGrid()) {
        for (auto* tile : grid_->findChildren<WorkspaceLayerCanvas*>()) {
            // Each tile was given its stream in rebuildGrid(), so a repaint is enough to bring in
            // the new frame.
            tile->update();
        }
        return;
    }
    if (detachedID_) {
        const auto& streams = client_.workspaceStreams();
        const auto found = streams.find(*detachedID_);
        // A missing stream is left to refresh(), which clears the picture and closes the window.
        if (found != streams.end()) {
            canvas_->setPicture(found->second->decoder().latestImage());
        }
        return;
    }
    // A frame can arrive while the waiting page is still current; this brings up the canvas
    // without waiting for the next refresh().
    if (stack_->currentWidget() != canvas_ && client_.displayedStreamReady()) {
        stack_->setCurrentWidget(canvas_);
    }
    canvas_->setPicture(client_.currentDecoder().latestImage());
}

void RemoteSessionView::rebuildGrid() {
    QStringList keys;
    std::vector<std::shared_ptr<WorkspaceVideoStream>> shown;
    for (const RemoteWorkspace& workspace : presentation_.ordered(client_.workspaces())) {
        const auto found = client_.workspaceStreams().find(workspace.id);
        // Left out are workspaces without a stream and those shown in a window of their own.
        if (found == client_.workspaceStreams().end() || presentation_.isDetached(workspace.id)) {
            continue;
        }
        keys << workspace.id;
        shown.push_back(found->second);
    }
    // refresh() comes here on each change while the grid shows. The same ids in the same order
    // keep the tiles; a workspace added, removed, detached or moved rebuilds them all.
    if (keys == gridKeys_) {
        return;
    }
    gridKeys_ = keys;
    for (auto* tile : grid_->findChildren<WorkspaceLayerCanvas*>()) {
        // Deletion is deferred because a tile's own click can lead here through refresh(), and the
        // tile must survive until its signal has returned.
        tile->deleteLater();
    }
    // The grid is as close to square as it gets: 5 tiles give a root of about 2.24, so 3 columns,
    // and the tile at index 4 lands in row 1, column 1. With no tiles the root is 0, and the
    // minimum of 1 keeps the column count valid.
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(double(shown.size())))));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        auto* tile = new WorkspaceLayerCanvas(grid_);
        tile->setVideo(shown[i]);
        tile->setObjectName(QStringLiteral("workspaceTile-") + shown[i]->id());
        // The click handler keeps its own copy of the id, since the list of shown streams is gone
        // when this method returns.
        const QString id = shown[i]->id();
        connect(tile, &WorkspaceLayerCanvas::clicked, this, [this, id] {
            presentation_.select(id);
            client_.activateWorkspace(id);
        });
        gridLayout_->addWidget(tile, static_cast<int>(i) / columns, static_cast<int>(i) % columns);
    }
}

void RemoteSessionView::showFiles() {
    if (!services_.makeFiles) {
        return;
    }
    // A sheet just closed is hidden until its deferred deletion runs: a new one takes its place.
    if (filesSheet_ && filesSheet_->isVisible()) {
        filesSheet_->raise();
        filesSheet_->activateWindow();
        return;
    }
    // Takes and clears the failure in one step, before refresh() reads it, so the notice leaves
    // the bar as the sheet opens.
    if (std::exchange(fileFailure_, std::nullopt)) {
        refresh();
    }
    // The picture lets go of the keys it holds as it loses focus to the sheet.
    auto* sheet = new QDialog(this);
    sheet->setObjectName(QStringLiteral("sessionFilesSheet"));
    // The sheet deletes itself after closing, and filesSheet_, a QPointer, then turns null by
    // itself.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sayNowAndOnLanguageChange(*sheet, [sheet] { sheet->setWindowTitle(Localizer::tr("File transfer")); });
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    // The close function is handed to the file window and may be called late, so it checks that
    // the sheet still exists.
    const QPointer<QDialog> guard(sheet);
    layout->addWidget(services_.makeFiles(sheet, [guard] {
        if (guard) {
            guard->close();
        }
    }));
    sheet->resize(1000, 720);
    // Stored before open(), which returns at once without waiting for the sheet to close. While
    // the sheet is visible, new failures are left to it and a second click only raises it.
    filesSheet_ = sheet;
    sheet->open();
}

}  // namespace brimvale
