#pragma once

#include "containers/records/container_run_draft.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace brimvale {

class ContainerManagerModel;
class TasksButton;

// The form for a new container. It edits its own copy of the model's draft and hands it over
// when Run is pressed; the model checks it and reports the first problem, the failure or the
// progress back. Closing it any way cancels the run.
class ContainerRunSheet : public QDialog {
    Q_OBJECT

public:
    explicit ContainerRunSheet(ContainerManagerModel& model, QWidget* parent = nullptr);

    ContainerRunDraft draft() const;
    void update();

protected:
    void done(int result) override;

private:
    ContainerManagerModel& model_;
    QWidget* form_;
    QLineEdit* image_;
    QToolButton* images_;
    QLineEdit* name_;
    QLineEdit* command_;
    QPlainTextEdit* ports_;
    QPlainTextEdit* environment_;
    QPlainTextEdit* volumes_;
    QLineEdit* cpus_;
    QLineEdit* memory_;
    QCheckBox* remove_;
    QWidget* problem_;
    QLabel* problemTitle_;
    QLabel* problemDetail_;
    QWidget* progress_;
    QLabel* progressText_;
    TasksButton* run_;
    bool closing_ = false;
};

}  // namespace brimvale
