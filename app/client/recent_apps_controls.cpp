/*
 * Draws the landing page's small controls: a spinning arc, a filled button and a row for one app.
 * The arc and the button are painted by hand, while the row is a button filled with child widgets
 * that paints just its pressed shade. The row shows the arc in place of its chevron while the app
 * is opening. The button's size hint and painting use the same fixed measures, so these must
 * change together.
 */
#include "app/client/recent_apps_controls.h"

#include "foundation/controls/tolm_icon.h"
#include "foundation/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace brimvale {

// ---- BusyIndicator ----

BusyIndicator::BusyIndicator(int size, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("busyIndicator"));
    setFixedSize(size, size);
    // One step of 30 degrees every 80 ms makes 12 steps, or 960 ms, to a full turn. The timer is
    // not started here but when the widget is shown.
    timer_.setInterval(80);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // The remainder keeps the angle below 360: after 330 comes 0.
        angle_ = (angle_ + 30) % 360;
        update();
    });
}

void BusyIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(palette().color(QPalette::PlaceholderText), 2);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // Qt counts arc angles in sixteenths of a degree, counterclockwise, so the minus sign makes
    // the arc turn clockwise. The 270 degree span leaves a quarter open, and the inset of 2 keeps
    // the round pen inside the widget.
    painter.drawArc(QRectF(rect()).adjusted(2, 2, -2, -2), -angle_ * 16, 270 * 16);
}

// Paired with hideEvent(), so a hidden indicator causes no timer wakeups or repaints.
void BusyIndicator::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    timer_.start();
}

void BusyIndicator::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    timer_.stop();
}

// ---- TolmPrimaryButton ----

TolmPrimaryButton::TolmPrimaryButton(const QString& symbol, const QString& title, std::optional<QColor> fill,
                                     QWidget* parent)
    : QAbstractButton(parent), symbol_(symbol), fill_(fill) {
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont headline = font();
    headline.setPixelSize(13);
    headline.setBold(true);
    // Set on the widget itself so that sizeHint() and paintEvent() measure the title with the same
    // font.
    setFont(headline);
}

// The accent is resolved at each call and not stored, so painting uses its current value.
QColor TolmPrimaryButton::fillColor() const {
    return fill_ ? *fill_ : AppTheme::accent.resolved();
}

QSize TolmPrimaryButton::sizeHint() const {
    // The 20 is the icon's width and the 8 the gap after it. A title 100 wide gives 152 by 52.
    const QFontMetrics metrics(font());
    // Label at least 36 high, padded 8 above and below; 12 at each side.
    return {24 + 20 + 8 + metrics.horizontalAdvance(text()), 36 + 16};
}

void TolmPrimaryButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Disabled is tested before pressed. The opacity applies to everything drawn after it: fill,
    // icon and title.
    painter.setOpacity(!isEnabled() ? 0.4 : (isDown() ? 0.7 : 1.0));
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 10, 10);
    painter.fillPath(path, fillColor());
    const QFontMetrics metrics(font());
    const int labelWidth = 20 + 8 + metrics.horizontalAdvance(text());
    // Centres icon and title together, but never closer than 12 to the left edge. At width 300
    // with a title 100 wide, the label takes 128 and starts at 86. At width 100 the centred start
    // would be -14, so 12 is used and the title is elided to 48.
    const int left = std::max(12, (width() - labelWidth) / 2);
    paintTolmIcon(painter, symbol_, QRectF(left, 0, 20, height()), Qt::white, 20);
    painter.setPen(Qt::white);
    painter.drawText(QRect(left + 28, 0, width() - left - 28 - 12, height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(text(), Qt::ElideRight, width() - left - 40));
}

// ---- RecentAppRow ----

RecentAppRow::RecentAppRow(const QString& name, const QString& subtitle, const QImage& icon, bool opening,
                           bool compact, QWidget* parent)
    : QAbstractButton(parent),
      opening_(opening),
      hasIcon_(!icon.isNull()),
      minimumHeight_(compact ? 64 : 76) {
    setText(name);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, compact ? 12 : 18, 24, compact ? 12 : 18);
    layout->setSpacing(16);

    QWidget* iconView = nullptr;
    if (hasIcon_) {
        auto* image = new QLabel(this);
        image->setObjectName(QStringLiteral("recentAppIcon"));
        // Fitted to the frame whatever size the host sent it at.
        image->setPixmap(
            QPixmap::fromImage(icon.scaled(40, 40, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        // Keeping the aspect ratio can leave one side short: an 80 by 40 image becomes 40 by 20
        // and is centred.
        image->setAlignment(Qt::AlignCenter);
        iconView = image;
    } else {
        auto* fallback = new TolmIcon(QStringLiteral("window"), 30, this);
        fallback->setObjectName(QStringLiteral("recentAppFallbackIcon"));
        fallback->setForegroundRole(QPalette::PlaceholderText);
        iconView = fallback;
    }
    // A fixed frame around either the image or the smaller fallback keeps the names of all rows
    // starting at the same place.
    auto* iconFrame = new QWidget(this);
    iconFrame->setFixedSize(40, 40);
    auto* iconLayout = new QHBoxLayout(iconFrame);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    iconLayout->addWidget(iconView, 0, Qt::AlignCenter);
    layout->addWidget(iconFrame);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    auto* nameLabel = new QLabel(name, this);
    nameLabel->setObjectName(QStringLiteral("recentAppName"));
    // Without this, QLabel would guess the format and could render a name containing markup as
    // rich text.
    nameLabel->setTextFormat(Qt::PlainText);
    nameLabel->setWordWrap(true);
    QFont headline = nameLabel->font();
    headline.setPixelSize(13);
    headline.setBold(true);
    nameLabel->setFont(headline);
    auto* subtitleLabel = new QLabel(subtitle, this);
    subtitleLabel->setObjectName(QStringLiteral("recentAppSubtitle"));
    subtitleLabel->setTextFormat(Qt::PlainText);
    subtitleLabel->setWordWrap(true);
    subtitleLabel->setForegroundRole(QPalette::PlaceholderText);
    texts->addWidget(nameLabel);
    texts->addWidget(subtitleLabel);
    layout->addLayout(texts, 1);
    layout->addSpacing(8);

    // Decided once at construction; a row whose opening state changes has to be built anew.
    if (opening_) {
        layout->addWidget(new BusyIndicator(16, this));
    } else {
        auto* chevron = new TolmIcon(QStringLiteral("chevron_right"), 16, this);
        chevron->setObjectName(QStringLiteral("recentAppChevron"));
        chevron->setForegroundRole(QPalette::PlaceholderText);
        layout->addWidget(chevron);
    }
    // Must come after the last child is made. It lets presses anywhere on the row, nested icon
    // included, reach the button itself.
    for (auto* child : findChildren<QWidget*>()) {
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

// The 40 high icon frame with its margins already gives 76, or 64 when compact; taller text raises
// the row above that.
QSize RecentAppRow::sizeHint() const {
    const QSize hint = layout()->sizeHint();
    return {hint.width(), std::max(hint.height(), minimumHeight_)};
}

void RecentAppRow::paintEvent(QPaintEvent*) {
    // Child widgets are painted after their parent, so the shade lies behind the icon and texts.
    if (isDown()) {
        QPainter painter(this);
        QColor pressed = palette().color(QPalette::Text);
        pressed.setAlphaF(0.06F);
        painter.fillRect(rect(), pressed);
    }
}

}  // namespace brimvale
