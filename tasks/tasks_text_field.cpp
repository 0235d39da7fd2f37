/*
 * Provides two plain-text editors set on painted rounded fields. In both, the editor child owns
 * the text and is transparent, while the wrapper paints the field behind it and passes text
 * changes on as its own signal. The title field also follows the editor's events through a filter:
 * focus picks the outline and text colours, and Return goes to the dialog. When it is completed
 * and unfocused, the editor's text turns transparent and the wrapper draws the struck-through copy
 * in its place.
 */
#include "tasks/tasks_text_field.h"

#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"
#include "tasks/tasks_palette.h"
#include "tasks/tasks_font.h"

#include <QEvent>
#include <QPainter>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QVBoxLayout>

#include <cmath>

namespace brimvale {
namespace {

// Serves as the layout margin, in the minimum height and as the offset of the struck-through text,
// which would leave the editor's text position if these differed.
constexpr int kInset = 12;
// Limits both the height of the editor and the clip of the struck-through text.
constexpr int kMaximumLines = 4;

// Frame, base colour and viewport fill would each cover what the wrapper paints behind the editor.
void transparentBase(QPlainTextEdit* editor) {
    editor->setFrameShape(QFrame::NoFrame);
    QPalette colors = editor->palette();
    colors.setColor(QPalette::Base, Qt::transparent);
    editor->setPalette(colors);
    editor->viewport()->setAutoFillBackground(false);
}

}  // namespace

TasksTextField::TasksTextField(const QString& placeholder, bool large, QWidget* parent)
    : QWidget(parent), editor_(new QPlainTextEdit(this)), large_(large) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kInset, kInset, kInset, kInset);
    layout->addWidget(editor_);
    editor_->setFont(large ? tasksFont(21, QFont::DemiBold) : tasksFont(14));
    const QString shown = localizedStringForAppLanguage(placeholder);
    editor_->setPlaceholderText(shown);
    editor_->setAccessibleName(shown);
    // Tab moves on to the next stop instead of typing a tab character.
    editor_->setTabChangesFocus(true);
    // With no margin of its own the text starts at the inset, where the struck-through copy is
    // drawn.
    editor_->document()->setDocumentMargin(0);
    transparentBase(editor_);
    editor_->installEventFilter(this);
    connect(editor_, &QPlainTextEdit::textChanged, this, [this] {
        // The height is fitted before the signal goes out, so listeners see the field at its new
        // size.
        fitHeight();
        Q_EMIT textChanged(text());
    });
    fitHeight();
    refreshColors();
}

AdaptiveColor TasksTextField::outlineColor(bool invalid, bool focused) {
    if (invalid) {
        return tasksRed;
    }
    return focused ? tasksAccent : tasksBorder;
}

std::optional<AdaptiveColor> TasksTextField::textColor(bool completed, bool focused) {
    if (!completed) {
        return tasksPrimaryText;
    }
    if (focused) {
        return tasksSecondaryText;
    }
    return std::nullopt;
}

QString TasksTextField::text() const {
    return editor_->toPlainText();
}

void TasksTextField::setText(const QString& text) {
    // Setting equal text again would reset the cursor and the undo history, so an owner can echo
    // each change back while the user types.
    if (text != this->text()) {
        editor_->setPlainText(text);
    }
}

bool TasksTextField::isFocused() const {
    return editor_->hasFocus();
}

void TasksTextField::setInvalid(bool invalid) {
    invalid_ = invalid;
    update();
}

void TasksTextField::setCompleted(bool completed) {
    // Only the step from off to on drops the focus; a repeated call with true leaves a user who
    // has returned to the field alone.
    const bool turnedOn = completed && !completed_;
    // Stored before the focus is cleared, because the focus-out event runs refreshColors() through
    // the filter and that reads it.
    completed_ = completed;
    if (turnedOn && isVisible() && editor_->hasFocus()) {
        editor_->clearFocus();
    }
    refreshColors();
    update();
}

// Sizes the editor by its wrapped lines, not its paragraphs. With a line spacing of 17, six lines
// are held to 4, the editor is 4 * 17 + 4 = 72 high and the field at least 72 + 24 = 96. One line
// gives 21 and 45, which is above the small field's minimum of 38.
void TasksTextField::fitHeight() {
    const QFontMetrics metrics(editor_->font());
    int lines = 0;
    for (QTextBlock block = editor_->document()->begin(); block.isValid(); block = block.next()) {
        // A block that has no lines laid out yet still counts as one.
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    }
    lines = std::clamp(lines, 1, kMaximumLines);
    editor_->setFixedHeight(lines * metrics.lineSpacing() + 4);
    const int minimum = large_ ? 48 : 38;
    setMinimumHeight(std::max(minimum, editor_->height() + 2 * kInset));
}

void TasksTextField::refreshColors() {
    QPalette colors = editor_->palette();
    const auto color = textColor(completed_, editor_->hasFocus());
    colors.setColor(QPalette::Text, color ? color->resolved() : QColor(Qt::transparent));
    editor_->setPalette(colors);
}

void TasksTextField::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The flag is not cleared, so each show event takes the focus again.
    if (autofocus_) {
        editor_->setFocus(Qt::OtherFocusReason);
    }
}

bool TasksTextField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        refreshColors();
        update();
    }
    if (watched == editor_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad's Enter carries the keypad modifier, which must not count as a held key. With
        // Shift or another modifier the key goes on to the editor.
        const Qt::KeyboardModifiers others = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && others == Qt::NoModifier) {
            // A title is one paragraph: Return goes to the sheet, whose main button it triggers
            // (the editor would otherwise swallow it as a line break).
            if (auto* dialog = qobject_cast<QDialog*>(window())) {
                QKeyEvent forwarded(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
                QCoreApplication::sendEvent(dialog, &forwarded);
            }
            // Swallowed even when the window is no dialog, so a plain Return never breaks the
            // line.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TasksTextField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(outlineColor(invalid_, isFocused()).resolved(), 1));
    painter.setBrush(tasksControlBackground.resolved());
    painter.drawRoundedRect(shape, 6, 6);
    if (showsStruckThrough(completed_, isFocused())) {
        QFont font = editor_->font();
        font.setStrikeOut(true);
        painter.setFont(font);
        painter.setPen(tasksSecondaryText.resolved());
        const QFontMetrics metrics(font);
        const QRect area = rect().adjusted(kInset, kInset, -kInset, -kInset);
        // Longer text would run on below the editor, so the copy is cut after the most lines the
        // field can show.
        const QRect clip(area.left(), area.top(), area.width(), metrics.lineSpacing() * kMaximumLines);
        painter.setClipRect(clip);
        painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text());
    }
}

TasksNotesField::TasksNotesField(int height, QWidget* parent)
    : QWidget(parent), editor_(new QPlainTextEdit(this)) {
    setMinimumHeight(height);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(7, 7, 7, 7);
    layout->addWidget(editor_);
    editor_->setFont(tasksFont(14));
    editor_->setAccessibleName(Localizer::tr("Notes"));
    editor_->setPlaceholderText(Localizer::tr("Add notes…"));
    transparentBase(editor_);
    // Unlike the title field, this one neither grows with its text nor filters keys, so Return
    // breaks the line.
    connect(editor_, &QPlainTextEdit::textChanged, this, [this] { Q_EMIT textChanged(text()); });
}

QString TasksNotesField::text() const {
    return editor_->toPlainText();
}

void TasksNotesField::setText(const QString& text) {
    if (text != this->text()) {
        editor_->setPlainText(text);
    }
}

bool TasksNotesField::placeholderShown() const {
    // Spaces or a line break already count as text here.
    return editor_->document()->isEmpty();
}

void TasksNotesField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(tasksBorder.resolved(), 1));
    painter.setBrush(tasksControlBackground.resolved());
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

}  // namespace brimvale
