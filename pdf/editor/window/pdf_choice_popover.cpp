/*
 * Builds one button per option, ticks those whose export value is already selected, and turns
 * clicks, typed text and keys into one call of the callback. With one value allowed, a click goes
 * through pick() straight to finish(); with several, pick() only updates the selected set and
 * confirm() collects it later. Options are matched by position, so titles_ and exports_ must run
 * in the same order.
 */
#include "pdf/editor/window/pdf_choice_popover.h"

#include "foundation/localization/localizer.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace brimvale {

PDFChoiceController::PDFChoiceController(QStringList titles, QStringList exports, qint64 flags,
                                         QSet<QString> selected,
                                         std::function<void(const QStringList&)> apply, QWidget* parent)
    : QFrame(parent, Qt::Popup),
      titles_(std::move(titles)),
      exports_(std::move(exports)),
      flags_(flags),
      selected_(std::move(selected)),
      apply_(std::move(apply)) {
    setObjectName(QStringLiteral("pdfChoicePopover"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    const bool several = (flags_ & kSeveralValues) != 0;
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(10, 10, 10, 10);
    stack->setSpacing(4);
    auto* group = new QButtonGroup(content);
    // Exclusivity stays off because check boxes must tick independently; radio buttons can do
    // without it, since a click that yields a value closes the frame.
    group->setExclusive(false);
    for (int k = 0; k < titles_.size(); ++k) {
        const bool on = k < exports_.size() && selected_.contains(exports_.at(k));
        QAbstractButton* button = several ? static_cast<QAbstractButton*>(new QCheckBox(titles_.at(k)))
                                          : static_cast<QAbstractButton*>(new QRadioButton(titles_.at(k)));
        button->setObjectName(QStringLiteral("choice-%1").arg(k));
        button->setChecked(on);
        group->addButton(button, k);
        stack->addWidget(button);
    }
    connect(group, &QButtonGroup::idClicked, this,
            [this, group](int id) { pick(id, group->button(id)->isChecked()); });
    if (flags_ & kEditable) {
        custom_ = new QLineEdit(selected_.isEmpty() ? QString() : *selected_.cbegin());
        custom_->setObjectName(QStringLiteral("choiceCustom"));
        connect(custom_, &QLineEdit::returnPressed, this, &PDFChoiceController::confirm);
        stack->addWidget(custom_);
    }
    if (several || custom_) {
        auto* applyButton = new QPushButton(Localizer::tr("Apply"));
        applyButton->setObjectName(QStringLiteral("choiceApply"));
        applyButton->setDefault(true);
        connect(applyButton, &QPushButton::clicked, this, &PDFChoiceController::confirm);
        stack->addWidget(applyButton);
    }
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    const int height = content->sizeHint().height();
    // Content taller than 260 scrolls: with a frame 1 wide, content of 180 gives a height of 182
    // and content of 400 gives 262.
    setFixedSize(250, std::min(height, 260) + 2 * frameWidth());
}

void PDFChoiceController::showAt(const QPoint& anchor) {
    // Centred above the anchor with a gap of 4: for a frame of 250 by 182 and the anchor (500,
    // 300) this is (375, 114).
    QPoint position(anchor.x() - width() / 2, anchor.y() - height() - 4);
    if (const QScreen* screen = QGuiApplication::screenAt(anchor)) {
        const QRect area = screen->availableGeometry();
        if (position.y() < area.top()) {
            position.setY(anchor.y() + 4);
        }
        // The inner max keeps the upper bound from dropping under the lower one on a screen
        // narrower than the frame, as std::clamp requires.
        position.setX(std::clamp(position.x(), area.left(), std::max(area.left(), area.right() - width())));
    }
    move(position);
    show();
    if (custom_) {
        custom_->setFocus();
    }
}

void PDFChoiceController::keyPressEvent(QKeyEvent* event) {
    // Return applies what is ticked (a frame has no default button of its own); Escape closes.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        ((flags_ & kSeveralValues) || custom_)) {
        confirm();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QFrame::keyPressEvent(event);
}

void PDFChoiceController::pick(int index, bool on) {
    if (index < 0 || index >= exports_.size()) {
        return;
    }
    const QString value = exports_.at(index);
    if (flags_ & kSeveralValues) {
        if (on) {
            selected_.insert(value);
        } else {
            selected_.remove(value);
        }
        return;
    }
    // `on` plays no part here, so clicking the option that was already selected applies it again.
    finish({value});
}

void PDFChoiceController::confirm() {
    if (custom_) {
        finish({custom_->text()});
        return;
    }
    QStringList values;
    // Walking exports_ instead of the set gives the field's own order and drops repeats: exports
    // a, b, a with a and b selected yield a, b; nothing ticked yields an empty list.
    for (const QString& value : exports_) {
        if (selected_.contains(value) && !values.contains(value)) {
            values.append(value);
        }
    }
    finish(values);
}

void PDFChoiceController::finish(const QStringList& values) {
    // The callback is taken out first, so a repeated call finds none and reports nothing. It runs
    // from this local after close(), so it no longer needs the frame, which WA_DeleteOnClose has
    // by then scheduled for deletion.
    auto apply = std::move(apply_);
    apply_ = nullptr;
    close();
    if (apply) {
        apply(values);
    }
}

}  // namespace brimvale
