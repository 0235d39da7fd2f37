#include "canvas/canvas_tool_view.h"

#include "canvas/canvas_web_tool_host.h"
#include "foundation/controls/store_notice_bar.h"
#include "foundation/localization/app_language.h"
#include "foundation/localization/localized_text.h"
#include "foundation/theme/tool_palette.h"
#include "platform/web/page_text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace brimvale {

CanvasToolView::CanvasToolView(CanvasWebToolHost& host, QWidget* parent)
    : QWidget(parent), host_(&host), notice_(new StoreNoticeBar(this)) {
    setObjectName(accessibilityIdentifier(host.kind()));
    notice_->setObjectName(QStringLiteral("canvasDocumentsSetAside"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* noticeRow = new QHBoxLayout;
    noticeRow->setContentsMargins(16, 10, 16, 10);
    noticeRow->addWidget(notice_);
    layout->addItem(noticeRow);
    // While the notice is hidden its row is empty and takes no room: the web view has the page.
    connect(&host, &CanvasWebToolHost::documentsSetAside, this, &CanvasToolView::sayDocumentsSetAside);
    connect(notice_, &StoreNoticeBar::dismissed, this, [this] {
        if (host_) {
            host_->dismissDocumentsSetAside();
        }
    });
    adoptWebView();
    sayDocumentsSetAside();
}

void CanvasToolView::sayDocumentsSetAside() {
    if (!host_) {
        return;
    }
    const std::vector<CanvasDocumentStore::SetAside>& copies = host_->documentsSetAsideNow();
    if (copies.empty()) {
        notice_->hide();
        return;
    }
    // Each said once, in the order they were set aside, kept so that a change of language says
    // them again in the new one.
    std::vector<LocalizedText::Value> sentences;
    for (const auto& [copy, title, outsideList] : copies) {
        if (outsideList) {
            sentences.emplace_back(LocalizedText::tr(
                "The list of files opened from outside the library could not be read and "
                "was set aside as “%@”. Drafts of those files can still be exported as "
                "copies.",
                copy));
            continue;
        }
        // The copy's name is the document's id, which the user never saw: its title says which.
        sentences.emplace_back(
            title.isEmpty() ? LocalizedText::tr("A document could not be read and was set aside as "
                                                "“%@”. The other documents are listed as before.",
                                                copy)
                            : LocalizedText::tr("“%1$@” could not be read and was set aside as “%2$@”. "
                                                "The other documents are listed as before.",
                                                title, copy));
    }
    notice_->say(LocalizedText::joined(std::move(sentences), QStringLiteral("\n")), copies.back().copy);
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
