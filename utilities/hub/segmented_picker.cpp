#include "utilities/hub/segmented_picker.h"

#include "foundation/controls/accessible_choice.h"
#include "foundation/localization/localizer.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>

namespace brimvale {

SegmentedPicker::SegmentedPicker(std::vector<std::pair<const char*, int>> options, QWidget* parent)
    : QWidget(parent), group_(new QButtonGroup(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    group_->setExclusive(true);
    for (const auto& [key, value] : options) {
        auto* button = new QToolButton(this);
        labels_.emplace_back(button, key);
        button->setCheckable(true);
        readAsOneOfAChoice(button);
        button->setAutoRaise(false);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setObjectName(QStringLiteral("choice.%1").arg(value));
        group_->addButton(button, value);
        layout->addWidget(button);
    }
    sayLabels();
    connect(group_, &QButtonGroup::idClicked, this, &SegmentedPicker::valueChanged);
}

void SegmentedPicker::sayLabels() {
    for (const auto& [button, key] : labels_) {
        button->setText(Localizer::tr(key));
    }
}

void SegmentedPicker::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        sayLabels();
    }
}

int SegmentedPicker::value() const {
    return group_->checkedId();
}

void SegmentedPicker::setValue(int value) {
    if (QAbstractButton* chosen = group_->button(value)) {
        chosen->setChecked(true);
        return;
    }
    if (QAbstractButton* checked = group_->checkedButton()) {
        group_->setExclusive(false);
        checked->setChecked(false);
        group_->setExclusive(true);
    }
}

QAbstractButton* SegmentedPicker::button(int value) const {
    return group_->button(value);
}

}  // namespace brimvale
