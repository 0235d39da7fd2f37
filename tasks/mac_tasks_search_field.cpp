/*
 * Builds a search box from a symbol, a frameless line edit and a clear button, and paints the
 * rounded frame around them itself. The text lives only in the line edit, whose textChanged drives
 * both the clear button's visibility and the field's own signal, whether the change came from
 * typing, setText() or the button. Focus also belongs to the line edit, so an event filter on it
 * repaints the frame.
 */
#include "tasks/mac_tasks_search_field.h"

#include "foundation/localization/localized_string.h"
#include "tasks/mac_tasks_icon_button.h"
#include "tasks/mac_tasks_palette.h"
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

MacTasksSearchField::MacTasksSearchField(const QString& placeholder, QWidget* parent) : QWidget(parent) {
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
    // The outline in paintEvent() already shows the focus; the macOS ring would be a second one
    // inside it.
    edit_->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette colors = edit_->palette();
    // Lets the rounded fill painted by the field show through the line edit.
    colors.setColor(QPalette::Base, Qt::transparent);
    edit_->setPalette(colors);
    // A focus change repaints the line edit but not its parent, so the field has to watch for it.
    edit_->installEventFilter(this);
    row->addWidget(edit_, 1);
    clear_ = new MacTasksIconButton(QStringLiteral("xmark"),
                                    QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Clear search")), this);
    // The edit starts empty and sends no textChanged for that, so the first state is set by hand.
    clear_->hide();
    row->addWidget(clear_);
    connect(clear_, &QAbstractButton::clicked, this, [this] { edit_->clear(); });
    connect(edit_, &QLineEdit::textChanged, this, [this](const QString& text) {
        clear_->setVisible(!text.isEmpty());
        Q_EMIT textChanged(text);
    });
}

QString MacTasksSearchField::text() const {
    return edit_->text();
}

// Setting the text already shown emits no signal, as QLineEdit reports only real changes.
void MacTasksSearchField::setText(const QString& text) {
    edit_->setText(text);
}

bool MacTasksSearchField::isFocused() const {
    return edit_->hasFocus();
}

bool MacTasksSearchField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        update();
    }
    // The event is observed, not consumed: the line edit still has to handle its own focus.
    return QWidget::eventFilter(watched, event);
}

void MacTasksSearchField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen((isFocused() ? tasksAccent : tasksBorder).resolved(), 1));
    painter.setBrush(tasksControlBackground.resolved());
    // A pen one unit wide is centred on its path, so the path is moved in by half: at height 38 it
    // runs from 0.5 to 37.5 and the stroke fills 0 to 1 and 37 to 38 without being cut off.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

}  // namespace brimvale
