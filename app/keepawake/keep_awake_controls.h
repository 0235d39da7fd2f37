#pragma once

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

namespace brimvale {

class KeepAwakeService;

// The keep-awake switch with its explanation, and while keep-awake is paused or failing, why,
// with the error and a "Retry" button.
class KeepAwakeControls : public QWidget {
    Q_OBJECT

public:
    explicit KeepAwakeControls(KeepAwakeService& service, QWidget* parent = nullptr);

    // The status line for the service's state, empty when none is shown.
    static QString statusText(const KeepAwakeService& service);

private:
    void refresh();

    QPointer<KeepAwakeService> service_;
    QCheckBox* toggle_;
    QLabel* explanation_;
    QLabel* status_;
    QLabel* error_;
    QPushButton* retry_;
};

}  // namespace brimvale
