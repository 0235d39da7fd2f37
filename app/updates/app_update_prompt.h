#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>

class QWidget;

namespace brimvale {

class AppUpdateService;

// The update alerts of the main window, and the checks its showing and activation ask for: the
// periodic check starts at the first showing, and every later activation asks for a check. The
// offer and the failure each open as a window-modal alert over the window.
class AppUpdatePrompt : public QObject {
    Q_OBJECT

public:
    // Lives as a child of `window`.
    AppUpdatePrompt(QWidget& window, AppUpdateService& updates);

    // The open alerts, for tests; null when none.
    QMessageBox* offerAlert() const { return offerAlert_; }
    QMessageBox* failureAlert() const { return failureAlert_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void requestCheck();
    void showOffer();
    void showFailure();

    QWidget& window_;
    QPointer<AppUpdateService> updates_;
    bool shown_ = false;
    QPointer<QMessageBox> offerAlert_;
    QPointer<QMessageBox> failureAlert_;
};

}  // namespace brimvale
