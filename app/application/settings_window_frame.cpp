/*
 * Replaces the settings page in place: rebuild() takes the old page out of the layout, asks the
 * factory for a new one and carries the open tab across by its index. The constructor must set the
 * layout before its first rebuild(), which adds the page to it.
 */
#include "app/application/settings_window_frame.h"

#include "app/application/placeholder_page.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace brimvale {

SettingsWindowFrame::SettingsWindowFrame(PageFactory makePage, QWidget* parent)
    : QWidget(parent), makePage_(std::move(makePage)) {
    setObjectName(QStringLiteral("settingsWindowFrame"));
    auto* middle = new QVBoxLayout(this);
    middle->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void SettingsWindowFrame::rebuild() {
    int openTab = -1;
    if (page_) {
        if (auto* tabs = page_->findChild<QTabWidget*>()) {
            openTab = tabs->currentIndex();
        }
        layout()->removeWidget(page_);
        page_->hide();
        // Deferred deletion lets rebuild() be called from a signal of the page itself.
        page_->deleteLater();
    }
    QWidget* page = makePage_ ? makePage_(this) : nullptr;
    if (page == nullptr) {
        page = new PlaceholderPage(this);
    }
    // The page has a size of its own, a little under the window's: it stands in the middle.
    static_cast<QVBoxLayout*>(layout())->addWidget(page, 0, Qt::AlignCenter);
    if (auto* tabs = page->findChild<QTabWidget*>(); tabs != nullptr && openTab >= 0) {
        tabs->setCurrentIndex(openTab);
    }
    page_ = page;
}

}  // namespace brimvale
