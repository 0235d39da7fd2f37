/*
 * Draws a button as a rounded field and opens a menu of languages below it on a click. setContent
 * stores the entries and the selected code, and each click builds a new menu from them, so a
 * change shows at the next opening. Picking an entry only emits its code; the label and the
 * selection stay as they are until setContent is called again.
 */
#include "translation/translation_language_field.h"

#include "foundation/localization/localizer.h"
#include "tasks/symbol_painter.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_palette.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

namespace brimvale {
namespace {

constexpr int kFieldHeight = 36;
constexpr int kFieldPadding = 11;

}  // namespace

TranslationLanguageField::TranslationLanguageField(bool offersAuto, const QString& accessibleLabel, QWidget* parent)
    : QAbstractButton(parent), offersAuto_(offersAuto) {
    setAccessibleName(accessibleLabel);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFont(tasksFont(13));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, &TranslationLanguageField::openMenu);
}

void TranslationLanguageField::setContent(const QString& label, const QList<std::pair<QString, QString>>& entries,
                                          const QString& selection) {
    entries_ = entries;
    selection_ = selection;
    // Only the label is painted, so new entries or a new selection alone need no repaint. The
    // accessible name keeps the field's purpose, and the description carries its current value.
    if (label != text()) {
        setText(label);
        setAccessibleDescription(label);
        update();
    }
}

QMenu* TranslationLanguageField::buildMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    const auto add = [this, menu](const QString& code, const QString& name) {
        QAction* action = menu->addAction(name);
        action->setCheckable(true);
        // When the selection is not among the entries, no action is checked.
        action->setChecked(code == selection_);
        action->setData(code);
        // The code is captured by value because the action outlives this call. With the field as
        // context, the connection ends when the field is destroyed.
        connect(action, &QAction::triggered, this, [this, code] { Q_EMIT chosen(code); });
    };
    if (offersAuto_) {
        add(QStringLiteral("auto"), Localizer::tr("Auto detect"));
        menu->addSeparator();
    }
    for (const auto& [code, name] : entries_) {
        add(code, name);
    }
    return menu;
}

void TranslationLanguageField::openMenu() {
    QMenu* menu = buildMenu(this);
    // popup returns while the menu is still open, so the menu deletes itself on closing; as its
    // parent, the field deletes it if destroyed earlier.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setMinimumWidth(width());
    menu->popup(mapToGlobal(QPoint(0, height() + 2)));
}

QSize TranslationLanguageField::sizeHint() const {
    // Text, padding on both sides, a gap of 8 and a chevron of 12, matching paintEvent: a label 60
    // wide asks for 102.
    return {fontMetrics().horizontalAdvance(text()) + 2 * kFieldPadding + 8 + 12, kFieldHeight};
}

QSize TranslationLanguageField::minimumSizeHint() const {
    return {80, kFieldHeight};
}

void TranslationLanguageField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards, the border 1 wide covers whole pixels instead of blurring across two.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, 7, 7);
    painter.fillPath(shape, tasksControlBackground.resolved());
    painter.setPen(QPen(hasFocus() ? tasksAccent.resolved() : tasksBorder.resolved(), 1));
    painter.drawPath(shape);
    const QRectF chevron(width() - kFieldPadding - 12, 0, 12, height());
    // In a field 200 wide the chevron starts at 177 and the text runs from 11 to 169, 158 wide. A
    // longer label is elided to that width.
    const QRectF textBox(kFieldPadding, 0, chevron.left() - 8 - kFieldPadding, height());
    painter.setPen(tasksPrimaryText.resolved());
    painter.setFont(font());
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text(), Qt::ElideRight, static_cast<int>(textBox.width())));
    paintSymbol(painter, u"chevron.down", chevron, tasksSecondaryText.resolved(), 11, true);
}

}  // namespace brimvale
