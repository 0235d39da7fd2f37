/*
 * Builds the screenshot and recording option forms and keeps them in step with the shared
 * UtilitiesSettings. A user's choice goes straight to a settings setter; the settings' change
 * signals then lead to refresh(), which writes the stored values back into the controls with their
 * signals blocked. Each constructor creates its controls, connects them and calls refresh() last,
 * because refresh() touches every control.
 */
#include "utilities/panels/capture_options_views.h"

#include "foundation/localization/localizer.h"
#include "utilities/panels/microphone_picker.h"
#include "utilities/recording/recording_size_choices.h"
#include "utilities/settings/utilities_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace brimvale {

namespace {

// Each entry carries its length in seconds as item data, so the settings get a number whatever the
// translated text says: the entry at index 2 shows "5 seconds" and holds 5. The title is set only
// as the accessible name; the visible label is added with the form row.
QComboBox* makeDelayPicker(const QString& title, int width, QWidget* parent) {
    auto* picker = new QComboBox(parent);
    picker->setFixedWidth(width);
    picker->setAccessibleName(title);
    picker->addItem(Localizer::tr("None"), 0);
    picker->addItem(Localizer::tr("3 seconds"), 3);
    picker->addItem(Localizer::tr("5 seconds"), 5);
    return picker;
}

// Selects by item data rather than by text or position. findData() gives -1 when nothing matches,
// and setCurrentIndex(-1) clears the selection.
void selectData(QComboBox* picker, const QVariant& value) {
    const QSignalBlocker blocker(picker);
    const int index = picker->findData(value);
    // A value no choice has (never so after loading) shows no choice rather than a wrong one.
    picker->setCurrentIndex(index);
}

// A check box emits toggled for changes made in code as well as by the user. Without the blocker,
// showing a stored value would run the handler that writes it to the settings again.
void setChecked(QCheckBox* box, bool checked) {
    const QSignalBlocker blocker(box);
    box->setChecked(checked);
}

// The layout is returned without an owner; the caller hands it to setLayout(), which makes it the
// view's child.
QFormLayout* makeForm(QWidget* parent) {
    auto* form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    form->setVerticalSpacing(14);
    form->setHorizontalSpacing(12);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Keeps the fields from stretching with the form when the view grows wider.
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    Q_UNUSED(parent);
    return form;
}

void addLabelledRow(QFormLayout* form, const QString& title, QWidget* field, QWidget* parent) {
    auto* label = new QLabel(title, parent);
    // addRow() makes the label a buddy by itself only when given plain text. Here it receives a
    // finished label, so the link to the field is set by hand.
    label->setBuddy(field);
    form->addRow(label, field);
}

}  // namespace

ScreenshotOptionsView::ScreenshotOptionsView(UtilitiesSettings& settings, QWidget* parent)
    : QWidget(parent), settings_(settings) {
    setObjectName(QStringLiteral("screenshotOptions"));
    auto* form = makeForm(this);
    setLayout(form);
    delay_ = makeDelayPicker(Localizer::tr("Delay"), 140, this);
    delay_->setObjectName(QStringLiteral("screenshotOptions.delay"));
    format_ = new QComboBox(this);
    format_->setObjectName(QStringLiteral("screenshotOptions.format"));
    format_->setFixedWidth(140);
    format_->setAccessibleName(Localizer::tr("Image format"));
    for (const UtilityImageFormat format : {UtilityImageFormat::png, UtilityImageFormat::jpeg}) {
        // The format's own name, as files spell it, not a translated word.
        format_->addItem(rawValueOf(format).toUpper(), rawValueOf(format));
    }
    // The check box carries its own text, so its row gets an empty label and lines up with the
    // fields above.
    pointer_ = new QCheckBox(Localizer::tr("Include mouse pointer"), this);
    pointer_->setObjectName(QStringLiteral("screenshotOptions.pointer"));
    addLabelledRow(form, Localizer::tr("Delay"), delay_, this);
    addLabelledRow(form, Localizer::tr("Image format"), format_, this);
    form->addRow(QString(), pointer_);

    // activated fires for a choice by the user, not for setCurrentIndex(), so refresh() cannot set
    // off this handler.
    connect(delay_, &QComboBox::activated, this, [this](int index) { settings_.setScreenshotDelay(delay_->itemData(index).toInt()); });
    connect(format_, &QComboBox::activated, this, [this](int index) {
        // Item data comes back as a string and is parsed into the enum; text that names no format
        // falls back to PNG.
        settings_.setScreenshotFormat(utilityImageFormatFromRawValue(format_->itemData(index).toString()).value_or(UtilityImageFormat::png));
    });
    connect(pointer_, &QCheckBox::toggled, this, [this](bool on) { settings_.setScreenshotShowsCursor(on); });
    // The braced list compiles only while these signals share one member pointer type, so a signal
    // with different parameters needs a connect() of its own.
    for (const auto signal : {&UtilitiesSettings::screenshotDelayChanged, &UtilitiesSettings::screenshotFormatChanged,
                              &UtilitiesSettings::screenshotShowsCursorChanged}) {
        connect(&settings_, signal, this, &ScreenshotOptionsView::refresh);
    }
    // The signals report later changes only, so the stored values have to be loaded once here.
    refresh();
}

void ScreenshotOptionsView::refresh() {
    selectData(delay_, settings_.screenshotDelay());
    selectData(format_, rawValueOf(settings_.screenshotFormat()));
    setChecked(pointer_, settings_.screenshotShowsCursor());
}

RecordingOptionsView::RecordingOptionsView(UtilitiesSettings& settings, AudioInputList& inputs, QWidget* parent)
    : QWidget(parent), settings_(settings) {
    setObjectName(QStringLiteral("recordingOptions"));
    auto* form = makeForm(this);
    setLayout(form);
    resolution_ = new QComboBox(this);
    resolution_->setObjectName(QStringLiteral("recordingOptions.resolution"));
    resolution_->setFixedWidth(160);
    resolution_->setAccessibleName(Localizer::tr("Resolution"));
    // 1080p goes first, the place where refresh() puts it back after having removed it.
    resolution_->addItem(Localizer::tr("1080p"), rawValueOf(RecordingResolution::fullHD));
    resolution_->addItem(Localizer::tr("Original Size"), rawValueOf(RecordingResolution::native));
    countdown_ = makeDelayPicker(Localizer::tr("Countdown"), 160, this);
    countdown_->setObjectName(QStringLiteral("recordingOptions.countdown"));
    pointer_ = new QCheckBox(Localizer::tr("Show mouse pointer"), this);
    pointer_->setObjectName(QStringLiteral("recordingOptions.pointer"));
    systemAudio_ = new QCheckBox(Localizer::tr("Record system audio"), this);
    systemAudio_->setObjectName(QStringLiteral("recordingOptions.systemAudio"));
    microphone_ = new QCheckBox(Localizer::tr("Record microphone"), this);
    microphone_->setObjectName(QStringLiteral("recordingOptions.microphone"));
    // Created before the first refresh(), which shows or hides this picker's row.
    picker_ = new UtilitiesMicrophonePicker(settings_, inputs, this, false);
    addLabelledRow(form, Localizer::tr("Resolution"), resolution_, this);
    addLabelledRow(form, Localizer::tr("Countdown"), countdown_, this);
    form->addRow(QString(), pointer_);
    form->addRow(QString(), systemAudio_);
    form->addRow(QString(), microphone_);
    addLabelledRow(form, Localizer::tr("Microphone"), picker_, this);

    connect(resolution_, &QComboBox::activated, this, [this](int index) {
        settings_.setRecordingResolution(
            recordingResolutionFromRawValue(resolution_->itemData(index).toString()).value_or(RecordingResolution::fullHD));
    });
    connect(countdown_, &QComboBox::activated, this, [this](int index) { settings_.setRecordingDelay(countdown_->itemData(index).toInt()); });
    connect(pointer_, &QCheckBox::toggled, this, [this](bool on) { settings_.setRecordingShowsCursor(on); });
    connect(systemAudio_, &QCheckBox::toggled, this, [this](bool on) { settings_.setRecordingSystemAudio(on); });
    // Stores only the switch. The picker's row follows through the change signal and refresh(),
    // and the chosen device is left alone.
    connect(microphone_, &QCheckBox::toggled, this, [this](bool on) { settings_.setRecordingMicrophone(on); });
    for (const auto signal : {&UtilitiesSettings::recordingResolutionChanged, &UtilitiesSettings::recordingDelayChanged,
                              &UtilitiesSettings::recordingShowsCursorChanged, &UtilitiesSettings::recordingSystemAudioChanged,
                              &UtilitiesSettings::recordingMicrophoneChanged}) {
        connect(&settings_, signal, this, &RecordingOptionsView::refresh);
    }
    refresh();
}

// Display sizes are read on each call, but calls come only from the constructor and from settings
// changes; plugging in a display does not by itself update the list.
void RecordingOptionsView::refresh() {
    // "1080p" only where it records something other than "Original Size" would.
    const bool offersFullHD = fullHDReducesADisplay(desktopDisplaySizes());
    // Looks the entry up by raw value, so the result does not depend on the translation. Adding
    // and removing both check it first, so repeated calls neither duplicate the entry nor remove
    // another one.
    const int fullHD = resolution_->findData(rawValueOf(RecordingResolution::fullHD));
    if (!offersFullHD && fullHD >= 0) {
        resolution_->removeItem(fullHD);
    } else if (offersFullHD && fullHD < 0) {
        resolution_->insertItem(0, Localizer::tr("1080p"), rawValueOf(RecordingResolution::fullHD));
    }
    // Without the 1080p entry, a stored fullHD would match nothing and leave the picker blank, so
    // Original Size is shown instead. Only the display changes: the setting keeps fullHD, and a
    // refresh() that offers 1080p again selects it.
    selectData(resolution_,
               rawValueOf(offersFullHD ? settings_.recordingResolution() : RecordingResolution::native));
    selectData(countdown_, settings_.recordingDelay());
    setChecked(pointer_, settings_.recordingShowsCursor());
    setChecked(systemAudio_, settings_.recordingSystemAudio());
    setChecked(microphone_, settings_.recordingMicrophone());
    // The cast relies on the constructor having installed a QFormLayout. Hiding the row takes the
    // "Microphone" label away together with the picker.
    static_cast<QFormLayout*>(layout())->setRowVisible(picker_, settings_.recordingMicrophone());
}

}  // namespace brimvale
