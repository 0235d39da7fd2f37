#include "apidebugger/workspace/api_sidebar.h"

#include "apidebugger/controls/api_request_tag.h"
#include "apidebugger/engine/http/response_presentation.h"
#include "apidebugger/workspace/api_debugger_model.h"
#include "apidebugger/workspace/api_history_date.h"
#include "apidebugger/workspace/api_history_detail_line.h"
#include "apidebugger/workspace/api_new_request_menu.h"
#include "apidebugger/workspace/api_request_title.h"
#include "apidebugger/workspace/api_status_line.h"
#include "foundation/controls/accessible_role.h"
#include "foundation/controls/safe_answer.h"
#include "foundation/controls/tab_order_in_place.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"
#include "tasks/tasks_elided_label.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_palette.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace brimvale {

namespace {

// When a history row's entry was sent, kept on its date label so the clock can say it again.
constexpr const char* kHistorySentAtProperty = "historySentAt";

bool containsFilter(const QString& text, const QString& filter) {
    return text.contains(filter, Qt::CaseInsensitive);
}

QLabel* sidebarText(const QString& text, qreal size, QFont::Weight weight, AdaptiveColor color,
                    QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(tasksFont(size, weight));
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, color.resolved());
    label->setPalette(colors);
    return label;
}

// Which row a sidebar row is across rebuilds: its list and its request's or entry's id.
constexpr const char* kRowKeyProperty = "apiSidebarRowKey";

// Which of the two lists (saved, history) a row's key names.
QString listOfKey(const QString& key) {
    return key.section(u' ', 0, 0);
}

// A row that opens on a click and offers its menu on a right click. Each list is one stop of the
// keyboard, on the row it was last on (else the selected one, else the first): Return, Enter and
// Space open the row, the Menu key and Shift+F10 offer its menu beside it, Delete does what its
// menu's delete does, and Up and Down go to the rows above and below in the same list.
class SidebarRow : public QWidget {
public:
    SidebarRow(bool selected, QWidget* parent) : QWidget(parent), selected_(selected) {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::StrongFocus);
        readInRole(this, QAccessible::ListItem);
    }
    std::function<void()> onOpen;
    std::function<void()> onDelete;
    std::function<void(QMenu&)> fillMenu;

    // The rows of `list` that take the keyboard, top to bottom (the order they were made in);
    // of one of its lists alone when `which` is given.
    static std::vector<SidebarRow*> rowsOf(const QWidget* list, const QString& which = {}) {
        std::vector<SidebarRow*> rows;
        for (QObject* child : list->children()) {
            auto* row = dynamic_cast<SidebarRow*>(child);
            if (row != nullptr && row->focusPolicy() != Qt::NoFocus &&
                (which.isEmpty() || listOfKey(row->rowKey()) == which)) {
                rows.push_back(row);
            }
        }
        return rows;
    }

    QString rowKey() const { return property(kRowKeyProperty).toString(); }
    bool isSelected() const { return selected_; }

    // Makes `stop` the one row of its list that Tab reaches; the others take the keyboard from a
    // click or an arrow. The list remembers it for its next rebuild.
    static void makeStop(SidebarRow* stop) {
        QWidget* list = stop->parentWidget();
        const QString which = listOfKey(stop->rowKey());
        // In the place of the list's stop until now, in the window's Tab order.
        for (SidebarRow* row : rowsOf(list, which)) {
            if (row != stop && row->focusPolicy() == Qt::StrongFocus) {
                QWidget::setTabOrder(row, stop);
            }
        }
        for (SidebarRow* row : rowsOf(list, which)) {
            row->setFocusPolicy(row == stop ? Qt::StrongFocus : Qt::ClickFocus);
        }
        list->setProperty(("apiSidebarStop." + which).toUtf8().constData(), stop->rowKey());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!selected_ && !underMouse()) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = paletteColor(u"blue").resolved();
        fill.setAlphaF(selected_ ? 0.13F : 0.06F);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onOpen) {
            onOpen();
        }
    }
    void keyPressEvent(QKeyEvent* event) override {
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        const int key = event->key();
        if (modifiers == Qt::NoModifier && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
            if (onOpen && !event->isAutoRepeat()) {
                onOpen();
            }
            return;
        }
        if (modifiers == Qt::ShiftModifier && key == Qt::Key_F10) {
            showMenu(menuPlace());
            return;
        }
        if (modifiers == Qt::NoModifier && key == Qt::Key_Delete) {
            if (onDelete) {
                onDelete();
            }
            return;
        }
        if (modifiers == Qt::NoModifier && (key == Qt::Key_Up || key == Qt::Key_Down)) {
            const std::vector<SidebarRow*> rows = rowsOf(parentWidget(), listOfKey(rowKey()));
            const auto at = std::find(rows.begin(), rows.end(), this);
            if (at != rows.end()) {
                if (key == Qt::Key_Down && at + 1 != rows.end()) {
                    (*(at + 1))->setFocus(Qt::TabFocusReason);
                } else if (key == Qt::Key_Up && at != rows.begin()) {
                    (*(at - 1))->setFocus(Qt::BacktabFocusReason);
                }
            }
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override {
        makeStop(this);
        QWidget::focusInEvent(event);
    }
    void contextMenuEvent(QContextMenuEvent* event) override {
        showMenu(event->reason() == QContextMenuEvent::Keyboard ? menuPlace() : event->globalPos());
    }

private:
    QPoint menuPlace() const { return mapToGlobal(QPoint(12, height() / 2)); }
    void showMenu(const QPoint& at) {
        if (!fillMenu) {
            return;
        }
        QMenu menu(this);
        fillMenu(menu);
        menu.exec(at);
    }

    bool selected_;
};

}  // namespace

ApiSidebar::ApiSidebar(ApiDebuggerModel& model, std::function<void()> importCurl, QWidget* parent)
    : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("apiSidebar"));
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, tasksCardBackground.resolved());
    setPalette(colors);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(14, 14, 14, 10);
    header->addWidget(sidebarText(Localizer::tr("API Debugger"), 17, QFont::Bold, tasksPrimaryText, this));
    header->addStretch(1);
    header->addWidget(new ApiNewRequestMenu(model, std::move(importCurl),
                                            QT_TRANSLATE_NOOP("Localizable", "New Request"), this));
    column->addLayout(header);

    filter_ = new QLineEdit(this);
    filter_->setObjectName(QStringLiteral("apiSidebarFilter"));
    filter_->setPlaceholderText(Localizer::tr("Filter"));
    filter_->setAccessibleName(Localizer::tr("Filter"));
    filter_->setClearButtonEnabled(true);
    filter_->setFont(tasksFont(12.5));
    connect(filter_, &QLineEdit::textChanged, this, &ApiSidebar::rebuild);
    filter_->installEventFilter(this);
    auto* filterRow = new QHBoxLayout;
    filterRow->setContentsMargins(12, 0, 12, 8);
    filterRow->addWidget(filter_);
    column->addLayout(filterRow);

    auto* scroll = new QScrollArea(this);
    // The saved requests are the keyboard's stops; the list holding them is none.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_ = new QWidget(scroll);
    list_->setAutoFillBackground(false);
    // As wide as the column, never wider: with no sideways scrolling, a wider list would have its
    // right edge (dates, "Clear") cut off. Rows shorten their texts to fit instead.
    list_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    rows_ = new QVBoxLayout(list_);
    rows_->setContentsMargins(8, 0, 8, 14);
    rows_->setSpacing(2);
    scroll->setWidget(list_);
    scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    // The finest date a row says is in minutes; a quarter of one keeps each within its minute.
    dateClock_ = new QTimer(this);
    dateClock_->setInterval(std::chrono::seconds(15));
    connect(dateClock_, &QTimer::timeout, this, [this] {
        if (isVisible()) {
            refreshDates(QDateTime::currentDateTimeUtc());
        }
    });
    dateClock_->start();

    connect(&model, &ApiDebuggerModel::libraryChanged, this, &ApiSidebar::rebuild);
    connect(&model, &ApiDebuggerModel::selectionChanged, this, &ApiSidebar::rebuild);
    rebuild();
}

void ApiSidebar::refreshDates(const QDateTime& now) {
    for (QLabel* date : list_->findChildren<QLabel*>(QStringLiteral("apiHistoryDate"))) {
        const QDateTime sent = date->property(kHistorySentAtProperty).toDateTime();
        const QString text = apiHistoryDate(sent, now);
        if (sent.isValid() && date->text() != text) {
            date->setText(text);
            if (auto* line = dynamic_cast<ApiHistoryDetailLine*>(date->parentWidget())) {
                line->textsChanged();
            }
        }
    }
}

void ApiSidebar::setFilter(const QString& filter) {
    filter_->setText(filter);
}

bool ApiSidebar::eventFilter(QObject* watched, QEvent* event) {
    // Down from the filter goes into the lists, on their first row.
    if (watched == filter_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Down && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            const std::vector<SidebarRow*> rows = SidebarRow::rowsOf(list_);
            if (!rows.empty()) {
                rows.front()->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ApiSidebar::rebuild() {
    // The rows are made anew: the keyboard stays on the row it was on (the one it opened), or on
    // the row that took the place of one that went.
    QString keyboardOn;
    int keyboardAt = -1;
    if (QWidget* focused = QApplication::focusWidget(); focused != nullptr && list_->isAncestorOf(focused)) {
        int at = 0;
        for (QObject* child : list_->children()) {
            auto* row = dynamic_cast<SidebarRow*>(child);
            if (row == nullptr) {
                continue;
            }
            // A row, or the rename field in one.
            if (row == focused || row->isAncestorOf(focused)) {
                keyboardOn = row->property(kRowKeyProperty).toString();
                keyboardAt = at;
            }
            at += row->focusPolicy() != Qt::NoFocus || row->isAncestorOf(focused) ? 1 : 0;
        }
    }
    // The old rows go once the keyboard is on a new one, so it never passes through another
    // control on the way as the one it was on hides.
    std::vector<QWidget*> going;
    while (QLayoutItem* item = rows_->takeAt(0)) {
        if (item->widget() != nullptr) {
            going.push_back(item->widget());
            item->widget()->setFocusPolicy(Qt::NoFocus);
        }
        delete item;
    }
    const QString filter = filter_->text();
    const ApiDebuggerLibrary& library = model_.library();

    auto section = [this](const QString& title, QWidget* trailing) {
        auto* row = new QWidget(list_);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(6, 4, 6, 4);
        layout->addWidget(sidebarText(title.toUpper(), 11.5, QFont::DemiBold, tasksSecondaryText, row));
        layout->addStretch(1);
        if (trailing != nullptr) {
            trailing->setParent(row);
            layout->addWidget(trailing);
        }
        rows_->addWidget(row);
    };
    auto hint = [this](const QString& text) {
        auto* label = sidebarText(text, 12, QFont::Normal, tasksSecondaryText, list_);
        label->setObjectName(QStringLiteral("apiSidebarHint"));
        label->setContentsMargins(6, 4, 6, 4);
        rows_->addWidget(label);
    };

    section(Localizer::tr("Saved"), nullptr);
    int saved = 0;
    for (const ApiRequest& request : library.requests) {
        if (!filter.isEmpty() && !containsFilter(apiRequestTitle(request), filter) &&
            !containsFilter(request.url, filter)) {
            continue;
        }
        rows_->addWidget(savedRow(request));
        ++saved;
    }
    if (saved == 0) {
        hint(filter.isEmpty() ? Localizer::tr("Saved requests appear here.") : Localizer::tr("No matches"));
    }

    rows_->addSpacing(10);
    QPushButton* clear = nullptr;
    if (!library.history.empty()) {
        clear = new QPushButton(Localizer::tr("Clear"));
        clear->setObjectName(QStringLiteral("apiClearHistory"));
        clear->setFlat(true);
        clear->setFont(tasksFont(11.5));
        clear->setCursor(Qt::PointingHandCursor);
        QPalette colors = clear->palette();
        colors.setColor(QPalette::ButtonText, paletteColor(u"blue").resolved());
        clear->setPalette(colors);
        connect(clear, &QPushButton::clicked, this, &ApiSidebar::askClearHistory);
    }
    section(Localizer::tr("History"), clear);
    int shown = 0;
    for (const ApiHistoryEntry& entry : library.history) {
        if (!filter.isEmpty() && !containsFilter(entry.request.url, filter) &&
            !containsFilter(apiRequestTitle(entry.request), filter)) {
            continue;
        }
        rows_->addWidget(historyRow(entry));
        ++shown;
    }
    if (shown == 0) {
        hint(filter.isEmpty() ? Localizer::tr("Requests you send appear here.")
                              : Localizer::tr("No matches"));
    }
    rows_->addStretch(1);
    // One stop per list: the row the keyboard is on or was last on, else the selected one, else
    // the first.
    for (const QString& which : {QStringLiteral("saved"), QStringLiteral("history")}) {
        const std::vector<SidebarRow*> rows = SidebarRow::rowsOf(list_, which);
        if (rows.empty()) {
            continue;
        }
        const QString last = list_->property(("apiSidebarStop." + which).toUtf8().constData()).toString();
        SidebarRow* stop = nullptr;
        for (SidebarRow* row : rows) {
            if (row->rowKey() == keyboardOn || (stop == nullptr && row->rowKey() == last)) {
                stop = row;
            }
        }
        for (SidebarRow* row : rows) {
            if (stop == nullptr && row->isSelected()) {
                stop = row;
            }
        }
        SidebarRow::makeStop(stop != nullptr ? stop : rows.front());
    }
    // The list is a scroll area's content, which stands at the end of the window's order: its
    // stops follow the filter above it.
    keepTabOrderAfter(filter_, list_);
    if (keyboardAt >= 0) {
        const std::vector<SidebarRow*> rows = SidebarRow::rowsOf(list_);
        SidebarRow* again = nullptr;
        for (SidebarRow* row : rows) {
            if (row->property(kRowKeyProperty).toString() == keyboardOn) {
                again = row;
            }
        }
        if (again == nullptr && !rows.empty()) {
            again = rows[std::min<std::size_t>(static_cast<std::size_t>(keyboardAt), rows.size() - 1)];
        }
        if (again != nullptr) {
            again->show();
            again->setFocus(Qt::OtherFocusReason);
        } else {
            filter_->setFocus(Qt::OtherFocusReason);
        }
    }
    for (QWidget* widget : going) {
        widget->hide();
        widget->deleteLater();
    }
}

QWidget* ApiSidebar::savedRow(const ApiRequest& request) {
    const ApiRequestSession* selected = model_.selectedTab();
    auto* row = new SidebarRow(selected != nullptr && selected->request().id == request.id, list_);
    row->setObjectName(QStringLiteral("apiSavedRequest"));
    row->setProperty(kRowKeyProperty, QStringLiteral("saved ") + request.id.toString());
    row->setFixedHeight(28);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(6, 0, 6, 0);
    layout->setSpacing(6);
    layout->addWidget(new ApiRequestTag(request, 38, row));
    const QUuid id = request.id;
    if (renaming_ == id) {
        auto* field = new QLineEdit(request.name, row);
        field->setObjectName(QStringLiteral("apiRenameField"));
        field->setPlaceholderText(Localizer::tr("Name"));
        field->setFont(tasksFont(13));
        connect(field, &QLineEdit::returnPressed, this, [this, field, id] {
            const QString name = field->text();
            renaming_.reset();
            model_.renameRequest(id, name);
            rebuild();
        });
        // Escape closes the field without renaming; the text is dropped with it.
        auto* cancel = new QAction(field);
        cancel->setShortcut(Qt::Key_Escape);
        cancel->setShortcutContext(Qt::WidgetShortcut);
        field->addAction(cancel);
        connect(
            cancel, &QAction::triggered, this,
            [this] {
                renaming_.reset();
                rebuild();
            },
            Qt::QueuedConnection);
        layout->addWidget(field, 1);
        // The field takes the keyboard; the row around it is no stop meanwhile.
        row->setFocusPolicy(Qt::NoFocus);
        field->setFocus();
    } else {
        auto* title = sidebarText(apiRequestTitle(request), 13, QFont::Normal, tasksPrimaryText, row);
        title->setMinimumWidth(0);
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        title->setToolTip(apiRequestTitle(request));
        layout->addWidget(title, 1);
        if (!model_.isWritten(id)) {
            // Listed, yet a failed write keeps it in memory only: a quit now would lose it.
            auto* mark =
                sidebarText(Localizer::tr("Unsaved"), 11.5, QFont::DemiBold, tasksSecondaryText, row);
            mark->setObjectName(QStringLiteral("apiSavedRequestUnsaved"));
            layout->addWidget(mark);
        }
        row->onOpen = [this, id] { model_.openSavedRequest(id); };
        row->onDelete = [this, id] { askDelete(id); };
    }
    row->setAccessibleName(apiRequestTitle(request));
    row->fillMenu = [this, id](QMenu& menu) {
        QObject::connect(menu.addAction(Localizer::tr("Open")), &QAction::triggered, this,
                         [this, id] { model_.openSavedRequest(id); });
        QObject::connect(menu.addAction(Localizer::tr("Rename…")), &QAction::triggered, this,
                         [this, id] { beginRename(id); });
        QObject::connect(menu.addAction(Localizer::tr("Duplicate Request")), &QAction::triggered, this,
                         [this, id] { model_.duplicateRequest(id); });
        menu.addSeparator();
        QObject::connect(menu.addAction(Localizer::tr("Delete…")), &QAction::triggered, this,
                         [this, id] { askDelete(id); });
    };
    return row;
}

QWidget* ApiSidebar::historyRow(const ApiHistoryEntry& entry) {
    auto* row = new SidebarRow(false, list_);
    row->setObjectName(QStringLiteral("apiHistoryEntry"));
    row->setProperty(kRowKeyProperty, QStringLiteral("history ") + entry.id.toString());
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(6, 5, 6, 5);
    column->setSpacing(2);
    auto* first = new QHBoxLayout;
    first->setSpacing(6);
    first->addWidget(new ApiRequestTag(entry.request, 38, row));
    const QString address = entry.request.url.isEmpty() ? apiRequestTitle(entry.request) : entry.request.url;
    // Shortened in the middle: the host and the end of the path both say which request it was.
    auto* addressLabel = new TasksElidedLabel(address, row);
    addressLabel->setObjectName(QStringLiteral("apiHistoryAddress"));
    addressLabel->setFont(tasksFont(12));
    QPalette addressColors = addressLabel->palette();
    addressColors.setColor(QPalette::WindowText, tasksPrimaryText.resolved());
    addressLabel->setPalette(addressColors);
    addressLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    first->addWidget(addressLabel, 1);
    column->addLayout(first);
    // Under the address, from its start: the status (never the one cut), the duration and the
    // date, which moves to a line of its own when the column has no room for all three.
    auto* summary = new TasksElidedLabel(shownStatusLine(entry.summary), row);
    summary->setFont(tasksFont(11));
    QPalette summaryColors = summary->palette();
    summaryColors.setColor(QPalette::WindowText,
                           (entry.succeeded ? paletteColor(u"green") : paletteColor(u"red")).resolved());
    summary->setPalette(summaryColors);
    summary->setObjectName(QStringLiteral("apiHistorySummary"));
    QLabel* duration = nullptr;
    if (entry.duration) {
        duration =
            sidebarText(formatApiDuration(*entry.duration), 11, QFont::Normal, tasksSecondaryText, row);
        duration->setObjectName(QStringLiteral("apiHistoryDuration"));
    }
    QLabel* date = nullptr;
    if (entry.date.isValid()) {
        date = sidebarText(apiHistoryDate(entry.date, QDateTime::currentDateTimeUtc()), 11, QFont::Normal,
                           tasksSecondaryText, row);
        date->setObjectName(QStringLiteral("apiHistoryDate"));
        date->setProperty(kHistorySentAtProperty, entry.date);
        date->setToolTip(QLocale().toString(entry.date.toLocalTime(), QLocale::ShortFormat));
    }
    auto* second = new QHBoxLayout;
    second->setContentsMargins(44, 0, 0, 0);
    second->addWidget(new ApiHistoryDetailLine(summary, duration, date, row), 1);
    column->addLayout(second);
    row->setToolTip(entry.request.url);
    row->setAccessibleName(address);
    const QUuid id = entry.id;
    row->onOpen = [this, id] { model_.openHistoryEntry(id); };
    row->onDelete = [this, id] { model_.deleteHistoryEntry(id); };
    row->fillMenu = [this, id](QMenu& menu) {
        QObject::connect(menu.addAction(Localizer::tr("Open in New Tab")), &QAction::triggered, this,
                         [this, id] { model_.openHistoryEntry(id); });
        QObject::connect(menu.addAction(Localizer::tr("Delete from History")), &QAction::triggered, this,
                         [this, id] { model_.deleteHistoryEntry(id); });
    };
    return row;
}

void ApiSidebar::beginRename(const QUuid& requestID) {
    renaming_ = requestID;
    rebuild();
}

void ApiSidebar::askDelete(const QUuid& requestID) {
    QString title;
    for (const ApiRequest& request : model_.library().requests) {
        if (request.id == requestID) {
            title = apiRequestTitle(request);
        }
    }
    auto* box = new QMessageBox(QMessageBox::Warning, QString(), title,
                                QMessageBox::Cancel, this);
    box->setObjectName(QStringLiteral("apiDeleteRequestConfirmation"));
    box->setTextFormat(Qt::PlainText);
    box->setText(Localizer::tr("Delete this saved request?"));
    box->setInformativeText(title);
    QPushButton* remove = box->addButton(Localizer::tr("Delete"), QMessageBox::DestructiveRole);
    makeSafeAnswerTheDefault(*box, box->button(QMessageBox::Cancel), QT_TRANSLATE_NOOP("Localizable", "Delete Request"));
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(remove, &QPushButton::clicked, this, [this, requestID] { model_.deleteRequest(requestID); });
    box->open();
}

void ApiSidebar::askClearHistory() {
    auto* box = new QMessageBox(QMessageBox::Warning, QString(),
                                Localizer::tr("Clear the request history?"), QMessageBox::Cancel, this);
    box->setObjectName(QStringLiteral("apiClearHistoryConfirmation"));
    box->setTextFormat(Qt::PlainText);
    QPushButton* clear = box->addButton(Localizer::tr("Clear History"), QMessageBox::DestructiveRole);
    makeSafeAnswerTheDefault(*box, box->button(QMessageBox::Cancel), QT_TRANSLATE_NOOP("Localizable", "Clear History"));
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(clear, &QPushButton::clicked, this, [this] { model_.clearHistory(); });
    box->open();
}

}  // namespace brimvale
