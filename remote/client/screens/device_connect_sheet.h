#pragma once

#include "foundation/connections/saved_mac_endpoint.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace brimvale {

// The sheet that connects to a computer by its address, or to a computer of the account, with
// the 6-digit code the computer shows. What it hands on is already checked: a typed address
// that is not an IP address, or a code that is not six ASCII digits, is refused here with a
// sentence and nothing is called.
class DeviceConnectSheet : public QDialog {
    Q_OBJECT

public:
    struct Target {
        // A computer on the local network, by address.
        std::function<void(const SavedMacEndpoint&, const QString& code)> connect;
        // A computer of the account, over the internet.
        std::function<void(const QString& deviceID, const QString& code)> connectOverInternet;
    };
    // A computer of the account the sheet was opened for.
    struct AccountComputer {
        QString deviceID;
        QString name;
    };

    DeviceConnectSheet(Target target, std::optional<AccountComputer> computer, QWidget* parent = nullptr);

    void setAddress(const QString& address);
    void setCode(const QString& code);
    // Checks and hands on what was typed; false (with the sentence shown) when refused.
    bool submit();

    QString refusal() const;
    QLineEdit* addressField() const { return address_; }
    QLineEdit* codeField() const { return code_; }
    QPushButton* connectButton() const { return connect_; }

    // The sentences of the two refusals.
    static QString addressRefusal();
    static QString codeRefusal();

private:
    void refuse(const QString& sentence);
    // A refusal goes as soon as what it refused is mended.
    void dropMendedRefusal();

    Target target_;
    std::optional<AccountComputer> computer_;
    QLineEdit* address_ = nullptr;
    QLineEdit* code_;
    QLabel* refusal_;
    QPushButton* connect_;
};

}  // namespace brimvale
