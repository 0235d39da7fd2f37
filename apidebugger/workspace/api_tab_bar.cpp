#include "apidebugger/workspace/api_tab_bar.h"

#include "apidebugger/controls/api_request_tag.h"
#include "apidebugger/workspace/api_debugger_model.h"
#include "apidebugger/workspace/api_new_request_menu.h"
#include "apidebugger/workspace/api_request_title.h"
#include "foundation/controls/accessible_role.h"
#include "foundation/controls/tab_order_in_place.h"
#include "foundation/controls/workspace_icon.h"
#include "foundation/localization/localizer.h"
#include "tasks/tasks_button_style.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_icon_button.h"
#include "tasks/tasks_palette.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brimvale {

namespace {

constexpr int kTabTitleWidth = 150;
// A title is not cut shorter than this; the strip scrolls instead.
constexpr int kTabTitleShortest = 40;

// Which request a tab and its Close Tab button stand for, across rebuilds.
constexpr const char* kTabSessionProperty = "apiTabSession";

// One tab: selected tabs sit on the surface colour with an accent line below. A stop of the
// keyboard, read as a page tab: Return, Enter and Space open it.
class RequestTab : public QWidget {
public:
    RequestTab(bool selected, QWidget* parent) : QWidget(parent), selected_(selected) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        readInRole(this, QAccessible::PageTab);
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
    void keyPressEvent(QKeyEvent* event) override {
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        const int key = event->key();
        if (modifiers == Qt::NoModifier && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
            if (onSelect && !event->isAutoRepeat()) {
                onSelect();
            }
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    bool selected_;
};

// The environment chooser, as wide as its widest environment: the "Manage Environments…" command
// at the end of its list shows in the open list, which may be wider, and does not widen the bar.
class EnvironmentPicker : public QComboBox {
public:
    using QComboBox::QComboBox;

    QSize sizeHint() const override { return withoutCommand(QComboBox::sizeHint()); }
    QSize minimumSizeHint() const override { return withoutCommand(QComboBox::minimumSizeHint()); }

private:
    QSize withoutCommand(QSize size) const {
        int widest = 0;
        int widestChoice = 0;
        for (int index = 0; index < count(); ++index) {
            const int advance = fontMetrics().horizontalAdvance(itemText(index));
            widest = std::max(widest, advance);
            if (itemData(index).toString() != QLatin1String("manage")) {
                widestChoice = std::max(widestChoice, advance);
            }
        }
        size.setWidth(size.width() - (widest - widestChoice));
        return size;
    }
};

// The switches' symbols and titles say what a press does, so they change with the state.
void showSidebarSwitch(TasksIconButton* button, bool shows) {
    button->setSymbol(QStringLiteral("sidebar.left"));
    button->setTitle(shows ? QStringLiteral("Hide Sidebar") : QStringLiteral("Show Sidebar"));
}

void showLayoutSwitch(TasksIconButton* button, bool sideBySide) {
    button->setSymbol(sideBySide ? QStringLiteral("rectangle.split.1x2")
                                 : QStringLiteral("rectangle.split.2x1"));
    button->setTitle(sideBySide ? QStringLiteral("Show Response Below")
                                : QStringLiteral("Show Response Beside"));
}

// The titles of the switches, marked for the tables (TasksIconButton looks them up).
[[maybe_unused]] constexpr const char* kSwitchTitles[] = {
    QT_TRANSLATE_NOOP("Localizable", "Hide Sidebar"), QT_TRANSLATE_NOOP("Localizable", "Show Sidebar"),
    QT_TRANSLATE_NOOP("Localizable", "Show Response Below"),
    QT_TRANSLATE_NOOP("Localizable", "Show Response Beside")};

}  // namespace

ApiTabBar::ApiTabBar(ApiDebuggerModel& model, bool showsSidebar, bool sideBySide, Actions actions,
                     QWidget* parent)
    : QWidget(parent), model_(model), actions_(std::move(actions)) {
    setObjectName(QStringLiteral("apiTabBar"));
    setFixedHeight(46);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 10, 0);
    row->setSpacing(6);

    sidebarToggle_ = new TasksIconButton(QStringLiteral("sidebar.left"), QString(), this);
    sidebarToggle_->setObjectName(QStringLiteral("apiToggleSidebar"));
    showsSidebar_ = showsSidebar;
    showSidebarSwitch(sidebarToggle_, showsSidebar_);
    connect(sidebarToggle_, &QAbstractButton::clicked, this, [this] {
        if (actions_.setShowsSidebar) {
            actions_.setShowsSidebar(!showsSidebar_);
        }
    });
    row->addWidget(sidebarToggle_);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("apiTabs"));
    // The tabs are the keyboard's stops; the strip holding them is none (it was one without a name).
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No scroll bar inside the bar: it took the tabs' room and cut them. The strip scrolls to the
    // selected tab instead.
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    // The strip scrolls, so in a narrow window it gives its room to the controls beside it.
    scroll_->setMinimumWidth(24);
    strip_ = new QWidget(scroll_);
    tabs_ = new QHBoxLayout(strip_);
    tabs_->setContentsMargins(0, 0, 0, 0);
    tabs_->setSpacing(2);
    scroll_->setWidget(strip_);
    scroll_->viewport()->installEventFilter(this);
    row->addWidget(scroll_, 1);

    newTab_ = new ApiNewRequestMenu(model, actions_.importCurl, QT_TRANSLATE_NOOP("Localizable", "New Tab"), this);
    row->addWidget(newTab_);

    environments_ = new EnvironmentPicker(this);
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

    layoutToggle_ = new TasksIconButton(QStringLiteral("rectangle.split.2x1"), QString(), this);
    layoutToggle_->setObjectName(QStringLiteral("apiToggleLayout"));
    sideBySide_ = sideBySide;
    showLayoutSwitch(layoutToggle_, sideBySide_);
    connect(layoutToggle_, &QAbstractButton::clicked, this, [this] {
        if (actions_.setSideBySide) {
            actions_.setSideBySide(!sideBySide_);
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
    showsSidebar_ = shows;
    showSidebarSwitch(sidebarToggle_, shows);
}

void ApiTabBar::setSideBySide(bool sideBySide) {
    sideBySide_ = sideBySide;
    showLayoutSwitch(layoutToggle_, sideBySide);
}

void ApiTabBar::scheduleRebuild() {
    // Typing in a tab's name or address changes its title with every key: one rebuild per turn
    // of the event loop is enough.
    if (rebuildPending_) {
        return;
    }
    rebuildPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            rebuildPending_ = false;
            rebuildTabs();
        },
        Qt::QueuedConnection);
}

void ApiTabBar::rebuildTabs() {
    // The tabs are made anew: the keyboard stays on the same tab, or its Close Tab button, or goes
    // to the selected tab when the one it was on closed.
    QString keyboardOn;
    bool onClose = false;
    if (QWidget* focused = QApplication::focusWidget(); focused != nullptr && strip_->isAncestorOf(focused)) {
        keyboardOn = focused->property(kTabSessionProperty).toString();
        onClose = focused->objectName() == QLatin1String("apiTabClose");
    }
    // The old tabs go once the keyboard is on a new one, so it passes through no other control.
    std::vector<QWidget*> going;
    while (QLayoutItem* item = tabs_->takeAt(0)) {
        if (item->widget() != nullptr) {
            going.push_back(item->widget());
            item->widget()->setFocusPolicy(Qt::NoFocus);
            for (QWidget* inside : item->widget()->findChildren<QWidget*>()) {
                inside->setFocusPolicy(Qt::NoFocus);
            }
        }
        delete item;
    }
    QWidget* selectedWidget = nullptr;
    for (ApiRequestSession* session : model_.sessions()) {
        // The title, the tag and the spinner follow the tab's request and sending state.
        connect(session, &ApiRequestSession::requestChanged, this, &ApiTabBar::scheduleRebuild,
                Qt::UniqueConnection);
        connect(session, &ApiRequestSession::sendingChanged, this, &ApiTabBar::scheduleRebuild,
                Qt::UniqueConnection);
        const bool selected = model_.selectedSessionID() == session->id();
        auto* tab = new RequestTab(selected, strip_);
        tab->setObjectName(QStringLiteral("apiTab"));
        auto* layout = new QHBoxLayout(tab);
        layout->setContentsMargins(10, 4, 4, 2);
        layout->setSpacing(6);
        layout->addWidget(new ApiRequestTag(session->request(), std::nullopt, tab));
        const QString title = apiRequestTitle(session->request());
        const bool saved = model_.isSaved(session->request().id);
        auto* label = new QLabel(title, tab);
        label->setObjectName(QStringLiteral("apiTabTitle"));
        label->setTextFormat(Qt::PlainText);
        QFont font = tasksFont(12.5, selected ? QFont::DemiBold : QFont::Normal);
        font.setItalic(!saved);  // a request not in the library yet
        label->setFont(font);
        label->setMaximumWidth(kTabTitleWidth);
        label->setText(label->fontMetrics().elidedText(title, Qt::ElideRight, kTabTitleWidth));
        layout->addWidget(label);
        auto* close = new TasksIconButton(QStringLiteral("xmark"), QStringLiteral("Close Tab"), tab);
        close->setObjectName(QStringLiteral("apiTabClose"));
        close->setFixedSize(22, 22);
        // Every tab has one: a reader hears which tab it closes.
        close->setAccessibleName(Localizer::tr("Close tab %@", title));
        close->setProperty(kTabSessionProperty, session->id().toString());
        tab->setProperty(kTabSessionProperty, session->id().toString());
        QPointer<ApiRequestSession> guarded(session);
        connect(close, &QAbstractButton::clicked, this, [this, guarded] {
            if (guarded) {
                model_.closeTab(guarded);
            }
        });
        layout->addWidget(close);
        const QUuid id = session->id();
        tab->onSelect = [this, id] { model_.selectTab(id); };
        tab->setToolTip(saved ? title : Localizer::tr("Unsaved request"));
        tab->setAccessibleName(title);
        tabs_->addWidget(tab);
        if (selected) {
            selectedWidget = tab;
        }
    }
    tabs_->addStretch(1);
    // Made anew, the tabs and their Close Tab buttons would come last in the window's Tab order,
    // and the strip holding them stands wherever the scroll area's reparenting put it: the bar's
    // order is set whole, left to right.
    QWidget* previous = keepTabOrderAfter(sidebarToggle_, strip_);
    for (QWidget* stop : {static_cast<QWidget*>(newTab_), static_cast<QWidget*>(environments_),
                          static_cast<QWidget*>(layoutToggle_)}) {
        QWidget::setTabOrder(previous, stop);
        previous = stop;
    }
    if (!keyboardOn.isEmpty()) {
        QWidget* again = selectedWidget;
        for (QWidget* part : strip_->findChildren<QWidget*>()) {
            if (part->focusPolicy() != Qt::NoFocus && part->property(kTabSessionProperty).toString() == keyboardOn &&
                (part->objectName() == QLatin1String("apiTabClose")) == onClose) {
                again = part;
            }
        }
        if (again != nullptr) {
            again->show();
            again->setFocus(Qt::OtherFocusReason);
        }
    }
    for (QWidget* widget : going) {
        widget->hide();
        widget->deleteLater();
    }
    const QUuid selection = model_.selectedSessionID().value_or(QUuid());
    selectedTab_ = selectedWidget;
    // A rebuild replaces every tab, and the strip's offset does not survive that: after each one
    // the selected tab is brought back into view. Done once the strip has laid out its tabs; the
    // tab of a rebuild that comes meanwhile is the one to show.
    shownSelection_ = selectedWidget != nullptr ? selection : QUuid();
    if (selectedWidget != nullptr) {
        QMetaObject::invokeMethod(this, &ApiTabBar::revealSelected, Qt::QueuedConnection);
    }
}

void ApiTabBar::fitSelectedTitle() {
    auto* title = selectedTab_->findChild<QLabel*>(QStringLiteral("apiTabTitle"));
    if (title == nullptr) {
        return;
    }
    // A tab wider than the strip shows its title cut with "…" rather than cut off by the
    // controls beside the strip.
    const QString full = selectedTab_->accessibleName();
    const int chrome = selectedTab_->sizeHint().width() - title->sizeHint().width();
    const int room = std::clamp(scroll_->viewport()->width() - chrome, kTabTitleShortest, kTabTitleWidth);
    const QString shown = title->fontMetrics().elidedText(full, Qt::ElideRight, room);
    if (shown != title->text()) {
        title->setText(shown);
        title->setMaximumWidth(room);
    }
}

void ApiTabBar::revealSelected() {
    if (!selectedTab_) {
        return;
    }
    fitSelectedTitle();
    strip_->setMinimumWidth(0);
    tabs_->activate();
    strip_->resize(std::max(scroll_->viewport()->width(), strip_->sizeHint().width()), strip_->height());
    QScrollBar* bar = scroll_->horizontalScrollBar();
    const int room = scroll_->viewport()->width();
    const int left = selectedTab_->x();
    const int right = left + selectedTab_->width();
    int offset = bar->value();
    if (left < offset || right - left > room) {
        offset = left;
    } else if (right > offset + room) {
        // Far enough for the whole selected tab, and on a tab's first pixel, so the strip never
        // starts with the end of a tab cut off against the switch beside it.
        offset = left;
        for (int index = 0; index < tabs_->count(); ++index) {
            QWidget* tab = tabs_->itemAt(index)->widget();
            if (tab != nullptr && tab->isVisibleTo(strip_) && tab->x() >= right - room) {
                offset = std::min(tab->x(), left);
                break;
            }
        }
    } else {
        // Already in view: a tab cut at the left edge is shown whole when the selected one stays.
        for (int index = 0; index < tabs_->count(); ++index) {
            QWidget* tab = tabs_->itemAt(index)->widget();
            if (tab != nullptr && tab->x() < offset && tab->x() + tab->width() > offset) {
                offset = right <= tab->x() + room ? tab->x() : std::min(tab->x() + tab->width(), left);
                break;
            }
        }
    }
    // The last tabs may need room after them to start the strip on a tab's edge: the scroll area
    // sizes the strip by its minimum.
    strip_->setMinimumWidth(offset + room > strip_->width() ? offset + room : 0);
    bar->setValue(offset);
}

void ApiTabBar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // After the buttons have said their own titles again: the Close Tab buttons' names are ours.
    if (event->type() == QEvent::LanguageChange) {
        scheduleRebuild();
    }
}

bool ApiTabBar::eventFilter(QObject* watched, QEvent* event) {
    // A narrower or wider strip keeps the selected tab in view.
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize) {
        QMetaObject::invokeMethod(this, &ApiTabBar::revealSelected, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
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
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto* page = new QWidget(scroll);
    page->setAutoFillBackground(false);
    scroll->setWidget(page);
    outer->addWidget(scroll);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(40, 40, 40, 40);
    column->setSpacing(18);
    column->addStretch(1);
    auto* icon = new WorkspaceIcon(WorkspaceGlyph::apiDebugger, 40, page);
    icon->setObjectName(QStringLiteral("apiEmptyIcon"));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* words = new QVBoxLayout;
    words->setSpacing(6);
    auto* title = new QLabel(Localizer::tr("API Debugger"), page);
    title->setObjectName(QStringLiteral("apiEmptyTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setFont(tasksFont(26, QFont::Bold));
    title->setAlignment(Qt::AlignCenter);
    auto* text =
        new QLabel(Localizer::tr("Send and inspect HTTP, GraphQL, gRPC and WebSocket requests."), page);
    text->setTextFormat(Qt::PlainText);
    text->setFont(tasksFont(15));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    QPalette muted = text->palette();
    muted.setColor(QPalette::WindowText, tasksSecondaryText.resolved());
    text->setPalette(muted);
    words->addWidget(title);
    words->addWidget(text);
    column->addLayout(words);

    // Two columns of cards, at most 560 wide together; one column in a narrow page.
    auto* grid = new QGridLayout;
    grid_ = grid;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    QPointer<ApiDebuggerModel> guarded(&model);
    const struct {
        ApiProtocolKind kind;
        const char* title;
        const char* subtitle;
    } cards[] = {
        {ApiProtocolKind::http, QT_TRANSLATE_NOOP("Localizable", "HTTP Request"),
         QT_TRANSLATE_NOOP("Localizable", "REST and other HTTP APIs")},
        {ApiProtocolKind::graphQL, QT_TRANSLATE_NOOP("Localizable", "GraphQL Request"),
         QT_TRANSLATE_NOOP("Localizable", "Queries, mutations and schema")},
        {ApiProtocolKind::grpc, QT_TRANSLATE_NOOP("Localizable", "gRPC Request"),
         QT_TRANSLATE_NOOP("Localizable", "Unary and streaming calls")},
        {ApiProtocolKind::webSocket, QT_TRANSLATE_NOOP("Localizable", "WebSocket Request"),
         QT_TRANSLATE_NOOP("Localizable", "Live messages over ws and wss")},
    };
    for (const auto& card : cards) {
        auto* button = new ApiProtocolCard(ApiRequest::make(card.kind), Localizer::tr(card.title),
                                           Localizer::tr(card.subtitle), page);
        button->setObjectName(QStringLiteral("apiEmptyNew_") + apiRawValue(card.kind));
        connect(button, &QAbstractButton::clicked, this, [guarded, kind = card.kind] {
            if (guarded) {
                guarded->openTab(ApiRequest::make(kind));
            }
        });
        cards_.push_back(button);
    }
    auto* gridHost = new QWidget(page);
    gridHost_ = gridHost;
    gridHost->setLayout(grid);
    gridHost->setMaximumWidth(560);
    arrangeCards();
    column->addWidget(gridHost, 0, Qt::AlignHCenter);
    auto* import = new TasksButton(Localizer::tr("Import cURL…"), {}, page);
    import->setObjectName(QStringLiteral("apiEmptyImport"));
    connect(import, &QPushButton::clicked, this, [importCurl = std::move(importCurl)] {
        if (importCurl) {
            importCurl();
        }
    });
    column->addWidget(import, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

void ApiEmptyState::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrangeCards();
}

void ApiEmptyState::arrangeCards() {
    int widest = 0;
    for (QWidget* card : cards_) {
        widest = std::max(widest, card->minimumSizeHint().width());
    }
    const int margins = 2 * 40 + 2;  // the page's margins and the scroll area's frame
    const int columns = width() >= 2 * widest + grid_->horizontalSpacing() + margins ? 2 : 1;
    if (columns == columns_) {
        return;
    }
    columns_ = columns;
    for (QWidget* card : cards_) {
        grid_->removeWidget(card);
    }
    for (std::size_t index = 0; index < cards_.size(); ++index) {
        const int at = static_cast<int>(index);
        grid_->addWidget(cards_[index], at / columns, at % columns);
    }
}

ApiProtocolCard::ApiProtocolCard(const ApiRequest& request, const QString& title, const QString& subtitle,
                                 QWidget* parent)
    : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    // As narrow as its name allows.
    setMaximumWidth(260);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    setAccessibleName(title);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(12);
    auto* tag = new ApiRequestTag(request, 44, this);
    tag->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(tag, 0, Qt::AlignVCenter);
    auto* words = new QVBoxLayout;
    words->setSpacing(2);
    auto* name = new QLabel(title, this);
    name->setTextFormat(Qt::PlainText);
    name->setFont(tasksFont(14, QFont::DemiBold));
    auto* line = new QLabel(subtitle, this);
    line->setTextFormat(Qt::PlainText);
    line->setFont(tasksFont(12));
    line->setWordWrap(true);
    QPalette muted = line->palette();
    muted.setColor(QPalette::WindowText, tasksSecondaryText.resolved());
    line->setPalette(muted);
    for (QLabel* label : {name, line}) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        words->addWidget(label);
    }
    row->addLayout(words, 1);
    // Room for the name and two lines of the wrapped description, in the language's own fonts.
    setMinimumHeight(std::max(72, 2 * 14 + name->sizeHint().height() + words->spacing() +
                                      2 * line->fontMetrics().lineSpacing() + 2));
}

void ApiProtocolCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(tasksBorder.resolved(), 1));
    painter.setBrush(tasksCardBackground.resolved());
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
}

}  // namespace brimvale
