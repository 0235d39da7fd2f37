#pragma once

#include "link/wire/app_actions_wire.h"

#include <QWidget>

#include <functional>

class QHBoxLayout;

namespace brimvale {

class AppActionsClient;

// The host's remote buttons in the session screen, in the host's order. A button that would leave
// a standing permission on the host asks first.
class AppActionButtons : public QWidget {
    Q_OBJECT

public:
    AppActionButtons(AppActionsClient& client, QString computerName, QWidget* parent = nullptr);

    // Asks "Grant a standing permission on <computer>?"; replaced in tests.
    std::function<bool(const QString& question)> confirm;

private:
    void rebuild();
    void press(const RemoteAppAction& action);

    AppActionsClient& client_;
    QString computerName_;
    QHBoxLayout* layout_;
};

}  // namespace brimvale
