/*
 * Wraps a line edit in a painted search row. The line edit holds the text; its change signal
 * drives both the clear button's visibility and this widget's own signal, so typing, setting and
 * clearing the text all take one path. The rounded field behind it is drawn by the wrapper, which
 * watches the line edit's focus events to know when to redraw the outline.
 */
#include "tasks/tasks_search_field.h"

#include "foundation/localization/localized_string.h"
#include "tasks/tasks_icon_button.h"
#include "tasks/tasks_palette.h"
#include "tasks/symbol_painter.h"
#include "tasks/tasks_font.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

namespace brimvale {
namespace {

class SearchSymbol : public QWidget {
public:
    explicit SearchSymbol(QWidget* parent) : QWidget(parent) { setFixedSize(16, 16); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintSymbol(painter, u"search", QRectF(rect()), tasksSecondaryText.resolved(), 14);
    }
};

}  // namespace

TasksSearchField::TasksSearchField(const QString& placeholder, QWidget* parent) : QWidget(parent) {
    setFixedHeight(38);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(9);
    row->addWidget(new SearchSymbol(this));
    edit_ = new QLineEdit(this);
    edit_->setFrame(false);
    edit_->setFont(tasksFont(14));
    const QString shown = localizedStringForAppLanguage(placeholder);
    edit_->setPlaceholderText(shown);
    edit_->setAccessibleName(shown);
    edit_->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette colors = edit_->palette();
    // A transparent base lets the rounded field painted by the parent show through the line edit.
    colors.setColor(QPalette::Base, Qt::transparent);
    edit_->setPalette(colors);
    edit_->installEventFilter(this);
    row->addWidget(edit_, 1);
    clear_ = new TasksIconButton(QStringLiteral("xmark"),
                                    QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Clear search")), this);
    // No change signal comes for the initial empty text, so the button is hidden by hand here.
    clear_->hide();
    row->addWidget(clear_);
    connect(clear_, &QAbstractButton::clicked, this, [this] { edit_->clear(); });
    connect(edit_, &QLineEdit::textChanged, this, [this](const QString& text) {
        clear_->setVisible(!text.isEmpty());
        Q_EMIT textChanged(text);
    });
}

QString TasksSearchField::text() const {
    return edit_->text();
}

void TasksSearchField::setText(const QString& text) {
    edit_->setText(text);
}

// Adds up the row as laid out without the clear button. A placeholder 100 pixels wide needs 100 +
// 5 = 105 for the line edit, so the result is 12 + 16 + 9 + 105 + 12 = 154. The 16 must match the
// size of SearchSymbol.
int TasksSearchField::placeholderWidth() const {
    const QMargins margins = layout()->contentsMargins();
    // The line edit keeps 2 pixels each side of its text and 1 for the cursor.
    const int text = edit_->fontMetrics().horizontalAdvance(edit_->placeholderText()) + 2 * 2 + 1;
    return margins.left() + 16 + layout()->spacing() + text + margins.right();
}

bool TasksSearchField::isFocused() const {
    return edit_->hasFocus();
}

bool TasksSearchField::eventFilter(QObject* watched, QEvent* event) {
    // Focus changes on the child do not repaint this widget, which draws the outline. The event is
    // passed on, so the line edit still handles it.
    if (watched == edit_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        update();
    }
    return QWidget::eventFilter(watched, event);
}

void TasksSearchField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen((isFocused() ? tasksAccent : tasksBorder).resolved(), 1));
    painter.setBrush(tasksControlBackground.resolved());
    // Half a pixel in on each side, the 1-pixel outline falls on whole pixels and stays inside the
    // widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

}  // namespace brimvale
