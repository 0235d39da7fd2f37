/*
 * Builds the display settings page and keeps it in step with the model. Clicks and edits go to the
 * model as calls, the model's signals lead back to refresh(), and refresh() copies the model's
 * state into the widgets. The page holds no display state of its own, so a widget changed
 * elsewhere is overwritten by the next signal. The model is held by reference and has to outlive
 * the page.
 */
#include "displays/views/display_relay_workspace.h"

#include "displays/display_relay_model.h"
#include "displays/views/display_mode_controls.h"
#include "displays/views/monitor_inputs_card.h"
#include "foundation/localization/localizer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace brimvale {

DisplayRelayWorkspace::DisplayRelayWorkspace(DisplayRelayModel& model, QWidget* parent)
    : RelayWorkspacePage(QStringLiteral("Display Settings"), parent), model_(model) {
    setObjectName(QStringLiteral("displayRelayWorkspace"));
    refresh_ = new RelayButton(Localizer::tr("Refresh"), RelayButton::Kind::plain, column());
    refresh_->setObjectName(QStringLiteral("displayRelayRefresh"));
    trailing()->addWidget(refresh_);
    connect(refresh_, &QAbstractButton::clicked, this, [this] { model_.refreshDisplays(); });

    auto* card = new RelayCard(column());
    card->setObjectName(QStringLiteral("displayRelayDisplays"));
    auto* stack = new QVBoxLayout(card);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // Two ways out of the controls: an edit goes to updateEditor() and waits for Apply, while a
    // finished layout goes straight to applyLayout() with the base it was worked out from.
    controls_ = new DisplayModeControls([this](const DisplayMirrorEditor& editor) { model_.updateEditor(editor); },
                                        [this](const DisplayMirrorLayout& wanted, const DisplayMirrorLayout& base) {
                                            model_.applyLayout(wanted, base);
                                        },
                                        card);
    stack->addWidget(controls_);
    message_ = new QLabel(card);
    message_->setObjectName(QStringLiteral("displayRelayMessage"));
    message_->setWordWrap(true);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Padding, not contents margins: a style sheet on the way would reset those.
    message_->setStyleSheet(QStringLiteral("padding: 0px 20px 14px 20px;"));
    QFont callout = message_->font();
    callout.setPointSizeF(callout.pointSizeF() - 1);
    message_->setFont(callout);
    stack->addWidget(message_);
    applyDivider_ = relayDivider(card);
    stack->addWidget(applyDivider_);
    applyRow_ = new QWidget(card);
    auto* row = new QHBoxLayout(applyRow_);
    row->setContentsMargins(20, 10, 20, 10);
    row->setSpacing(8);
    row->addStretch(1);
    cancel_ = new RelayButton(Localizer::tr("Cancel"), RelayButton::Kind::plain, applyRow_);
    cancel_->setObjectName(QStringLiteral("displayRelayDiscard"));
    row->addWidget(cancel_);
    apply_ = new RelayButton(Localizer::tr("Apply"), RelayButton::Kind::prominent, applyRow_);
    apply_->setObjectName(QStringLiteral("displayRelayApply"));
    row->addWidget(apply_);
    stack->addWidget(applyRow_);
    // Cancel keeps no undo copy: it hands the model a new editor built from the layout in force.
    connect(cancel_, &QAbstractButton::clicked, this,
            [this] { model_.updateEditor(DisplayMirrorEditor{model_.current()}); });
    connect(apply_, &QAbstractButton::clicked, this, [this] { model_.applyEditor(); });
    content()->addWidget(card);

    inputs_ = new MonitorInputsCard(model_, column());
    content()->addWidget(inputs_);

    for (auto signal : {&DisplayRelayModel::displaysChanged, &DisplayRelayModel::currentChanged,
                        &DisplayRelayModel::editorChanged, &DisplayRelayModel::displayBusyChanged,
                        &DisplayRelayModel::inputBusyChanged, &DisplayRelayModel::displayMessageChanged}) {
        connect(&model_, signal, this, &DisplayRelayWorkspace::refresh);
    }
    // The signals report later changes only, so the first fill is done by hand. It comes last
    // because refresh() uses the widgets made above without null checks.
    refresh();
}

void DisplayRelayWorkspace::showEvent(QShowEvent* event) {
    RelayWorkspacePage::showEvent(event);
    // Runs on each show event, not just the first, so start() is called again whenever the page
    // comes back.
    model_.start();
}

void DisplayRelayWorkspace::refresh() {
    const bool displayBusy = model_.displayBusy();
    // A running input switch blocks only this button; the display controls and the apply row
    // depend on displayBusy alone.
    refresh_->setEnabled(!displayBusy && !model_.inputBusy());
    DisplayModeControls::State state;
    state.displays = model_.displays();
    state.current = model_.current();
    state.editor = model_.editor();
    state.loading = displayBusy;
    controls_->setState(std::move(state));
    controls_->setEnabled(!displayBusy);
    const auto& message = model_.displayMessage();
    // With no message the label is hidden, not just emptied, or its 14px bottom padding would
    // still take up room.
    message_->setVisible(message.has_value());
    message_->setText(message.value_or(QString()));
    // The apply row needs three displays or more: with two, it stays hidden even if the model
    // reports pending changes.
    const bool pending = model_.displays().size() >= 3 && model_.hasPendingChanges();
    applyDivider_->setVisible(pending);
    applyRow_->setVisible(pending);
    applyRow_->setEnabled(!displayBusy);
}

}  // namespace brimvale
