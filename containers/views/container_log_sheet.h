#pragma once

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLabel;

namespace brimvale {

class ContainerLogSession;
class ContainerLogView;
class ContainerManagerModel;
class TasksIconButton;

// The sheet of one log session: the container id, Follow and Boot log switches, copy and
// reload, the log text and why the stream ended. Every way of closing it closes the session.
class ContainerLogSheet : public QDialog {
    Q_OBJECT

public:
    ContainerLogSheet(ContainerManagerModel& model, ContainerLogSession& session, QWidget* parent = nullptr);

    ContainerLogView* logView() const { return view_; }
    void update();

protected:
    void done(int result) override;

private:
    ContainerManagerModel& model_;
    QPointer<ContainerLogSession> session_;
    QCheckBox* follow_;
    QCheckBox* boot_;
    QWidget* following_;
    TasksIconButton* copy_;
    ContainerLogView* view_;
    QLabel* placeholder_;
    QLabel* failure_;
};

}  // namespace brimvale
