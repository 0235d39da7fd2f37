#pragma once

#include "app/client/recent_apps_view.h"
#include "link/wire/remote_desktop_availability.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QStackedLayout;

namespace brimvale {

class RemoteClientController;

// The "Remote devices" section, where this computer controls others: the device home page while
// not connected, the recent apps landing page once connected, the remote content picker as a
// sheet, and the remote session window when a session is ready to be looked at.
class ClientView : public QWidget {
    Q_OBJECT

public:
    // Opens one of the application's windows by identifier ("remote-desktop").
    using OpenWindow = std::function<void(const QString& identifier)>;
    // Makes the content picker sheet over `parent`; `onOpen` is called when the user has started
    // the chosen content. The default is a sheet saying the picker is not part of this build.
    using PickerFactory = std::function<QDialog*(QWidget* parent, std::function<void()> onOpen)>;
    // Makes the device home page. The default says the page is not part of this build.
    using HomeFactory = std::function<QWidget*(QWidget* parent)>;

    struct Notice {
        std::optional<QString> message;
        bool isError = false;

        friend bool operator==(const Notice&, const Notice&) = default;
    };

    ClientView(RemoteClientController& client, OpenWindow openWindow, QWidget* parent = nullptr);

    void setPickerFactory(PickerFactory factory) { pickerFactory_ = std::move(factory); }
    void setHomeFactory(HomeFactory factory);

    // The arguments the landing page is built with from the controller's state.
    static RecentAppsView::Arguments landingArguments(const RemoteClientController& client);
    // The error when there is one; otherwise what the host reports about its desktop.
    static Notice notice(const std::optional<QString>& error, RemoteDesktopAvailability availability,
                         const std::optional<QString>& note);
    // The texts of the desktop states, as the host's reports are shown.
    static std::optional<QString> availabilityMessage(RemoteDesktopAvailability availability);

    // Reopens a recent app: brings forward a workspace that already shows it, else asks the
    // controller to open the task; opens the remote session window when there is one to show.
    void openRecentApp(const QString& id);
    // Asks the host for its catalogue and shows the content picker.
    void chooseContent();

    bool choosingContent() const { return choosingContent_; }
    QDialog* contentPicker() const { return picker_; }
    // The page shown now: the device home page or the landing page.
    QWidget* currentPage() const;
    RecentAppsView* landingPage() const { return landing_; }

private:
    void refresh();
    void connectedChanged(bool connected);
    void setChoosingContent(bool choosing);
    void openRemoteDesktop();

    RemoteClientController& client_;
    OpenWindow openWindow_;
    PickerFactory pickerFactory_;
    QStackedLayout* stack_ = nullptr;
    QWidget* home_ = nullptr;
    RecentAppsView* landing_ = nullptr;
    QPointer<QDialog> picker_;
    bool choosingContent_ = false;
};

}  // namespace brimvale
