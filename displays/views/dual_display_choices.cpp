/*
 * Shows one radio row per choice for two displays and asks for a new layout as soon as a row is
 * picked. setState() stores the displays and the layout in force and rebuilds the rows; pick()
 * works out the wanted layout from that stored pair and passes it to the callback. The checked row
 * and the tinted band both follow current_, never the click itself.
 */
#include "displays/views/dual_display_choices.h"

#include "foundation/controls/relay_page_kit.h"
#include "foundation/localization/localizer.h"

#include <QButtonGroup>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QVBoxLayout>

namespace brimvale {

// The radio rows, with the band painted behind the row in force.
class DualDisplayChoices::Choices : public QWidget {
public:
    explicit Choices(DualDisplayChoices& owner) : QWidget(&owner), owner_(owner) {}

protected:
    // A parent paints before its children, which puts the band behind the radio rows. Its place is
    // read from the owner at paint time, so it follows the row after a relayout.
    void paintEvent(QPaintEvent*) override {
        const QRect band = owner_.bandRect();
        if (band.isEmpty()) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(band), 9, 9);
        QColor wash = RelayPalette::iconTileFill.resolved();
        wash.setAlphaF(0.8F);
        painter.fillPath(shape, wash);
    }

private:
    DualDisplayChoices& owner_;
};

DualDisplayChoices::DualDisplayChoices(DisplayLayoutApply apply, QWidget* parent)
    : QWidget(parent), apply_(std::move(apply)) {
    auto* card = new QVBoxLayout(this);
    card->setContentsMargins(10, 14, 10, 14);
    card->setSpacing(8);
    auto* title = new RelayCardTitle(QStringLiteral("Dual Displays"), QStringLiteral("rectangle.on.rectangle"), this);
    title->setContentsMargins(8, 0, 0, 0);
    card->addWidget(title);
    choices_ = new Choices(*this);
    choices_->setObjectName(QStringLiteral("displayRelayDualChoices"));
    choices_->setAccessibleName(Localizer::tr("Dual Displays"));
    rows_ = new QVBoxLayout(choices_);
    rows_->setContentsMargins(12, 0, 0, 0);
    rows_->setSpacing(0);
    card->addWidget(choices_);
    group_ = new QButtonGroup(this);
    group_->setExclusive(true);
    connect(group_, &QButtonGroup::idClicked, this, [this](int id) { pick(static_cast<std::uint32_t>(id)); });
}

void DualDisplayChoices::setState(const std::vector<DisplayInfo>& displays, const DisplayMirrorLayout& current) {
    displays_ = displays;
    current_ = current;
    // The callback may lead back here while a row's click is still being handled, so old rows are
    // deleted later, not at once. Hiding them takes them out of the layout until then.
    for (QAbstractButton* button : group_->buttons()) {
        group_->removeButton(button);
        button->hide();
        button->deleteLater();
    }
    QFont font = this->font();
    font.setPixelSize(16);
    font.setWeight(QFont::Medium);
    const std::uint32_t selected = dualDisplaySelection(current_);
    for (const DualDisplayRow& entry : dualDisplayRows(displays_)) {
        auto* button = new QRadioButton(entry.text, choices_);
        button->setFont(font);
        button->setMinimumHeight(40);
        button->setContentsMargins(5, 0, 12, 0);
        button->setStyleSheet(QStringLiteral("QRadioButton { padding-left: 5px; padding-right: 12px; }"));
        button->setChecked(entry.value == selected);
        button->setProperty("choiceValue", entry.value);
        rows_->addWidget(button);
        // The choice value doubles as the group id: row() finds a button by it, and idClicked
        // hands it back to pick().
        group_->addButton(button, static_cast<int>(entry.value));
    }
    choices_->update();
}

QRadioButton* DualDisplayChoices::row(std::uint32_t value) const {
    return qobject_cast<QRadioButton*>(group_->button(static_cast<int>(value)));
}

QRect DualDisplayChoices::bandRect() const {
    const QRadioButton* inForce = row(dualDisplaySelection(current_));
    if (inForce == nullptr) {
        return {};
    }
    const QRect place = inForce->geometry();
    // The band spans the full width, ignoring the rows' left indent of 12: a row at y 40, 40 high,
    // in an area 300 wide gives (0, 40, 300, 40).
    return QRect(0, place.y(), choices_->width(), place.height());
}

void DualDisplayChoices::pick(std::uint32_t value) {
    const std::optional<DisplayMirrorLayout> wanted = dualDisplayChoice(displays_, current_, value);
    // The rows follow the layout in force: the pick shows once the model has applied it.
    if (QRadioButton* inForce = row(dualDisplaySelection(current_))) {
        inForce->setChecked(true);
    }
    if (wanted && apply_) {
        // A copy, because the callback takes references and a setState() during the call would
        // overwrite current_.
        const DisplayMirrorLayout base = current_;
        apply_(*wanted, base);
    }
}

}  // namespace brimvale
