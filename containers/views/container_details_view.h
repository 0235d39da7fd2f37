#pragma once

#include "containers/records/container_records.h"

#include <QFrame>
#include <QString>

#include <utility>
#include <vector>

namespace brimvale {

// Everything the list knows about one container, as label and value rows, values selectable.
// Shown in a popup by the container row.
class ContainerDetailsView : public QFrame {
    Q_OBJECT

public:
    explicit ContainerDetailsView(const ContainerSummary& container, QWidget* parent = nullptr);

    // The rows shown: looked-up label, value.
    static std::vector<std::pair<QString, QString>> rows(const ContainerSummary& container);
};

}  // namespace brimvale
