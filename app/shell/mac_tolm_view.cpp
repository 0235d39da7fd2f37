/*
 * Builds the main content: a splitter with the sidebar column on the left and, on the right, a
 * stack of pages with an icon rail beside it when the column is collapsed and a toolbar strip
 * above it in the light appearance. A selection change leads to showCurrentPage(), which gets the
 * widget from pageFor(); pages are made on first visit and found again by key in builtPages_. The
 * column and the rail have separate models over one selection state, so a click in either moves
 * both.
 */
#include "app/shell/mac_tolm_view.h"

#include "account/views/pages/account_devices_view.h"
#include "app/client/mac_client_view.h"
#include "app/lifetime/mac_utilities_coordinator.h"
#include "app/menus/focused_actions.h"
#include "app/shell/mac_tolm_sidebar.h"
#include "app/shell/mac_tolm_sidebar_column.h"
#include "app/shell/mac_tolm_sidebar_model.h"
#include "app/shell/mac_tolm_sidebar_palette.h"
#include "app/shell/mac_tolm_tools.h"
#include "app/shell/mac_tolm_window_title.h"
#include "app/shell/unbuilt_section_page.h"
#include "archives/archive_workspace_view.h"
#include "diff/text_diff_workspace_view.h"
#include "foundation/localization/app_language.h"
#include "foundation/localization/localized_string.h"
#include "foundation/theme/adaptive_color.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace brimvale {

namespace {

// The colour behind the toolbar in the light appearance, in both appearances the same.
QColor toolbarBlue() {
    return {1, 82, 234};
}

// The toolbar strip of the light appearance.
class ToolbarStrip : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), toolbarBlue());
    }
};

// The compact rail's background.
class RailHolder : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), MacTolmSidebarPalette::background.resolved());
    }
};

const char* unbuiltTitleKey(const MacTolmDetail& detail) {
    switch (detail.page) {
        case MacTolmPage::terminal:
            return "Terminal";
        case MacTolmPage::officeHub:
            return "Office";
        case MacTolmPage::utilitiesHub:
            return "Utilities";
        case MacTolmPage::tasks:
            return "Tasks";
        case MacTolmPage::account:
            return "Account";
        case MacTolmPage::git:
            return "Git repositories";
        case MacTolmPage::files:
            return "File transfer";
        case MacTolmPage::sharedNote:
            return "Shared Clipboard";
        case MacTolmPage::host:
            return "This computer";
        case MacTolmPage::client:
            return "Remote devices";
        default:
            // Pages without a case above take the title of their tool, or the application's name
            // when the detail carries no tool.
            return detail.tool ? detail.tool->titleKey() : "Brimvale";
    }
}

}  // namespace

MacTolmView::MacTolmView(MacTolmServices services, OpenWindow openWindow, std::optional<QString> computerName,
                         QWidget* parent)
    : QWidget(parent), model_(new MacTolmModel(services, this)), openWindow_(std::move(openWindow)) {
    setObjectName(QStringLiteral("macTolmView"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const auto openFiles = [this] { model_->openFiles(); };
    sidebarModel_ = new MacTolmSidebarModel(model_->selectionState(), openFiles, false, this);
    railModel_ = new MacTolmSidebarModel(model_->selectionState(), openFiles, true, this);

    splitter_ = new QSplitter(Qt::Horizontal, this);
    // Lets the user drag the column down to width zero, which splitterMoved() reads as collapsed.
    // The detail side is exempted below, so the pages cannot be dragged away.
    splitter_->setChildrenCollapsible(true);
    splitter_->setHandleWidth(1);
    column_ = new MacTolmSidebarColumn(sidebarModel_, services.host, std::move(computerName), splitter_);
    splitter_->addWidget(column_);

    detail_ = new QWidget(splitter_);
    auto* detailLayout = new QVBoxLayout(detail_);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    detailLayout->setSpacing(0);
    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    railHolder_ = new RailHolder(detail_);
    railHolder_->setFixedWidth(64);
    auto* railLayout = new QVBoxLayout(railHolder_);
    railLayout->setContentsMargins(0, 8, 0, 8);
    railHolder_->hide();
    auto* railDivider = new QFrame(detail_);
    railDivider->setObjectName(QStringLiteral("railDivider"));
    railDivider->setFrameShape(QFrame::VLine);
    railDivider->setFrameShadow(QFrame::Plain);
    railDivider->hide();
    pages_ = new QStackedWidget(detail_);
    body->addWidget(railHolder_);
    body->addWidget(railDivider);
    body->addWidget(pages_, 1);
    detailLayout->addLayout(body, 1);
    splitter_->addWidget(detail_);
    splitter_->setStretchFactor(0, 0);
    // With 0 for the column and 1 for the detail side, extra width goes to the pages when the
    // window grows.
    splitter_->setStretchFactor(1, 1);
    splitter_->setCollapsible(1, false);
    splitter_->setSizes({230, 650});
    layout->addWidget(splitter_);
    connect(splitter_, &QSplitter::splitterMoved, this, &MacTolmView::splitterMoved);

    const auto refreshAttention = [this] {
        const auto ids = model_->attentionIDs();
        sidebarModel_->setAttentionIDs(ids);
        railModel_->setAttentionIDs(ids);
    };
    connect(model_, &MacTolmModel::attentionChanged, this, refreshAttention);
    // The signal reports later changes only, so the marks that already exist are loaded once by
    // hand.
    refreshAttention();
    connect(model_, &MacTolmModel::selectionChanged, this, [this] {
        showCurrentPage();
        updateWindowTitle();
    });
    connect(model_, &MacTolmModel::sidesChanged, this, [this] {
        // A hidden view builds nothing here; showEvent() calls showCurrentPage() and so catches up
        // with the change.
        if (isVisible()) {
            showCurrentPage();
        }
    });
    connect(model_, &MacTolmModel::windowRequested, this, [this] {
        if (QWidget* top = window()) {
            top->show();
            top->raise();
            top->activateWindow();
        }
    });
    refreshChrome();
}

MacTolmView::~MacTolmView() = default;

bool MacTolmView::select(const QString& identifier) {
    model_->select(identifier);
    showCurrentPage();
    // The client page counts as a success only for "control" itself. Any other identifier that
    // resolves to it gives false, even though the selection was passed on and a page is shown.
    return identifier == QLatin1String("control") || detailFor(identifier).page != MacTolmPage::client;
}

QWidget* MacTolmView::currentPage() {
    // Brings the stack up to date first, so the caller gets the page of the present selection even
    // if the view was never shown.
    showCurrentPage();
    return pages_->currentWidget();
}

void MacTolmView::openExternalFiles() {
    model_->handleExternalFiles();
}

void MacTolmView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The menus' "Files…" opens the file-transfer page of the window in front, and only while
    // its content is shown (a sign-in gate may cover it).
    FocusedActions::shared().publish(this, FocusedActions::kFileTransfer, [this] { model_->openFiles(); });
    // The owned models exist before the first page is shown, whether it is visited or not.
    model_->appear();
    showCurrentPage();
    updateWindowTitle();
}

void MacTolmView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Undoes the publish in showEvent(), so the menu command does not reach content that is
    // hidden.
    FocusedActions::shared().withdraw(this, FocusedActions::kFileTransfer);
}

void MacTolmView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        updateWindowTitle();
    } else if (event->type() == QEvent::PaletteChange) {
        // A switch between light and dark arrives as a palette change; refreshChrome() then adds
        // or removes the strip.
        refreshChrome();
    }
}

void MacTolmView::showCurrentPage() {
    // Must precede pageFor(), which passes the archive and text diff models to the pages it
    // builds. select() and currentPage() can get here before showEvent() has run.
    model_->makeOwnedModels();
    QWidget* page = pageFor(model_->detail());
    if (pages_->indexOf(page) < 0) {
        pages_->addWidget(page);
    }
    pages_->setCurrentWidget(page);
}

// Finds or builds the page for a detail. The key is the page's number, then a colon and the tool's
// raw value if there is one, then the side for pages that have sides: were the files page number
// 5, its host side would be "5:host". Details with equal keys share one widget.
QWidget* MacTolmView::pageFor(const MacTolmDetail& detail) {
    QString key = QString::number(static_cast<int>(detail.page));
    if (detail.tool) {
        key += QLatin1Char(':') + detail.tool->rawValue();
    }
    // These pages start afresh when their side changes.
    if (detail.page == MacTolmPage::files) {
        // Only one side of the file page is kept. Going from client to host drops the entry ending
        // in ":client", so a later return builds a new page instead of finding the old one.
        key += model_->showingHostFiles() ? QStringLiteral(":host") : QStringLiteral(":client");
        for (auto it = builtPages_.begin(); it != builtPages_.end();) {
            if (it->first.startsWith(QString::number(static_cast<int>(MacTolmPage::files))) &&
                it->first != key) {
                if (it->second) {
                    // Deferred, because the old page may still be the one on show until
                    // showCurrentPage() switches the stack.
                    it->second->deleteLater();
                }
                it = builtPages_.erase(it);
            } else {
                ++it;
            }
        }
    } else if (detail.page == MacTolmPage::sharedNote) {
        // Unlike the file page, both sides stay in the map; a change of side only changes which
        // one is found.
        key += model_->showingHostNote() ? QStringLiteral(":host") : QStringLiteral(":client");
    }
    // An entry whose widget is null counts as a miss and is overwritten at the end.
    if (auto found = builtPages_.find(key); found != builtPages_.end() && found->second) {
        return found->second;
    }
    // Each page gets pages_ as its parent, which owns it; the map only finds it again. Adding it
    // to the stack is left to showCurrentPage().
    QWidget* page = nullptr;
    switch (detail.page) {
        case MacTolmPage::client: {
            page = new MacClientView(model_->services().client, openWindow_, pages_);
            break;
        }
        case MacTolmPage::archive:
            page = new ArchiveWorkspaceView(model_->archive(), pages_);
            break;
        case MacTolmPage::textDiff:
            page = new TextDiffWorkspaceView(model_->textDiff(), pages_);
            break;
        case MacTolmPage::account: {
            auto environment = AccountDevicesView::Environment::standard();
            // The tools are captured by reference, so they must outlive the account page.
            environment.pendingTaskChanges = [&tools = model_->services().tools] {
                return tools.pendingTaskChanges();
            };
            auto* account = new AccountDevicesView(model_->services().utilities.account(),
                                                   std::move(environment), pages_);
            // The section names its About and feedback pages in the window's title.
            connect(account, &AccountDevicesView::navigationTitleChanged, this,
                    [this, account](const QString& title) {
                        // The account page lives on after another section is chosen. Without this
                        // test a late title from it would replace the title of the section in
                        // front.
                        if (pages_->currentWidget() == account) {
                            window()->setWindowTitle(title);
                        }
                    });
            page = account;
            break;
        }
        default:
            page = new UnbuiltSectionPage(QString::fromUtf8(unbuiltTitleKey(detail)), pages_);
            break;
    }
    builtPages_[key] = page;
    return page;
}

void MacTolmView::updateWindowTitle() {
    const QLocale locale = AppLanguage::current().locale();
    // A selection without a navigation title falls back to the application's name. The locale is
    // read on each call, so a language change needs only another call.
    const QString title = navigationTitle(model_->selection(), locale)
                              .value_or(localizedStringForLocale(QStringLiteral("Brimvale"), locale));
    window()->setWindowTitle(title);
}

void MacTolmView::setSidebarCollapsed(bool collapsed) {
    if (collapsed == collapsed_) {
        return;
    }
    collapsed_ = collapsed;
    // The splitter may not have its real width yet, so at least 880 is shared out. A width of 1100
    // gives 230 and 870, or 0 and 1100 when collapsed; a width of 100 counts as 880 and gives 230
    // and 650.
    const int total = std::max(splitter_->width(), 880);
    splitter_->setSizes(collapsed ? QList<int>{0, total} : QList<int>{230, total - 230});
    // Sizes set in code do not raise splitterMoved, so the rail has to be updated here.
    updateRail();
}

void MacTolmView::splitterMoved() {
    const bool collapsed = splitter_->sizes().value(0) == 0;
    // The signal comes at each step of a drag; only a step to or from width zero changes the rail.
    if (collapsed != collapsed_) {
        collapsed_ = collapsed;
        updateRail();
    }
}

void MacTolmView::updateRail() {
    auto* divider = detail_->findChild<QFrame*>(QStringLiteral("railDivider"));
    if (collapsed_ && rail_ == nullptr) {
        rail_ = new MacTolmSidebar(railModel_, pages_, railHolder_);
        railHolder_->layout()->addWidget(rail_);
    } else if (!collapsed_ && rail_ != nullptr) {
        // deleteLater() acts only once control is back in the event loop, so the rail is hidden at
        // once to keep it from showing until then.
        rail_->hide();
        rail_->deleteLater();
        rail_ = nullptr;
    }
    railHolder_->setVisible(collapsed_);
    divider->setVisible(collapsed_);
    // The floating labels of the rail stand over the page.
    railHolder_->raise();
}

void MacTolmView::refreshChrome() {
    const bool light = currentAppearance() == Appearance::light;
    // The null tests make repeated calls harmless: a palette change that leaves the appearance as
    // it was neither adds a second strip nor rebuilds the first.
    if (light && toolbar_ == nullptr) {
        toolbar_ = new ToolbarStrip(detail_);
        toolbar_->setObjectName(QStringLiteral("mainToolbar"));
        toolbar_->setFixedHeight(38);
        auto* toolbarLayout = new QHBoxLayout(toolbar_);
        toolbarLayout->setContentsMargins(12, 0, 12, 0);
        // windowTitle_ outlives the strip, so a strip made again starts with the last title
        // recorded.
        toolbarTitle_ = new QLabel(windowTitle_, toolbar_);
        toolbarTitle_->setObjectName(QStringLiteral("toolbarTitle"));
        toolbarTitle_->setTextFormat(Qt::PlainText);
        QFont titleFont = toolbarTitle_->font();
        titleFont.setPixelSize(15);
        titleFont.setWeight(QFont::DemiBold);
        toolbarTitle_->setFont(titleFont);
        QPalette palette = toolbarTitle_->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        toolbarTitle_->setPalette(palette);
        toolbarLayout->addWidget(toolbarTitle_);
        toolbarLayout->addStretch(1);
        auto* observer = new MacTolmWindowTitle(toolbar_);
        observer->setTitleChanged([this](const QString& title) {
            windowTitle_ = title;
            // After a switch to dark the label pointer is null at once, while the strip and this
            // observer live until the deferred delete. A title that arrives in between is recorded
            // but not drawn.
            if (toolbarTitle_ != nullptr) {
                toolbarTitle_->setText(title);
            }
        });
        // The cast relies on the constructor having given detail_ a QVBoxLayout. Index 0 puts the
        // strip above the row with the rail and the pages.
        static_cast<QVBoxLayout*>(detail_->layout())->insertWidget(0, toolbar_);
    } else if (!light && toolbar_ != nullptr) {
        toolbar_->hide();
        toolbar_->deleteLater();
        toolbar_ = nullptr;
        toolbarTitle_ = nullptr;
    }
}

}  // namespace brimvale
