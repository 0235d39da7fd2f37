#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

namespace brimvale {

class UtilitiesCoordinator;

// The capture commands of the tray menu: screenshots, the recording's start, pause or resume and
// stop, ending input sharing and the utility settings. Built anew from the coordinator's state
// each time it is asked; `changed` says when to ask again. Main thread.
class UtilitiesMenu : public QObject {
    Q_OBJECT

public:
    struct Item {
        QString key;  // the English text, also the localisation key
        QString title;
        bool enabled = true;
        std::function<void()> action;
    };

    UtilitiesMenu(UtilitiesCoordinator& coordinator, std::function<void()> openSettings,
                  QObject* parent = nullptr);

    std::vector<Item> items() const;

Q_SIGNALS:
    void changed();

private:
    UtilitiesCoordinator& coordinator_;
    std::function<void()> openSettings_;
};

}  // namespace brimvale
