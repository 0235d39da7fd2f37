#pragma once

#include "containers/model/container_manager_state.h"
#include "containers/views/container_log_sheet.h"
#include "containers/views/container_run_sheet.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <optional>

class QBoxLayout;
class QLabel;
class QVBoxLayout;

namespace brimvale {

class ContainerListsView;
class ContainerManagerModel;
class ContainerNoticeBanner;
class ContainerStatusPill;
class TasksButton;
class TasksIconButton;

// The container manager page: header with the status pill and the system buttons, the notice
// banner, and a body chosen by the state of the container system. It tells the model when it
// is on screen (so polling runs only then), asks the model's confirmations, and shows the run
// form and the log sheet while the model holds them. Main thread.
class ContainerManagerPage : public QWidget {
    Q_OBJECT

public:
    explicit ContainerManagerPage(ContainerManagerModel& model, QWidget* parent = nullptr);
    ~ContainerManagerPage() override;

    ContainerRunSheet* runSheet() const { return runSheet_; }
    ContainerLogSheet* logSheet() const { return logSheet_; }
    QMessageBox* confirmationBox() const { return confirmationBox_; }
    // The title and message a confirmation is asked with.
    static std::pair<QString, QString> confirmationTexts(const ContainerConfirmation& confirmation);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void update();
    void updateVisibility();
    void showConfirmation();
    void updateSheets();

    ContainerManagerModel& model_;
    QBoxLayout* header_;
    ContainerStatusPill* pill_;
    TasksButton* stopSystem_;
    TasksIconButton* refresh_;
    ContainerNoticeBanner* notice_;
    QVBoxLayout* bodyArea_;
    QWidget* body_ = nullptr;
    std::optional<ContainerSystemState> bodyState_;
    ContainerListsView* lists_ = nullptr;
    QPointer<ContainerRunSheet> runSheet_;
    QPointer<ContainerLogSheet> logSheet_;
    QPointer<QMessageBox> confirmationBox_;
    bool appeared_ = false;
};

}  // namespace brimvale
