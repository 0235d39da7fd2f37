/*
 * Offers the audio inputs in a combo box and writes the chosen identifier to the settings. The
 * list is rebuilt from scratch whenever the inputs or the stored choice change, so a choice made
 * here returns through the settings' signal and selects its own entry.
 */
#include "utilities/panels/microphone_picker.h"

#include "foundation/localization/localizer.h"
#include "platform/audio/audio_input_list.h"
#include "utilities/settings/utilities_settings.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>

namespace brimvale {

UtilitiesMicrophonePicker::UtilitiesMicrophonePicker(UtilitiesSettings& settings, AudioInputList& inputs,
                                                     QWidget* parent, bool labelled)
    : QWidget(parent), settings_(settings), inputs_(inputs) {
    auto* row = new QFormLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    picker_ = new QComboBox(this);
    picker_->setObjectName(QStringLiteral("utilitiesMicrophone"));
    picker_->setMaximumWidth(220);
    picker_->setMinimumWidth(160);
    picker_->setAccessibleName(Localizer::tr("Microphone"));
    if (labelled) {
        auto* label = new QLabel(Localizer::tr("Microphone"), this);
        label->setBuddy(picker_);
        row->addRow(label, picker_);
    } else {
        row->addRow(picker_);
    }
    connect(picker_, &QComboBox::activated, this, [this](int index) {
        // The flag keeps a rebuild, which clears and refills the box, from being stored as a
        // choice.
        if (!rebuilding_) {
            settings_.setMicrophoneID(picker_->itemData(index).toString());
        }
    });
    connect(&inputs_, &AudioInputList::inputsChanged, this, &UtilitiesMicrophonePicker::rebuild);
    connect(&settings_, &UtilitiesSettings::microphoneIDChanged, this, &UtilitiesMicrophonePicker::rebuild);
    rebuild();
}

void UtilitiesMicrophonePicker::showEvent(QShowEvent* event) {
    // Each time the row comes on screen the devices are looked up anew.
    inputs_.refresh();
    QWidget::showEvent(event);
}

void UtilitiesMicrophonePicker::rebuild() {
    rebuilding_ = true;
    picker_->clear();
    const QString selection = settings_.microphoneID();
    picker_->addItem(Localizer::tr("System Default"), QString());
    // An empty identifier stands for the system default, whose entry above carries an empty
    // string, so it needs no matching device.
    bool found = selection.isEmpty();
    for (const AudioInput& input : inputs_.inputs()) {
        picker_->addItem(input.name, input.identifier);
        found = found || input.identifier == selection;
    }
    // A stored device that is not in the list gets its own entry under the same identifier, so the
    // setting stays as it is and matches again when the device returns.
    if (!found) {
        picker_->addItem(Localizer::tr("Device unavailable"), selection);
    }
    for (int i = 0; i < picker_->count(); ++i) {
        // Compares identifiers and not names, so two devices with the same name stay distinct.
        if (picker_->itemData(i).toString() == selection) {
            picker_->setCurrentIndex(i);
            break;
        }
    }
    rebuilding_ = false;
}

}  // namespace brimvale
