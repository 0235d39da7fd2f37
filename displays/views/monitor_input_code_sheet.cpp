/*
 * Lets the user type an input code and passes it to a callback when confirmed. Each text change
 * and each setAvailable() call runs refreshEnabled(), which decides whether the switch button
 * works; submit() then parses the text again and closes the sheet.
 */
#include "displays/views/monitor_input_code_sheet.h"

#include "displays/monitor_input.h"
#include "foundation/localization/localizer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brimvale {

MonitorInputCodeSheet::MonitorInputCodeSheet(const QString& name, const QString& text,
                                             std::function<void(std::uint16_t)> apply, QWidget* parent)
    : QDialog(parent), apply_(std::move(apply)) {
    setObjectName(QStringLiteral("displayRelayCodeSheet"));
    setWindowTitle(name);
    setModal(true);
    setFixedWidth(380);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(24, 24, 24, 24);
    stack->setSpacing(14);
    auto* title = new QLabel(name, this);
    QFont font = title->font();
    font.setWeight(QFont::DemiBold);
    font.setPointSizeF(font.pointSizeF() + 2);
    title->setFont(font);
    stack->addWidget(title);
    auto* instruction = new QLabel(
        Localizer::tr("Enter the monitor’s input code in decimal or hexadecimal, for example 27 or 0x1B."), this);
    instruction->setWordWrap(true);
    stack->addWidget(instruction);
    field_ = new QLineEdit(text, this);
    field_->setPlaceholderText(Localizer::tr("Input code"));
    field_->setAccessibleName(Localizer::tr("Input code"));
    stack->addWidget(field_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancel_ = new QPushButton(Localizer::tr("Cancel"), this);
    // Without this, Cancel would become the default button when focused and Enter would trigger
    // it.
    cancel_->setAutoDefault(false);
    buttons->addWidget(cancel_);
    switch_ = new QPushButton(Localizer::tr("Switch input"), this);
    switch_->setDefault(true);
    buttons->addWidget(switch_);
    stack->addLayout(buttons);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(switch_, &QPushButton::clicked, this, &MonitorInputCodeSheet::submit);
    connect(field_, &QLineEdit::textChanged, this, &MonitorInputCodeSheet::refreshEnabled);
    // The initial text was set before textChanged was connected, so the button's first state has
    // to be worked out here.
    refreshEnabled();
}

// May be called while the sheet is open; the typed text is kept, only the button changes.
void MonitorInputCodeSheet::setAvailable(bool available) {
    available_ = available;
    refreshEnabled();
}

void MonitorInputCodeSheet::refreshEnabled() {
    switch_->setEnabled(available_ && inputCode(field_->text()).has_value());
}

void MonitorInputCodeSheet::submit() {
    const std::optional<std::uint16_t> code = inputCode(field_->text());
    // The same two conditions as in refreshEnabled(), checked again so that no value is read from
    // an empty optional.
    if (!available_ || !code) {
        return;
    }
    // The callback runs before the sheet closes, and has to hold a function, as it is called
    // without a test.
    apply_(*code);
    accept();
}

}  // namespace brimvale
