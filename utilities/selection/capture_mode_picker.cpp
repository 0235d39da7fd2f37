/*
 * Shows a list of capture modes as a row of checkable buttons in an exclusive group. Every change
 * from outside, to the modes, the selection or the locale, is stored and followed by a full
 * rebuild of the buttons. A button's group id is its position in the mode list, which is how a
 * click or the checked button is turned back into a mode.
 */
#include "utilities/selection/capture_mode_picker.h"

#include "foundation/controls/accessible_choice.h"
#include "foundation/localization/localized_string.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QToolButton>

#include <algorithm>

namespace brimvale {

CaptureModePicker::CaptureModePicker(QWidget* parent) : QWidget(parent), segments_(this) {
    setObjectName(QStringLiteral("captureMode"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // idClicked comes from clicks and not from setChecked, so a selection set by code doesn't emit
    // selectionChanged.
    connect(&segments_, &QButtonGroup::idClicked, this, &CaptureModePicker::changeMode);
    rebuild();
}

QString CaptureModePicker::title(CaptureSelection mode, const QLocale& locale) {
    const char* key = "";
    switch (mode) {
        case CaptureSelection::desktop:
            key = QT_TRANSLATE_NOOP("Localizable", "Virtual desktop");
            break;
        case CaptureSelection::application:
            key = QT_TRANSLATE_NOOP("Localizable", "App Windows");
            break;
        case CaptureSelection::window:
            key = QT_TRANSLATE_NOOP("Localizable", "Window");
            break;
        // Easy to mix up: display carries the title "Desktop", while desktop is the "Virtual
        // desktop".
        case CaptureSelection::display:
            key = QT_TRANSLATE_NOOP("Localizable", "Desktop");
            break;
        case CaptureSelection::appPanels:
            key = QT_TRANSLATE_NOOP("Localizable", "App Split");
            break;
    }
    return localizedStringForLocale(QString::fromUtf8(key), locale);
}

// The wanted mode is left alone even when the new list lacks it, so it is checked again once a
// later list offers it.
void CaptureModePicker::setModes(std::vector<CaptureSelection> modes) {
    modes_ = std::move(modes);
    rebuild();
}

void CaptureModePicker::setSelection(CaptureSelection selection) {
    selection_ = selection;
    rebuild();
}

// Answers from the checked button rather than the stored wish, so a mode that isn't offered reads
// as no selection. The group gives -1 when nothing is checked.
std::optional<CaptureSelection> CaptureModePicker::selection() const {
    const int index = segments_.checkedId();
    if (index < 0 || static_cast<std::size_t>(index) >= modes_.size()) {
        return std::nullopt;
    }
    return modes_[static_cast<std::size_t>(index)];
}

void CaptureModePicker::setLabelLocale(const QLocale& locale) {
    locale_ = locale;
    rebuild();
}

void CaptureModePicker::rebuild() {
    // buttons() returns a list of its own, so removing from the group during the loop is fine.
    // Deleting a button also takes it out of the layout.
    for (QAbstractButton* button : segments_.buttons()) {
        segments_.removeButton(button);
        delete button;
    }
    const auto selected = std::find(modes_.begin(), modes_.end(), selection_);
    for (std::size_t index = 0; index < modes_.size(); ++index) {
        auto* segment = new QToolButton(this);
        segment->setCheckable(true);
        readAsOneOfAChoice(segment);
        segment->setText(title(modes_[index], locale_));
        segment->setObjectName(QStringLiteral("captureMode.") + rawValue(modes_[index]));
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        segment->setMinimumHeight(30);
        // With display, application and appPanels offered and application wanted, the ids are 0, 1
        // and 2 and the button at 1 is checked. A mode listed twice is checked at its first place.
        segment->setChecked(selected != modes_.end() &&
                            static_cast<std::size_t>(selected - modes_.begin()) == index);
        segments_.addButton(segment, static_cast<int>(index));
        layout()->addWidget(segment);
    }
    setAccessibleName(
        localizedStringForLocale(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Capture mode")), locale_));
}

void CaptureModePicker::changeMode(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= modes_.size()) {
        return;
    }
    // Stored before the signal goes out, so a rebuild after it checks the new segment and not the
    // old one.
    selection_ = modes_[static_cast<std::size_t>(index)];
    Q_EMIT selectionChanged(selection_);
}

}  // namespace brimvale
