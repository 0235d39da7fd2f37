#pragma once

#include "canvas/canvas_tool_kind.h"

#include <QPointer>
#include <QWidget>

namespace brimvale {

class CanvasWebToolHost;
class StoreNoticeBar;

// The page of one web tool in the main window: the host's web view, which outlives this page, on
// the tools' page background, under a notice that names the documents the host set aside as
// damaged. Showing it the first time loads the tool's page; the page follows the language chosen
// in the application, also when it changes, without reloading.
class CanvasToolView : public QWidget {
    Q_OBJECT

public:
    CanvasToolView(CanvasWebToolHost& host, QWidget* parent = nullptr);
    ~CanvasToolView() override;

    static QString accessibilityIdentifier(CanvasToolKind kind);
    StoreNoticeBar* notice() const { return notice_; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void adoptWebView();
    void sayDocumentsSetAside();

    QPointer<CanvasWebToolHost> host_;
    StoreNoticeBar* notice_;
};

}  // namespace brimvale
