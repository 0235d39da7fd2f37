#pragma once

#include "containers/records/container_records.h"

#include <QUrl>
#include <QWidget>

#include <optional>
#include <vector>

class QMenu;

namespace brimvale {

class ContainerManagerModel;

// One row of the container list: state, id, image, ports, address, age and usage, with every
// per-container action behind icon buttons, a "More" menu and the context menu (the same
// items). A pure view: actions go to the model.
class ContainerRow : public QWidget {
    Q_OBJECT

public:
    ContainerRow(ContainerManagerModel& model, const ContainerSummary& container,
                 std::optional<ContainerUsage> usage, bool busy, QWidget* parent = nullptr);

    const ContainerSummary& container() const { return container_; }
    // The browser links of the published TCP ports, only while running.
    static std::vector<QUrl> portLinks(const ContainerSummary& container);
    static QString subtitle(const ContainerSummary& container, const QDateTime& now);
    static QString cpuText(const std::optional<double>& percent);
    QMenu* buildMenu(QWidget* parent);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void showDetails(QWidget* anchor);

    ContainerManagerModel& model_;
    ContainerSummary container_;
    bool busy_;
};

// One row of the image list: reference, size, platforms, age and short digest, with run, copy
// and delete.
class ContainerImageRow : public QWidget {
    Q_OBJECT

public:
    ContainerImageRow(ContainerManagerModel& model, const ContainerImageSummary& image, bool busy,
                      QWidget* parent = nullptr);

    static QString subtitle(const ContainerImageSummary& image, const QDateTime& now);
    QMenu* buildMenu(QWidget* parent);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    ContainerManagerModel& model_;
    ContainerImageSummary image_;
    bool busy_;
};

}  // namespace brimvale
