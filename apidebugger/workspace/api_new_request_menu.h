#pragma once

#include <QToolButton>

#include <functional>

namespace brimvale {

class ApiDebuggerModel;

// The plus-menu: a new HTTP, GraphQL, gRPC or WebSocket request opens as the selected, unsaved
// tab; "Import cURL…" calls `importCurl`. `nameKey` names it for assistive tools, where a page
// has two ("New Request" beside the history, "New Tab" at the end of the tabs).
class ApiNewRequestMenu : public QToolButton {
    Q_OBJECT

public:
    ApiNewRequestMenu(ApiDebuggerModel& model, std::function<void()> importCurl, const char* nameKey,
                      QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace brimvale
