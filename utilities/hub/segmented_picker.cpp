/*
 * Builds a row of tool buttons whose ids in an exclusive button group are the option values, so
 * the group itself holds the current choice. Clicks and arrow keys both end in a button click,
 * which the group passes on as valueChanged; setValue changes the check mark without that signal.
 * After each toggle the Tab stop is moved to the checked button. Labels are kept with their keys,
 * in row order, which serves both translation and the arrow keys.
 */
#include "utilities/hub/segmented_picker.h"

#include "foundation/controls/accessible_choice.h"
#include "foundation/localization/localizer.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>

#include <algorithm>

namespace brimvale {

SegmentedPicker::SegmentedPicker(std::vector<std::pair<const char*, int>> options, QWidget* parent)
    : QWidget(parent), group_(new QButtonGroup(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    group_->setExclusive(true);
    for (const auto& [key, value] : options) {
        auto* button = new QToolButton(this);
        // The key is stored as a bare pointer, so its string must live as long as the picker, as a
        // literal does.
        labels_.emplace_back(button, key);
        button->setCheckable(true);
        readAsOneOfAChoice(button);
        button->setAutoRaise(false);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setObjectName(QStringLiteral("choice.%1").arg(value));
        group_->addButton(button, value);
        // The buttons receive the key presses, not the picker, so the picker has to filter their
        // events to handle the arrows.
        button->installEventFilter(this);
        layout->addWidget(button);
    }
    sayLabels();
    // idClicked comes from user clicks and click(), not from setChecked(), which is what keeps
    // setValue() silent.
    connect(group_, &QButtonGroup::idClicked, this, &SegmentedPicker::valueChanged);
    connect(group_, &QButtonGroup::buttonToggled, this, [this] { keepOneStop(); });
    // Nothing has been toggled yet, so the first Tab stop must be set by hand.
    keepOneStop();
}

void SegmentedPicker::keepOneStop() {
    // One Tab stop for the choice, on its chosen member (the first while none is chosen); the
    // others are reached with the arrows or a click, as a group of radio buttons is.
    QAbstractButton* stop = group_->checkedButton();
    if (stop == nullptr && !labels_.empty()) {
        stop = labels_.front().first;
    }
    for (const auto& [button, key] : labels_) {
        button->setFocusPolicy(button == stop ? Qt::TabFocus : Qt::ClickFocus);
    }
}

bool SegmentedPicker::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    // Arrows count with no modifier or with the keypad one alone, which some platforms add to
    // arrow keys. Any other combination, such as Ctrl+Left, gives 0 and goes on to normal
    // handling.
    const int step = key->modifiers() != Qt::NoModifier && key->modifiers() != Qt::KeypadModifier ? 0
                     : key->key() == Qt::Key_Left || key->key() == Qt::Key_Up                ? -1
                     : key->key() == Qt::Key_Right || key->key() == Qt::Key_Down             ? 1
                                                                                              : 0;
    if (step == 0) {
        return QWidget::eventFilter(watched, event);
    }
    const auto at = std::find_if(labels_.begin(), labels_.end(),
                                 [watched](const auto& label) { return label.first == watched; });
    if (at == labels_.end()) {
        return QWidget::eventFilter(watched, event);
    }
    // The arrows choose the neighbour as they reach it, and stop at the ends.
    const auto index = static_cast<std::ptrdiff_t>(at - labels_.begin()) + step;
    if (index >= 0 && index < static_cast<std::ptrdiff_t>(labels_.size())) {
        QAbstractButton* next = labels_[static_cast<std::size_t>(index)].first;
        next->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        // A real click, so that the choice is checked and valueChanged is emitted just as with the
        // mouse.
        next->click();
    }
    // Consumed even at the ends; otherwise the button's own arrow handling could move the focus.
    return true;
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

// Gives -1 while nothing is chosen. The button group also reserves -1 for automatic ids, so it
// can't serve as an option value.
int SegmentedPicker::value() const {
    return group_->checkedId();
}

void SegmentedPicker::setValue(int value) {
    if (QAbstractButton* chosen = group_->button(value)) {
        chosen->setChecked(true);
        return;
    }
    if (QAbstractButton* checked = group_->checkedButton()) {
        // An exclusive group refuses to uncheck its checked button, so the rule is lifted for this
        // one change and put back at once.
        group_->setExclusive(false);
        checked->setChecked(false);
        group_->setExclusive(true);
    }
}

// Null when no option has this value.
QAbstractButton* SegmentedPicker::button(int value) const {
    return group_->button(value);
}

}  // namespace brimvale
