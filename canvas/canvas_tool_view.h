#pragma once

#include "canvas/canvas_tool_kind.h"

#include <QPointer>
#include <QWidget>

namespace brimvale {

class CanvasWebToolHost;

// The page of one web tool in the main window: the host's web view, which outlives this page, on
// the tools' page background. Showing it the first time loads the tool's page; the page follows
// the language chosen in the application, also when it changes, without reloading.
class CanvasToolView : public QWidget {
    Q_OBJECT

public:
    CanvasToolView(CanvasWebToolHost& host, QWidget* parent = nullptr);
    ~CanvasToolView() override;

    static QString accessibilityIdentifier(CanvasToolKind kind);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void adoptWebView();

    QPointer<CanvasWebToolHost> host_;
};

}  // namespace brimvale
