#include "apidebugger/workspace/api_debugger_view.h"

#include "apidebugger/controls/api_notice.h"
#include "apidebugger/workspace/api_curl_import_sheet.h"
#include "apidebugger/workspace/api_debugger_model.h"
#include "apidebugger/workspace/api_environment_sheet.h"
#include "apidebugger/workspace/api_session_view.h"
#include "apidebugger/workspace/api_sidebar.h"
#include "apidebugger/workspace/api_tab_bar.h"
#include "core/user_defaults.h"
#include "foundation/controls/reveal_in_file_manager.h"
#include "foundation/keyboard/focus_hand_back.h"
#include "foundation/localization/localizer.h"
#include "platform/files/file_manager_revealer.h"
#include "tasks/tasks_button_style.h"
#include "tasks/tasks_icon_button.h"
#include "tasks/tasks_palette.h"
#include "tasks/tasks_separator.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace brimvale {

namespace {

const QString kShowsSidebarKey = QStringLiteral("apiDebugger.showsSidebar");
const QString kSideBySideKey = QStringLiteral("apiDebugger.sideBySide");

// The 1-point rule right of the sidebar.
class VerticalRule : public QWidget {
public:
    explicit VerticalRule(QWidget* parent) : QWidget(parent) { setFixedWidth(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), tasksBorder.resolved());
    }
};

}  // namespace

ApiDebuggerView::ApiDebuggerView(ApiDebuggerModel& model, UserDefaults& defaults, QWidget* parent,
                                 std::shared_ptr<ItemRevealer> revealer)
    : QWidget(parent),
      model_(model),
      defaults_(defaults),
      revealer_(revealer ? std::move(revealer) : std::make_shared<FileManagerRevealer>()) {
    setObjectName(QStringLiteral("apiDebuggerWorkspace"));
    setWindowTitle(Localizer::tr("API Debugger"));
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, tasksPageBackground.resolved());
    setPalette(colors);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    sidebar_ = new ApiSidebar(model, [this] { openCurlImport(); }, this);
    sidebar_->setFixedWidth(236);
    sidebarLine_ = new VerticalRule(this);
    row->addWidget(sidebar_);
    row->addWidget(sidebarLine_);

    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    ApiTabBar::Actions actions;
    actions.importCurl = [this] { openCurlImport(); };
    actions.manageEnvironments = [this] { openEnvironments(); };
    actions.setShowsSidebar = [this](bool shows) { setShowsSidebar(shows); };
    actions.setSideBySide = [this](bool sideBySide) { setSideBySide(sideBySide); };
    tabBar_ = new ApiTabBar(model, showsSidebar(), sideBySide(), std::move(actions), this);
    column->addWidget(tabBar_);
    column->addWidget(new TasksSeparator(this));

    noticeRow_ = new QWidget(this);
    auto* noticeLayout = new QHBoxLayout(noticeRow_);
    noticeLayout->setContentsMargins(16, 8, 16, 8);
    notice_ = new ApiNotice(ApiNotice::Tone::warning, noticeRow_);
    notice_->setObjectName(QStringLiteral("apiStorageNotice"));
    // The damaged library is the only place of what it held: the notice offers to show it.
    showCopy_ = new TasksButton(Localizer::tr("Show in Finder"), {}, noticeRow_);
    showCopy_->setObjectName(QStringLiteral("apiShowDamagedCopy"));
    connect(showCopy_, &QAbstractButton::clicked, this, [this] {
        if (const std::optional<QString>& copy = model_.storageCopy()) {
            revealShowingFailure(*revealer_, {*copy}, this);
        }
    });
    auto* dismiss = new TasksIconButton(QStringLiteral("xmark"), QStringLiteral("Dismiss"), noticeRow_);
    dismiss->setObjectName(QStringLiteral("apiDismissNotice"));
    connect(dismiss, &QAbstractButton::clicked, this, [this] { model_.dismissStorageNotice(); });
    noticeLayout->addWidget(notice_, 1);
    noticeLayout->addWidget(showCopy_, 0, Qt::AlignVCenter);
    noticeLayout->addWidget(dismiss);
    column->addWidget(noticeRow_);

    contentHolder_ = new QHBoxLayout;
    contentHolder_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(contentHolder_, 1);
    content_ = nullptr;
    row->addLayout(column, 1);

    sidebar_->setVisible(showsSidebar());
    sidebarLine_->setVisible(showsSidebar());

    connect(&model, &ApiDebuggerModel::selectionChanged, this, &ApiDebuggerView::showSelected);
    connect(&model, &ApiDebuggerModel::storageNoticeChanged, this, &ApiDebuggerView::showNotice);
    showSelected();
    showNotice();
}

bool ApiDebuggerView::showsSidebar() const {
    return defaults_.boolValue(kShowsSidebarKey, true);
}

bool ApiDebuggerView::sideBySide() const {
    return defaults_.boolValue(kSideBySideKey, false);
}

void ApiDebuggerView::setShowsSidebar(bool shows) {
    defaults_.setBool(kShowsSidebarKey, shows);
    sidebar_->setVisible(shows);
    sidebarLine_->setVisible(shows);
    tabBar_->setShowsSidebar(shows);
}

void ApiDebuggerView::setSideBySide(bool sideBySide) {
    defaults_.setBool(kSideBySideKey, sideBySide);
    tabBar_->setSideBySide(sideBySide);
    if (auto* session = qobject_cast<ApiSessionView*>(content_)) {
        session->setSideBySide(sideBySide);
    }
}

void ApiDebuggerView::showSelected() {
    ApiRequestSession* selected = model_.selectedTab();
    if (content_ != nullptr && content_->property("sessionID").toUuid() == (selected ? selected->id() : QUuid())) {
        return;
    }
    // The keyboard in the editor (on a start card, say) goes on to the new one, to its address
    // field; the old editor goes only after that, so Qt does not pass it on to the sidebar.
    QWidget* focused = QApplication::focusWidget();
    const bool hadKeyboard = content_ != nullptr && focused != nullptr && content_->isAncestorOf(focused);
    QWidget* old = content_;
    // The old editor leaves the layout before the new one shows: showing a widget lays its window
    // out at once, and with both in the row the window's least width was the two editors' together
    // (924 at 880 wide), so the window grew at a tab switch and a resize just after it fell short.
    // It stays visible, unmanaged, until the keyboard has moved on.
    if (old != nullptr) {
        contentHolder_->removeWidget(old);
    }
    // A new editor for every selected tab, so no view state carries over between tabs.
    if (selected != nullptr) {
        auto* session = new ApiSessionView(model_, *selected, sideBySide(), this);
        session->importCurl = [this] { openCurlImport(); };
        content_ = session;
        content_->setProperty("sessionID", selected->id());
    } else {
        content_ = new ApiEmptyState(model_, [this] { openCurlImport(); }, this);
        content_->setProperty("sessionID", QUuid());
    }
    contentHolder_->addWidget(content_);
    content_->show();
    if (hadKeyboard) {
        if (auto* session = qobject_cast<ApiSessionView*>(content_)) {
            session->focusAddress();
        } else if (QWidget* first = firstControlIn(content_)) {
            first->setFocus(Qt::OtherFocusReason);
        }
    }
    if (old != nullptr) {
        old->hide();
        old->deleteLater();
    }
}

void ApiDebuggerView::showNotice() {
    const std::optional<QString>& notice = model_.storageNotice();
    noticeRow_->setVisible(notice.has_value());
    if (notice) {
        notice_->setMessage(*notice);
    }
    showCopy_->setVisible(notice.has_value() && model_.storageCopy().has_value());
}

void ApiDebuggerView::openCurlImport() {
    auto* sheet = new ApiCurlImportSheet(model_, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // The imported tab replaced the editor that had the keyboard: without this the keyboard was
    // left nowhere once the sheet closed, and Ctrl+Enter did nothing.
    connect(sheet, &QDialog::finished, this, [this](int result) {
        if (result != QDialog::Accepted) {
            return;
        }
        if (auto* session = qobject_cast<ApiSessionView*>(content_)) {
            session->focusAddress();
        }
    });
    sheet->open();
}

void ApiDebuggerView::openEnvironments() {
    auto* sheet = new ApiEnvironmentSheet(model_, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

}  // namespace brimvale
