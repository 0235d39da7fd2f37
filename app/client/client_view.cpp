/*
 * Shows one of two pages from a stacked layout, the device home or the recent apps landing page,
 * according to whether the controller is connected. Controller signals lead to refresh(), which
 * reads the controller's current state, builds the landing page's arguments from it and picks the
 * page. Requests from the landing page go the other way, into openRecentApp(), chooseContent() or
 * the controller's disconnect(). The content picker is a separate sheet whose lifetime is tied to
 * the choosingContent_ flag, and losing the connection closes it.
 */
#include "app/client/client_view.h"

#include "app/lifetime/remote_client_controller.h"
#include "app/shell/unbuilt_section_page.h"
#include "foundation/localization/localizer.h"
#include "remote/client/screens/session_notice.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace brimvale {

namespace {

// The callback for opened content is ignored because this sheet offers nothing to open.
QDialog* makeUnbuiltPicker(QWidget* parent, const std::function<void()>&) {
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("contentPicker"));
    dialog->setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(new UnbuiltSectionPage(QStringLiteral("Choose content"), dialog));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    // The Close button has the reject role, so clicking it emits rejected; reject() then emits
    // finished, which setChoosingContent() relies on to reset its state.
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return dialog;
}

QWidget* makeUnbuiltHome(QWidget* parent) {
    return new UnbuiltSectionPage(QStringLiteral("Remote devices"), parent);
}

}  // namespace

ClientView::ClientView(RemoteClientController& client, OpenWindow openWindow, QWidget* parent)
    : QWidget(parent),
      client_(client),
      openWindow_(std::move(openWindow)),
      pickerFactory_(makeUnbuiltPicker) {
    setObjectName(QStringLiteral("clientView"));
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    home_ = makeUnbuiltHome(this);
    home_->setObjectName(QStringLiteral("deviceHome"));
    landing_ = new RecentAppsView(this);
    stack_->addWidget(home_);
    stack_->addWidget(landing_);

    connect(landing_, &RecentAppsView::openRequested, this, &ClientView::openRecentApp);
    connect(landing_, &RecentAppsView::chooseRequested, this, &ClientView::chooseContent);
    connect(landing_, &RecentAppsView::disconnectRequested, this, [this] { client_.disconnect(); });
    connect(&client_, &RemoteClientController::connectedChanged, this, &ClientView::connectedChanged);
    connect(&client_, &RemoteClientController::computerNameChanged, this, &ClientView::refresh);
    connect(&client_, &RemoteClientController::startingChanged, this, &ClientView::refresh);
    connect(&client_, &RemoteClientController::sessionDetailsChanged, this, &ClientView::refresh);
    // The signals report later changes, so the state the controller already has must be read once
    // here.
    refresh();
}

// The factory's page keeps its own object name; "deviceHome" is given to the built-in page alone.
// home_ must point to the new page before refresh(), which selects that pointer while not
// connected.
void ClientView::setHomeFactory(HomeFactory factory) {
    auto* home = factory(this);
    // The layout hands back the old widget's item, which is ours to delete.
    delete stack_->replaceWidget(home_, home);
    // Out of the layout it would still show over the new one until it is deleted.
    home_->hide();
    home_->deleteLater();
    home_ = home;
    refresh();
}

QWidget* ClientView::currentPage() const {
    return stack_->currentWidget();
}

std::optional<QString> ClientView::availabilityMessage(RemoteDesktopAvailability availability) {
    return desktopAvailabilityMessage(availability);
}

ClientView::Notice ClientView::notice(const std::optional<QString>& error,
                                      RemoteDesktopAvailability availability,
                                      const std::optional<QString>& note) {
    const SessionNotice shown = sessionNotice(error, availability, note);
    return {shown.message, shown.isError};
}

RecentAppsView::Arguments ClientView::landingArguments(const RemoteClientController& client) {
    RecentAppsView::Arguments arguments;
    arguments.computerName = client.computerName();
    const auto icons = client.appIcons();
    for (const auto& task : client.recentAppTasks()) {
        RecentAppsView::App app{
            task.id, task.name, QStringLiteral("App Windows · Last used settings"), {}};
        if (task.bundleID) {
            // A task without a bundle identifier, or one whose icon is not known, ends up with a
            // null image, and the app stays in the list.
            app.icon = icons.value(*task.bundleID);
        }
        arguments.apps.push_back(std::move(app));
    }
    if (const auto pending = client.pendingTask()) {
        arguments.openingID = pending->id;
    }
    arguments.isStarting = client.starting();
    const auto shown = notice(client.error(), client.hostDesktopAvailability(), client.note());
    if (shown.message) {
        arguments.message = shownSessionText(*shown.message);
    }
    arguments.isError = shown.isError;
    return arguments;
}

// While not connected this returns before building arguments, so the landing page keeps its last
// ones. Once connected, new arguments are set before the page is switched, and equal ones are not
// set again.
void ClientView::refresh() {
    if (!client_.connected()) {
        stack_->setCurrentWidget(home_);
        return;
    }
    auto arguments = landingArguments(client_);
    if (!(arguments == landing_->arguments())) {
        landing_->setArguments(std::move(arguments));
    }
    stack_->setCurrentWidget(landing_);
}

// The parameter decides about the picker, but refresh() asks client_.connected() itself, so the
// controller must have updated its state before it emits the signal.
void ClientView::connectedChanged(bool connected) {
    if (!connected) {
        setChoosingContent(false);
    }
    refresh();
}

void ClientView::openRecentApp(const QString& id) {
    // This local copy keeps the found task valid through openSavedTask(), even if the controller
    // changes its own list meanwhile.
    const auto tasks = client_.recentAppTasks();
    const auto task =
        std::find_if(tasks.begin(), tasks.end(), [&id](const SavedTask& t) { return t.id == id; });
    if (task == tasks.end()) {
        return;
    }
    const auto windows = client_.windows();
    const auto resolved = task->resolvedConfiguration(windows);
    if (resolved && resolved->windowID) {
        const auto windowID = *resolved->windowID;
        // The window the task resolves to must still be in the host's list; if it is not, the
        // search is skipped and the task is opened as a saved one.
        const auto window = std::find_if(windows.begin(), windows.end(),
                                         [windowID](const RemoteWindow& w) { return w.id == windowID; });
        if (window != windows.end()) {
            for (const auto& workspace : client_.workspaces()) {
                // A process id of zero or below counts as unknown. Without that test, a workspace
                // and a window that both report 0 would match.
                const bool sameProcess = workspace.processID && *workspace.processID > 0 &&
                                         *workspace.processID == window->processID;
                const bool sameWindow = workspace.configuration.windowID == windowID;
                if (sameProcess || sameWindow) {
                    client_.activateWorkspace(workspace.id);
                    openRemoteDesktop();
                    return;
                }
            }
        }
    }
    client_.openSavedTask(*task);
    // The controller's answer is read back from its state: no pending task after the call means
    // there is nothing to show.
    if (!client_.pendingTask()) {
        return;
    }
    if (client_.isSessionVisible()) {
        openRemoteDesktop();
    }
}

void ClientView::openRemoteDesktop() {
    // Calling an empty std::function throws, so a view built without a window opener does nothing
    // here.
    if (openWindow_) {
        openWindow_(QStringLiteral("remote-desktop"));
    }
}

// Calling this with the sheet already open requests the catalogue again but makes no second sheet.
void ClientView::chooseContent() {
    client_.requestCatalog();
    setChoosingContent(true);
}

void ClientView::setChoosingContent(bool choosing) {
    if (choosing == choosingContent_) {
        return;
    }
    choosingContent_ = choosing;
    if (!choosing) {
        // picker_ is emptied before close() because closing emits finished at once, and that
        // handler would otherwise schedule the deletion too. The local QPointer turns null if the
        // dialog is destroyed during close().
        if (QPointer<QDialog> picker = std::exchange(picker_, nullptr)) {
            picker->close();
            if (picker) {
                picker->deleteLater();
            }
        }
        return;
    }
    picker_ = pickerFactory_(this, [this] { openRemoteDesktop(); });
    // Connected before open(), which returns immediately, so the result arrives through this
    // signal. The handler uses deleteLater() because the dialog is still emitting when it runs.
    connect(picker_, &QDialog::finished, this, [this] {
        // Dismissed by the user (or after starting content): the flag follows the sheet.
        choosingContent_ = false;
        if (picker_) {
            picker_->deleteLater();
            picker_.clear();
        }
    });
    picker_->open();
}

}  // namespace brimvale
