#pragma once

#include "downloads/model/download_item.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QSpinBox;
class QVBoxLayout;

namespace brimvale {

class DownloadsModel;
class DownloadsInstallCommand;
class TasksSymbolView;

// The downloads page's settings panel, shown as a popup under its Settings button: downloads at
// once, connections per download, stopping seeding, and where the helper tools are. It keeps
// nothing itself: every control shows the model's value and writes through the model.
class DownloadsSettingsView : public QWidget {
    Q_OBJECT

public:
    explicit DownloadsSettingsView(DownloadsModel& model, QWidget* parent = nullptr);

    // Opens the panel as a popup below `anchor`.
    void popUpBelow(QWidget& anchor);

    QSpinBox* maxConcurrentBox() const { return maxConcurrent_; }
    QSpinBox* connectionsBox() const { return connections_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct ToolRow {
        TasksSymbolView* symbol = nullptr;
        QLabel* path = nullptr;
        QLabel* hint = nullptr;
        DownloadsInstallCommand* install = nullptr;
    };

    void refresh();
    void fitHeight();

    DownloadsModel& model_;
    QSpinBox* maxConcurrent_;
    QSpinBox* connections_;
    QCheckBox* stopSeeding_;
    std::array<ToolRow, 3> tools_;
};

}  // namespace brimvale
