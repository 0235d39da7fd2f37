#include "canvas/canvas_tool_view.h"

#include "canvas/canvas_web_tool_host.h"
#include "foundation/localization/app_language.h"
#include "foundation/theme/tool_palette.h"
#include "platform/web/page_text.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace brimvale {

CanvasToolView::CanvasToolView(CanvasWebToolHost& host, QWidget* parent) : QWidget(parent), host_(&host) {
    setObjectName(accessibilityIdentifier(host.kind()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    adoptWebView();
}

CanvasToolView::~CanvasToolView() {
    // The web view belongs to its host and lives on for the next visit.
    if (host_ && host_->webView() && host_->webView()->parent() == this) {
        host_->webView()->hide();
        host_->webView()->setParent(nullptr);
    }
}

QString CanvasToolView::accessibilityIdentifier(CanvasToolKind kind) {
    return canvasToolRawValue(kind) + QStringLiteral("Workspace");
}

void CanvasToolView::adoptWebView() {
    if (!host_ || !host_->webView() || host_->webView()->parent() == this) {
        return;
    }
    QWebEngineView* view = host_->webView();
    view->setParent(this);
    layout()->addWidget(view);
    view->show();
}

void CanvasToolView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Another page of the same tool may have borrowed the web view meanwhile.
    adoptWebView();
    if (host_) {
        host_->setLanguage(pageLanguage(AppLanguage::current().locale()));
    }
}

// The page speaks the language chosen in the application, not the desktop's: a switch installs
// other tables, which every widget hears as a language change.
void CanvasToolView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && host_ && isVisible()) {
        host_->setLanguage(pageLanguage(AppLanguage::current().locale()));
    }
}

void CanvasToolView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ToolPalette::pageBackground.resolved());
}

}  // namespace brimvale
