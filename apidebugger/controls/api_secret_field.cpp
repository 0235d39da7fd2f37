/*
 * A frame paints the border and background around a frameless line edit and a button that switches
 * between masked and plain text. The button and callers both go through setRevealed, which keeps
 * the flag, the echo mode and the button's title in step.
 */
#include "apidebugger/controls/api_secret_field.h"

#include "foundation/localization/localizer.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_palette.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

namespace brimvale {

ApiSecretField::ApiSecretField(const QString& placeholder, const QString& identifier, QWidget* parent)
    : QFrame(parent) {
    setMinimumHeight(30);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(9, 0, 9, 0);
    row->setSpacing(6);
    field_ = new QLineEdit(this);
    field_->setObjectName(identifier);
    field_->setPlaceholderText(placeholder);
    field_->setAccessibleName(placeholder);
    field_->setFrame(false);
    field_->setFont(tasksFont(13));
    field_->setEchoMode(QLineEdit::Password);
    // QLineEdit sends textEdited only for the user's typing, so filling the field through setText
    // does not come back as an edit.
    connect(field_, &QLineEdit::textEdited, this, &ApiSecretField::textEdited);
    eye_ = new QToolButton(this);
    eye_->setObjectName(identifier + QStringLiteral("Eye"));
    eye_->setAutoRaise(true);
    connect(eye_, &QToolButton::clicked, this, [this] { setRevealed(!revealed_); });
    row->addWidget(field_, 1);
    row->addWidget(eye_);
    // Gives the button its first title; it needs both field_ and eye_ to exist.
    setRevealed(false);
}

void ApiSecretField::setText(const QString& text) {
    // Setting an equal text again would still move the cursor to the end, so it is skipped.
    if (field_->text() != text) {
        field_->setText(text);
    }
}

QString ApiSecretField::text() const {
    return field_->text();
}

void ApiSecretField::setRevealed(bool revealed) {
    revealed_ = revealed;
    field_->setEchoMode(revealed ? QLineEdit::Normal : QLineEdit::Password);
    const QString title = revealed ? Localizer::tr("Hide") : Localizer::tr("Show");
    eye_->setText(title);
    eye_->setToolTip(title);
    eye_->setAccessibleName(title);
}

void ApiSecretField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(tasksBorder.resolved(), 1));
    painter.setBrush(tasksControlBackground.resolved());
    // The half-pixel inset centres the 1-pixel pen inside the widget, so the border is not
    // clipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

}  // namespace brimvale
