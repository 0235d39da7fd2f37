/*
 * Stacks the brand title, the sidebar and a two-line footer in a fixed-width column painted in the
 * sidebar's own background. The constructor builds the widgets once; afterwards refreshTexts is
 * the one place that sets the footer's words and the three labels' colours. It runs at the end of
 * construction, when the host reports a new device name, and when the language or the palette
 * changes.
 */
#include "app/shell/tolm_sidebar_column.h"

#include "app/lifetime/host_controller.h"
#include "app/shell/tolm_sidebar.h"
#include "app/shell/tolm_sidebar_palette.h"
#include "foundation/localization/localizer.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace brimvale {

namespace {

// The label stores the colour as resolved at this moment, not the light and dark pair, so the call
// has to be repeated when the appearance changes. Starting from the label's own palette keeps its
// other roles.
void colour(QLabel* label, const AdaptiveColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color.resolved());
    label->setPalette(palette);
}

}  // namespace

TolmSidebarColumn::TolmSidebarColumn(TolmSidebarModel* model, HostController& host,
                                           std::optional<QString> computerName, QWidget* parent)
    : QWidget(parent), host_(host), computerName_(std::move(computerName)) {
    setObjectName(QStringLiteral("sidebarColumn"));
    // Fixed, so a page that asks for more room never takes it from the entries' names.
    setFixedWidth(kWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The title keeps its distance from the window's edges through its own row's margins; a
    // label's margins give way to a style sheet's.
    auto* brandRow = new QVBoxLayout;
    // With 20 on each side, the title has 230 - 40 = 190 of the column's width.
    brandRow->setContentsMargins(20, 18, 20, 20);
    brand_ = new QLabel(QStringLiteral("Brimvale"), this);
    brand_->setObjectName(QStringLiteral("brandTitle"));
    QFont brandFont = brand_->font();
    brandFont.setPixelSize(25);
    brandFont.setBold(true);
    brand_->setFont(brandFont);
    brandRow->addWidget(brand_);
    layout->addLayout(brandRow);

    sidebar_ = new TolmSidebar(model, nullptr, this);
    // The stretch of 1 gives the sidebar the spare height, which keeps the footer at the bottom.
    layout->addWidget(sidebar_, 1);

    auto* footer = new QWidget(this);
    auto* footerLayout = new QVBoxLayout(footer);
    footerLayout->setContentsMargins(16, 16, 16, 16);
    footerLayout->setSpacing(6);
    name_ = new QLabel(footer);
    name_->setObjectName(QStringLiteral("sidebarComputerName"));
    QFont nameFont = name_->font();
    nameFont.setPixelSize(11);
    nameFont.setBold(true);
    name_->setFont(nameFont);
    status_ = new QLabel(footer);
    status_->setObjectName(QStringLiteral("sidebarSessionStatus"));
    QFont statusFont = status_->font();
    statusFont.setPixelSize(11);
    status_->setFont(statusFont);
    footerLayout->addWidget(name_);
    footerLayout->addWidget(status_);
    layout->addWidget(footer);

    connect(&host_, &HostController::deviceNameChanged, this, &TolmSidebarColumn::refreshTexts);
    // Must come after all three labels exist, since refreshTexts writes to them without a null
    // check.
    refreshTexts();
}

QString TolmSidebarColumn::footerName() const {
    return name_->text();
}

QString TolmSidebarColumn::footerStatus() const {
    return status_->text();
}

void TolmSidebarColumn::refreshTexts() {
    // Only a missing name falls back to the translated text; a present but empty one is shown as
    // it is.
    name_->setText(computerName_ ? *computerName_ : Localizer::tr("My Mac"));
    status_->setText(host_.isHosting() ? Localizer::tr("Remote session active") : Localizer::tr("This Mac"));
    colour(brand_, TolmSidebarPalette::text);
    colour(name_, TolmSidebarPalette::text);
    colour(status_, TolmSidebarPalette::secondaryText);
}

void TolmSidebarColumn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), TolmSidebarPalette::background.resolved());
}

void TolmSidebarColumn::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Setting a label's palette sends the change event to that label, not to this column, so
    // refreshTexts does not trigger itself.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange) {
        refreshTexts();
    }
}

}  // namespace brimvale
