/*
 * Builds the card's widgets once in the constructor and afterwards only updates them from the
 * model. Clicks on the pads go into the model through callbacks, and the model's change signals
 * come back to refresh(), which reads the whole state again. The custom-code sheet takes the same
 * round trip: a request sets the monitor in the model, followCustomInputMonitor() opens or closes
 * the sheet to match, and a finished sheet clears that monitor again.
 */
#include "displays/views/monitor_inputs_card.h"

#include "displays/display_relay_model.h"
#include "displays/views/monitor_input_code_sheet.h"
#include "displays/views/monitor_input_pads.h"
#include "foundation/localization/localizer.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace brimvale {

namespace {

QLabel* inputsCardCallout(QWidget* parent, bool secondary) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    // Padding, not contents margins: a style sheet on the way would reset those.
    label->setStyleSheet(QStringLiteral("padding: 16px;"));
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() - 1);
    label->setFont(font);
    if (secondary) {
        // Starting from the label's own palette keeps its other colours; only the text colour
        // changes.
        QPalette colors = label->palette();
        colors.setColor(QPalette::WindowText, RelayPalette::secondaryText.resolved());
        label->setPalette(colors);
    }
    return label;
}

}  // namespace

MonitorInputsCard::MonitorInputsCard(DisplayRelayModel& model, QWidget* parent) : RelayCard(parent), model_(model) {
    setObjectName(QStringLiteral("displayRelayInputs"));
    setAccessibleName(Localizer::tr("Monitor Inputs"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 15, 20, 15);
    header->addWidget(new RelayCardTitle(QStringLiteral("Monitor Inputs"), QStringLiteral("display"), this));
    header->addStretch(1);
    spinner_ = new QProgressBar(this);
    // A range of 0 to 0 makes QProgressBar show a busy animation instead of a share of work done.
    spinner_->setRange(0, 0);
    spinner_->setTextVisible(false);
    spinner_->setFixedSize(60, 8);
    header->addWidget(spinner_);
    stack->addLayout(header);
    stack->addWidget(relayDivider(this));
    empty_ = inputsCardCallout(this, true);
    stack->addWidget(empty_);
    // The third callback opens nothing itself: it names the monitor in the model, whose signal
    // then leads to the sheet. The pads pass false to selectInput() where the sheet, for a typed
    // code, passes true.
    pads_ = new MonitorInputPads(
        [this](const InputMonitor& monitor) { return model_.inputOptions(monitor); },
        [this](const InputMonitor& monitor, std::uint16_t code) { model_.selectInput(code, monitor, false); },
        [this](const InputMonitor& monitor) { model_.setCustomInputMonitor(monitor); }, this);
    stack->addWidget(pads_);
    messageDivider_ = relayDivider(this);
    stack->addWidget(messageDivider_);
    message_ = inputsCardCallout(this, false);
    message_->setObjectName(QStringLiteral("displayRelayInputMessage"));
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    stack->addWidget(message_);

    // One list can hold these signals only because they share a signature. Each leads to the same
    // full refresh, so their order of arrival does not matter.
    for (auto signal : {&DisplayRelayModel::monitorsChanged, &DisplayRelayModel::inputBusyChanged,
                        &DisplayRelayModel::displayBusyChanged, &DisplayRelayModel::inputMessageChanged}) {
        connect(&model_, signal, this, &MonitorInputsCard::refresh);
    }
    connect(&model_, &DisplayRelayModel::customInputMonitorChanged, this,
            &MonitorInputsCard::followCustomInputMonitor);
    // The model may already hold monitors, a message or a custom monitor, and no signal would
    // announce that state to a new card.
    refresh();
    followCustomInputMonitor();
}

MonitorInputsCard::~MonitorInputsCard() {
    // The sheet's parent is the window, so it is not deleted along with the card's children, yet
    // its callbacks use this card. Disconnecting first keeps the finished handler from running on
    // a card that is being destroyed.
    if (sheet_) {
        sheet_->disconnect(this);
        delete sheet_;
    }
}

void MonitorInputsCard::refresh() {
    const auto& monitors = model_.monitors();
    spinner_->setVisible(model_.inputBusy());
    empty_->setVisible(monitors.empty());
    QString emptyText = model_.inputBusy() || model_.displayBusy() ? Localizer::tr("Checking current input…")
                                                                    : Localizer::tr("No reachable external monitors.");
    // The reason waits only for the input work. With the displays busy and the inputs idle, it
    // appears on a second line below the checking text.
    if (const auto& reason = model_.monitorsUnreachableReason(); reason && !model_.inputBusy()) {
        emptyText += u'\n' + *reason;
    }
    empty_->setText(emptyText);
    pads_->setVisible(!monitors.empty());
    if (!monitors.empty()) {
        pads_->setMonitors(monitors);
    }
    pads_->setEnabled(!model_.inputBusy());
    const auto& message = model_.inputMessage();
    messageDivider_->setVisible(message.has_value());
    message_->setVisible(message.has_value());
    message_->setText(message.value_or(QString()));
    if (sheet_) {
        sheet_->setAvailable(sheetAvailable());
    }
}

// The custom monitor is looked up by address in the current list, so one that has since
// disappeared makes the sheet unavailable, as does one whose reading is unsupported.
bool MonitorInputsCard::sheetAvailable() const {
    const auto& monitor = model_.customInputMonitor();
    if (!monitor || model_.inputBusy()) {
        return false;
    }
    for (const InputMonitor& listed : model_.monitors()) {
        if (listed.address == monitor->address) {
            return listed.reading.kind != MonitorInputReading::Kind::unsupported;
        }
    }
    return false;
}

void MonitorInputsCard::followCustomInputMonitor() {
    const auto& monitor = model_.customInputMonitor();
    if (!monitor) {
        if (sheet_) {
            sheet_->reject();
        }
        return;
    }
    if (sheet_) {
        return;
    }
    // The sheet's callback holds this copy, so a typed code goes to the monitor the sheet was
    // opened for, even once the model's choice is cleared.
    const InputMonitor target = *monitor;
    const std::optional<std::uint16_t> remembered = model_.customInputCode(target);
    auto* sheet = new MonitorInputCodeSheet(target.label(model_.monitors()),
                                            remembered ? formatInputCode(*remembered) : QString(),
                                            [this, target](std::uint16_t code) { model_.selectInput(code, target, true); },
                                            window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet_ = sheet;
    connect(sheet, &QDialog::finished, this, [this] {
        // Cleared before the model is told: its signal can lead straight back to
        // followCustomInputMonitor(), which would otherwise reject the same sheet again.
        sheet_ = nullptr;
        model_.setCustomInputMonitor(std::nullopt);
    });
    // Later changes arrive through refresh(), so the first state has to be set here, before the
    // sheet shows.
    sheet->setAvailable(sheetAvailable());
    sheet->open();
}

}  // namespace brimvale
