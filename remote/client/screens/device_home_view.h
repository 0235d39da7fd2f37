#pragma once

#include "account/models/account_device.h"
#include "link/discovery/discovered_mac.h"
#include "remote/client/screens/connection_takeover_alert.h"
#include "remote/client/screens/device_connect_sheet.h"
#include "remote/client/workspace_library.h"

#include <QPointer>
#include <QScrollArea>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace brimvale {

class AccountSession;
class RemoteClient;

// The device home: the computers nearby, the saved ones and those of the account, each on a
// card. A saved computer connects with its saved code at once; an account computer with a
// remembered code connects over the internet at once unless the error showing came from an
// attempt the host did not let in (a refused code among them); anything else opens the connect
// sheet, prefilled with what is known. A takeover offer of the controller is asked with the
// takeover alert. Each update of the controller or of the account's devices
// changes only the parts whose contents changed, so the keyboard stays where it was; a section
// made anew hands it to its button of the same name.
class DeviceHomeView : public QScrollArea {
    Q_OBJECT

public:
    struct Source {
        std::vector<DiscoveredMac> nearby;
        std::vector<SavedComputer> saved;
        std::vector<AccountDevice> account;  // connectable hosts of the account
        std::optional<QString> error;
        // The error ended a session the host had let this computer in to (RemoteClient's
        // endedAuthorizedSession): the remembered code still holds.
        bool errorEndedAuthorizedSession = false;
        bool connecting = false;
        // What the attempt is doing ("Connecting over the internet…"), shown while connecting.
        QString status;
    };
    struct Actions {
        std::function<void(const SavedMacEndpoint&, const QString& code)> connect;
        std::function<void(const QString& deviceID, const QString& code)> connectOverInternet;
        std::function<std::optional<QString>(const QString& deviceID)> savedCode;
        std::function<void()> clearError;
        std::function<void(const QString& id)> forgetDevice;
        std::function<void()> disconnect;
    };

    DeviceHomeView(Actions actions, QWidget* parent = nullptr);
    // Over the controller and the account (none: no account computers).
    DeviceHomeView(AccountSession* account, RemoteClient& client, QWidget* parent = nullptr);

    void show(const Source& source);

    // What a card's button does.
    void chooseNearby(const DiscoveredMac& computer);
    void chooseSaved(const SavedComputer& computer);
    void chooseAccountComputer(const AccountDevice& device);
    void openSheet(std::optional<DeviceConnectSheet::AccountComputer> computer, const QString& address,
                   const QString& code);

    DeviceConnectSheet* connectSheet() const { return sheet_; }
    ConnectionTakeoverAlert* takeoverAlert() const { return alert_; }
    // Asks the takeover question for an offer (the controller's `connectionTakeover`).
    void offerTakeover(const QUuid& offer, std::function<void(const QUuid&)> accept,
                       std::function<void()> dismiss);

protected:
    // Its texts, the sentence of the last failure included, said again in the new language.
    void changeEvent(QEvent* event) override;

private:
    // What a section shows, one line per card: a section is made anew only when this changes.
    using Shown = QStringList;
    enum class Section { account, saved, nearby };

    // `remakeSections`: each section is made anew even where its cards are the same (a change of
    // language).
    void update(bool remakeSections = false);
    void updateAttempt();
    void updateSection(Section which, bool remake = false);
    Shown shownIn(Section which) const;
    QWidget* makeSection(Section which);

    Actions actions_;
    Source source_;
    QWidget* content_;
    QVBoxLayout* column_;
    QWidget* top_;
    QHBoxLayout* topRow_;
    QLabel* title_;
    QPushButton* byAddress_;
    QPointer<QPushButton> cancel_;
    QPointer<QLabel> connecting_;
    QLabel* error_;
    std::map<Section, QWidget*> sections_;
    std::map<Section, Shown> shown_;
    QPointer<DeviceConnectSheet> sheet_;
    QPointer<ConnectionTakeoverAlert> alert_;
    // The address last handed on from the sheet: an attempt refused (a wrong code) is tried again
    // without typing it anew.
    QString lastAddress_;
};

}  // namespace brimvale
