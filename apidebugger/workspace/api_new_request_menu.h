#pragma once

#include <QToolButton>

#include <functional>

namespace brimvale {

class ApiDebuggerModel;

// The plus-menu: a new HTTP, GraphQL, gRPC or WebSocket request opens as the selected, unsaved
// tab; "Import cURL…" calls `importCurl`.
class ApiNewRequestMenu : public QToolButton {
    Q_OBJECT

public:
    ApiNewRequestMenu(ApiDebuggerModel& model, std::function<void()> importCurl, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace brimvale
