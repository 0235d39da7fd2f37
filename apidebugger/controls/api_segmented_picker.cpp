/*
 * The picker keeps two complete forms of one choice, a strip of checkable buttons and a combo box,
 * and shows whichever fits its width. A user's choice in either form updates current_, copies
 * itself to the other form and is reported through activated; setCurrentIndex does the same
 * silently. Button ids, menu rows and title positions are the same numbers, which all the syncing
 * relies on. Resizing or hiding a segment runs chooseForm again.
 */
#include "apidebugger/controls/api_segmented_picker.h"

#include "foundation/controls/accessible_choice.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_palette.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QListView>
#include <QToolButton>

namespace brimvale {

ApiSegmentedPicker::ApiSegmentedPicker(const QStringList& titles, QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    segments_ = new QWidget(this);
    segments_->setObjectName(QStringLiteral("apiSegments"));
    auto* row = new QHBoxLayout(segments_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    group_ = new QButtonGroup(this);
    group_->setExclusive(true);
    for (int index = 0; index < titles.size(); ++index) {
        auto* segment = new QToolButton(segments_);
        segment->setObjectName(QStringLiteral("apiSegment"));
        segment->setText(titles[index]);
        segment->setCheckable(true);
        readAsOneOfAChoice(segment);
        segment->setAutoRaise(false);
        segment->setFont(tasksFont(12));
        // Segments take focus by Tab but not by a click.
        segment->setFocusPolicy(Qt::TabFocus);
        // The style sheet selects on this property. A segment draws no left border, so neighbours
        // share one line; "first" adds it back and rounds the left corners, "last" rounds the
        // right ones.
        segment->setProperty("segment", index == 0                    ? QStringLiteral("first")
                                        : index == titles.size() - 1 ? QStringLiteral("last")
                                                                     : QStringLiteral("middle"));
        group_->addButton(segment, index);
        row->addWidget(segment);
    }
    // Needs at least one title, since button(0) is null in an empty group.
    group_->button(0)->setChecked(true);
    // One rounded strip; the chosen segment in the accent colour with white text.
    segments_->setStyleSheet(
        QStringLiteral("QToolButton { border: 1px solid %1; border-left: none; padding: 3px 10px; background: %2;"
                       " color: %3; }"
                       "QToolButton[segment='first'] { border-left: 1px solid %1; border-top-left-radius: 6px;"
                       " border-bottom-left-radius: 6px; }"
                       "QToolButton[segment='last'] { border-top-right-radius: 6px; border-bottom-right-radius: 6px; }"
                       "QToolButton:checked { background: %4; color: white; }"
                       "QToolButton:focus { border: 1px solid %4; }")
            .arg(tasksBorder.resolved().name(), tasksControlBackground.resolved().name(),
                 tasksPrimaryText.resolved().name(), tasksAccent.resolved().name()));
    // idClicked comes from clicks and not from setChecked, and QComboBox::activated not from
    // setCurrentIndex, so the two handlers can set each other's form without a loop or a second
    // signal.
    connect(group_, &QButtonGroup::idClicked, this, [this](int index) {
        current_ = index;
        menu_->setCurrentIndex(index);
        Q_EMIT activated(index);
    });
    menu_ = new QComboBox(this);
    menu_->setObjectName(QStringLiteral("apiSegmentMenu"));
    menu_->addItems(titles);
    connect(menu_, &QComboBox::activated, this, [this](int index) {
        current_ = index;
        if (QAbstractButton* segment = group_->button(index)) {
            segment->setChecked(true);
        }
        Q_EMIT activated(index);
    });
    chooseForm();
}

void ApiSegmentedPicker::setCurrentIndex(int index) {
    // An index without a button is ignored and the current choice stays.
    if (QAbstractButton* segment = group_->button(index)) {
        current_ = index;
        segment->setChecked(true);
        menu_->setCurrentIndex(index);
    }
}

void ApiSegmentedPicker::setSegmentVisible(int index, bool visible) {
    if (QAbstractButton* segment = group_->button(index)) {
        // isHidden tells the segment's own state even while the picker itself is not on screen,
        // where isVisible would be false for every segment.
        if (segment->isHidden() == !visible) {
            return;
        }
        segment->setVisible(visible);
        if (auto* rows = qobject_cast<QListView*>(menu_->view())) {
            rows->setRowHidden(index, !visible);
        }
        // The strip's natural width has changed, so the layout gets a new hint and the form is
        // chosen again: a strip that was too wide may now fit.
        segments_->adjustSize();
        updateGeometry();
        chooseForm();
    }
}

bool ApiSegmentedPicker::showsSegments() const {
    return !segments_->isHidden();
}

QSize ApiSegmentedPicker::sizeHint() const {
    // Asks for the strip's width even while the menu shows, so a layout with room to give brings
    // the segments back.
    return segments_->sizeHint();
}

QSize ApiSegmentedPicker::minimumSizeHint() const {
    // The pop-up menu is the least the picker needs.
    return menu_->sizeHint();
}

void ApiSegmentedPicker::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    chooseForm();
}

void ApiSegmentedPicker::chooseForm() {
    // The segments at their natural width when they fit, else the menu at its natural width.
    const bool fits = width() >= segments_->sizeHint().width();
    segments_->setVisible(fits);
    menu_->setVisible(!fits);
    // The menu is what takes the keyboard then: it says what the picker chooses, not its choice.
    menu_->setAccessibleName(accessibleName());
    QWidget* shown = fits ? segments_ : menu_;
    // No layout manages the two forms, so the shown one is placed by hand: at the left, centred in
    // height. In a picker 30 high, a form 24 high starts at y = 3.
    shown->setGeometry(0, (height() - shown->sizeHint().height()) / 2, shown->sizeHint().width(),
                       shown->sizeHint().height());
}

}  // namespace brimvale
