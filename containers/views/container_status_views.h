#pragma once

#include "containers/model/container_manager_state.h"

#include <QWidget>

class QLabel;

namespace brimvale {

class ContainerManagerModel;

// The pill at the start of the header: a dot and the state of the container system, with the
// tool's version while it runs.
class ContainerStatusPill : public QWidget {
    Q_OBJECT

public:
    explicit ContainerStatusPill(ContainerManagerModel& model, QWidget* parent = nullptr);
    void update();
    QString labelText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ContainerManagerModel& model_;
    QLabel* label_;
    QLabel* version_;
};

// The notice banner: symbol, message (with its detail), and a Dismiss button.
class ContainerNoticeBanner : public QWidget {
    Q_OBJECT

public:
    explicit ContainerNoticeBanner(ContainerManagerModel& model, QWidget* parent = nullptr);
    void update();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ContainerManagerModel& model_;
    QWidget* symbol_;
    QLabel* message_;
    QLabel* detail_;
};

// The bodies for a system that is being looked for, missing, or stopped.
QWidget* makeContainerCheckingRow(QWidget* parent);
QWidget* makeContainerNotInstalledPrompt(ContainerManagerModel& model, QWidget* parent);
QWidget* makeContainerStoppedPrompt(ContainerManagerModel& model, QWidget* parent);

}  // namespace brimvale
