#include "apidebugger/workspace/api_tab_bar.h"

#include "apidebugger/controls/api_request_tag.h"
#include "apidebugger/workspace/api_debugger_model.h"
#include "apidebugger/workspace/api_new_request_menu.h"
#include "apidebugger/workspace/api_request_title.h"
#include "foundation/controls/workspace_icon.h"
#include "foundation/localization/localizer.h"
#include "tasks/tasks_button_style.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_icon_button.h"
#include "tasks/tasks_palette.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace brimvale {

namespace {

// One tab: selected tabs sit on the surface colour with an accent line below.
class RequestTab : public QWidget {
public:
    RequestTab(bool selected, QWidget* parent) : QWidget(parent), selected_(selected) {
        setCursor(Qt::PointingHandCursor);
    }
    std::function<void()> onSelect;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (selected_) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(tasksCardBackground.resolved());
            painter.drawRoundedRect(QRectF(rect()).adjusted(0, 4, 0, 4), 6, 6);
            painter.setBrush(tasksAccent.resolved());
            painter.drawRect(QRectF(8, height() - 2, width() - 16, 2));
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && onSelect) {
            onSelect();
        }
    }

private:
    bool selected_;
};

QToolButton* switchButton(const QString& name, const QString& text, bool checked, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(text);
    button->setAccessibleName(text);
    button->setCheckable(true);
    button->setChecked(checked);
    button->setAutoRaise(true);
    button->setFont(tasksFont(12));
    return button;
}

}  // namespace

ApiTabBar::ApiTabBar(ApiDebuggerModel& model, bool showsSidebar, bool sideBySide, Actions actions, QWidget* parent)
    : QWidget(parent), model_(model), actions_(std::move(actions)) {
    setObjectName(QStringLiteral("apiTabBar"));
    setFixedHeight(46);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 10, 0);
    row->setSpacing(6);

    sidebarToggle_ = switchButton(QStringLiteral("apiToggleSidebar"), Localizer::tr("Sidebar"), showsSidebar, this);
    connect(sidebarToggle_, &QToolButton::toggled, this, [this](bool on) {
        if (actions_.setShowsSidebar) {
            actions_.setShowsSidebar(on);
        }
    });
    row->addWidget(sidebarToggle_);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("apiTabs"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->viewport()->setAutoFillBackground(false);
    strip_ = new QWidget(scroll_);
    tabs_ = new QHBoxLayout(strip_);
    tabs_->setContentsMargins(0, 0, 0, 0);
    tabs_->setSpacing(2);
    scroll_->setWidget(strip_);
    row->addWidget(scroll_, 1);

    row->addWidget(new ApiNewRequestMenu(model, actions_.importCurl, this));

    environments_ = new QComboBox(this);
    environments_->setObjectName(QStringLiteral("apiEnvironmentPicker"));
    environments_->setAccessibleName(Localizer::tr("Environment"));
    environments_->setToolTip(Localizer::tr("Environment"));
    environments_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(environments_, &QComboBox::activated, this, [this](int index) {
        const QVariant data = environments_->itemData(index);
        if (data.toString() == QStringLiteral("manage")) {
            rebuildEnvironments();
            if (actions_.manageEnvironments) {
                actions_.manageEnvironments();
            }
            return;
        }
        model_.selectEnvironment(data.isNull() ? std::nullopt : std::optional<QUuid>(QUuid(data.toString())));
    });
    row->addWidget(environments_);

    layoutToggle_ = switchButton(QStringLiteral("apiToggleLayout"), Localizer::tr("Side by Side"), sideBySide, this);
    connect(layoutToggle_, &QToolButton::toggled, this, [this](bool on) {
        if (actions_.setSideBySide) {
            actions_.setSideBySide(on);
        }
    });
    row->addWidget(layoutToggle_);

    connect(&model, &ApiDebuggerModel::sessionsChanged, this, &ApiTabBar::rebuildTabs);
    connect(&model, &ApiDebuggerModel::selectionChanged, this, &ApiTabBar::rebuildTabs);
    connect(&model, &ApiDebuggerModel::libraryChanged, this, &ApiTabBar::rebuildTabs);
    connect(&model, &ApiDebuggerModel::libraryChanged, this, &ApiTabBar::rebuildEnvironments);
    rebuildTabs();
    rebuildEnvironments();
}

void ApiTabBar::setShowsSidebar(bool shows) {
    sidebarToggle_->setChecked(shows);
}

void ApiTabBar::setSideBySide(bool sideBySide) {
    layoutToggle_->setChecked(sideBySide);
}

void ApiTabBar::rebuildTabs() {
    while (QLayoutItem* item = tabs_->takeAt(0)) {
        if (item->widget() != nullptr) {
            item->widget()->hide();
            item->widget()->deleteLater();
        }
        delete item;
    }
    QWidget* selectedWidget = nullptr;
    for (ApiRequestSession* session : model_.sessions()) {
        const bool selected = model_.selectedSessionID() == session->id();
        auto* tab = new RequestTab(selected, strip_);
        tab->setObjectName(QStringLiteral("apiTab"));
        auto* layout = new QHBoxLayout(tab);
        layout->setContentsMargins(10, 4, 4, 2);
        layout->setSpacing(6);
        layout->addWidget(new ApiRequestTag(session->request(), std::nullopt, tab));
        const QString title = apiRequestTitle(session->request());
        auto* label = new QLabel(title, tab);
        label->setTextFormat(Qt::PlainText);
        label->setFont(tasksFont(12.5, selected ? QFont::DemiBold : QFont::Normal));
        label->setMaximumWidth(180);
        label->setText(label->fontMetrics().elidedText(title, Qt::ElideRight, 180));
        layout->addWidget(label);
        if (!model_.isSaved(session->request().id)) {
            auto* dot = new QLabel(QStringLiteral("•"), tab);
            dot->setObjectName(QStringLiteral("apiTabUnsaved"));
            dot->setToolTip(Localizer::tr("Unsaved"));
            layout->addWidget(dot);
        }
        auto* close = new TasksIconButton(QStringLiteral("xmark"), QStringLiteral("Close Tab"), tab);
        close->setObjectName(QStringLiteral("apiTabClose"));
        close->setFixedSize(22, 22);
        QPointer<ApiRequestSession> guarded(session);
        connect(close, &QAbstractButton::clicked, this, [this, guarded] {
            if (guarded) {
                model_.closeTab(guarded);
            }
        });
        layout->addWidget(close);
        const QUuid id = session->id();
        tab->onSelect = [this, id] { model_.selectTab(id); };
        tab->setToolTip(title);
        tab->setAccessibleName(title);
        tabs_->addWidget(tab);
        if (selected) {
            selectedWidget = tab;
        }
    }
    tabs_->addStretch(1);
    if (selectedWidget != nullptr) {
        QPointer<QWidget> shown(selectedWidget);
        QMetaObject::invokeMethod(this, [this, shown] {
            if (shown) {
                scroll_->ensureWidgetVisible(shown, 8, 0);
            }
        }, Qt::QueuedConnection);
    }
}

void ApiTabBar::rebuildEnvironments() {
    environments_->clear();
    environments_->addItem(Localizer::tr("No Environment"));
    int current = 0;
    for (const ApiEnvironment& environment : model_.library().environments) {
        environments_->addItem(environment.name, environment.id.toString());
        if (model_.library().activeEnvironmentID == environment.id) {
            current = environments_->count() - 1;
        }
    }
    environments_->insertSeparator(environments_->count());
    environments_->addItem(Localizer::tr("Manage Environments…"), QStringLiteral("manage"));
    environments_->setCurrentIndex(current);
}

ApiEmptyState::ApiEmptyState(ApiDebuggerModel& model, std::function<void()> importCurl, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("apiEmptyState"));
    auto* column = new QVBoxLayout(this);
    column->addStretch(1);
    auto* icon = new WorkspaceIcon(WorkspaceGlyph::apiDebugger, 40, this);
    icon->setObjectName(QStringLiteral("apiEmptyIcon"));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addSpacing(6);
    auto* title = new QLabel(Localizer::tr("No Request Open"), this);
    title->setTextFormat(Qt::PlainText);
    title->setFont(tasksFont(20, QFont::Bold));
    title->setAlignment(Qt::AlignCenter);
    auto* text = new QLabel(Localizer::tr("Open a saved request from the sidebar or start a new one."), this);
    text->setTextFormat(Qt::PlainText);
    text->setFont(tasksFont(13));
    text->setAlignment(Qt::AlignCenter);
    QPalette muted = text->palette();
    muted.setColor(QPalette::WindowText, tasksSecondaryText.resolved());
    text->setPalette(muted);
    column->addWidget(title);
    column->addWidget(text);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPointer<ApiDebuggerModel> guarded(&model);
    const std::pair<const char*, ApiProtocolKind> kinds[] = {
        {"HTTP", ApiProtocolKind::http},
        {"GraphQL", ApiProtocolKind::graphQL},
        {"gRPC", ApiProtocolKind::grpc},
        {"WebSocket", ApiProtocolKind::webSocket},
    };
    for (const auto& [name, kind] : kinds) {
        auto* button = new TasksButton(QString::fromLatin1(name), {.prominent = kind == ApiProtocolKind::http}, this);
        button->setObjectName(QStringLiteral("apiEmptyNew_") + apiRawValue(kind));
        connect(button, &QPushButton::clicked, this, [guarded, kind = kind] {
            if (guarded) {
                guarded->openTab(ApiRequest::make(kind));
            }
        });
        buttons->addWidget(button);
    }
    auto* import = new TasksButton(Localizer::tr("Import cURL…"), {}, this);
    import->setObjectName(QStringLiteral("apiEmptyImport"));
    connect(import, &QPushButton::clicked, this, [importCurl = std::move(importCurl)] {
        if (importCurl) {
            importCurl();
        }
    });
    buttons->addWidget(import);
    buttons->addStretch(1);
    column->addSpacing(12);
    column->addLayout(buttons);
    column->addStretch(1);
}

}  // namespace brimvale
