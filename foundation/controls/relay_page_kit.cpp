/*
 * Builds a scrolling page and the hand-painted parts that go on it. Layouts are made once, in the
 * constructors; the painted parts ask for their colours in each paintEvent, so a repaint is enough
 * to show new ones. The page and the divider put colours into a palette instead, and the page
 * renews its own when the palette or style changes. For the button, sizeHint and paintEvent rely
 * on the same paddings and chevron room, so those numbers must change together.
 */
#include "foundation/controls/relay_page_kit.h"

#include "foundation/controls/tolm_icon.h"
#include "foundation/keyboard/focus_ring.h"
#include "foundation/localization/localized_string.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace brimvale {

namespace {

// Works on a copy of the widget's font, so the family and other traits stay as they were and only
// size and weight differ.
QFont sizedFont(const QFont& base, qreal points, QFont::Weight weight) {
    QFont font = base;
    font.setPointSizeF(points);
    font.setWeight(weight);
    return font;
}

}  // namespace

// ---- The page ----

RelayWorkspacePage::RelayWorkspacePage(const QString& title, QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("relayWorkspacePage"));
    // The canvas follows the viewport's width. With the horizontal bar off, a part whose minimum
    // width is larger than the viewport would be cut at the side.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWindowTitle(localizedStringForAppLanguage(title));
    auto* canvas = new QWidget(this);
    canvas->setObjectName(QStringLiteral("relayCanvas"));
    auto* centring = new QHBoxLayout(canvas);
    centring->setContentsMargins(26, 24, 26, 24);
    column_ = new QWidget(canvas);
    column_->setMaximumWidth(kColumnWidth);
    // The column has the only stretch factor, so it grows first, up to its maximum; what is left
    // then goes to the two spacers equally. A canvas 152 wider than kColumnWidth has 100 left
    // after its margins of 26, so 50 falls on each side.
    centring->addStretch(0);
    centring->addWidget(column_, 1);
    centring->addStretch(0);
    auto* columnLayout = new QVBoxLayout(column_);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(18);
    auto* headingRow = new QHBoxLayout;
    headingRow->setSpacing(12);
    headingRow->setContentsMargins(0, 0, 0, 4);
    heading_ = new QLabel(localizedStringForAppLanguage(title), column_);
    heading_->setFont(sizedFont(heading_->font(), 30, QFont::Bold));
    heading_->setAccessibleName(heading_->text());
    headingRow->addWidget(heading_);
    headingRow->addStretch(1);
    // Comes after the stretch, so whatever is added here later sits at the right end of the
    // heading row.
    trailing_ = new QHBoxLayout;
    trailing_->setSpacing(12);
    headingRow->addLayout(trailing_);
    columnLayout->addLayout(headingRow);
    // Placed before the column's closing stretch: parts added later stay packed at the top and
    // spare height gathers below them.
    content_ = new QVBoxLayout;
    content_->setSpacing(18);
    columnLayout->addLayout(content_);
    columnLayout->addStretch(1);
    setWidget(canvas);
    // Must follow setWidget, since recolor uses widget().
    recolor();
}

void RelayWorkspacePage::changeEvent(QEvent* event) {
    QScrollArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        recolor();
    }
}

void RelayWorkspacePage::recolor() {
    QPalette colors = palette();
    colors.setColor(QPalette::Window, RelayPalette::pageBackground.resolved());
    colors.setColor(QPalette::WindowText, RelayPalette::text.resolved());
    colors.setColor(QPalette::Text, RelayPalette::text.resolved());
    // setPalette sends a PaletteChange, which comes back here through changeEvent. The comparison
    // ends that round, as the second pass finds nothing to change.
    if (colors != palette()) {
        setPalette(colors);
    }
    setAutoFillBackground(true);
    widget()->setAutoFillBackground(true);
}

// ---- Icon tile and card title ----

RelayIconTile::RelayIconTile(const QString& symbol, qreal size, QWidget* parent)
    : QWidget(parent), symbol_(symbol), size_(size) {
    // sizeHint reads size_, which the initialiser list has already set.
    setFixedSize(sizeHint());
    setAccessibleName(QString());
    setFocusPolicy(Qt::NoFocus);
}

QSize RelayIconTile::sizeHint() const {
    // Rounded up so that a fractional size is not cut off: 35.5 gives a widget of 36, while the
    // tile is still painted 35.5 wide.
    const int side = static_cast<int>(std::ceil(size_));
    return QSize(side, side);
}

void RelayIconTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF tile(0, 0, size_, size_);
    QPainterPath shape;
    shape.addRoundedRect(tile, cornerRadius(), cornerRadius());
    painter.fillPath(shape, RelayPalette::iconTileFill.resolved());
    paintTolmIcon(painter, symbol_, tile, RelayPalette::accent.resolved(), symbolSize());
}

RelayCardTitle::RelayCardTitle(const QString& title, const QString& symbol, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(new RelayIconTile(symbol, 36, this));
    title_ = new QLabel(localizedStringForAppLanguage(title), this);
    title_->setFont(sizedFont(title_->font(), 17, QFont::DemiBold));
    row->addWidget(title_);
    row->addStretch(1);
}

// ---- Card ----

RelayCard::RelayCard(QWidget* parent) : QWidget(parent) {}

void RelayCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen 1 wide is centred on its path, so the path is inset by half. In a card 100 wide it
    // runs from 0.5 to 99.5 and the border covers exactly the first and last pixel.
    const QRectF inside = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(inside, 14, 14);
    painter.fillPath(shape, RelayPalette::surface.resolved());
    painter.setPen(QPen(RelayPalette::border.resolved(), 1));
    painter.drawPath(shape);
}

QWidget* relayDivider(QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    // The line has no painting of its own: the automatic fill with the Window colour is its whole
    // look.
    line->setAutoFillBackground(true);
    QPalette colors = line->palette();
    colors.setColor(QPalette::Window, RelayPalette::border.resolved());
    line->setPalette(colors);
    return line;
}

// ---- Schematic background ----

RelaySchematicBackground::RelaySchematicBackground(QWidget* parent) : QWidget(parent) {
    // Mouse events pass through the background instead of stopping at it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

std::vector<QPointF> RelaySchematicBackground::dotOrigins(const QSizeF& size) {
    std::vector<QPointF> origins;
    // Goes column by column, with the far edges excluded. A size of 30 by 20 gives x 9 and 22 and
    // y 9, so two dots; a width or height of 9 or less gives none.
    for (qreal x = 9; x < size.width(); x += 13) {
        for (qreal y = 9; y < size.height(); y += 13) {
            origins.emplace_back(x, y);
        }
    }
    return origins;
}

void RelaySchematicBackground::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0, RelayPalette::gradientStart.resolved());
    gradient.setColorAt(1, RelayPalette::gradientEnd.resolved());
    painter.fillRect(rect(), gradient);
    QPainterPath dots;
    for (const QPointF& origin : dotOrigins(QSizeF(size()))) {
        // The origin is the dot's top left corner, not its centre.
        dots.addEllipse(QRectF(origin, QSizeF(1.35, 1.35)));
    }
    QColor dotColor = RelayPalette::accent.resolved();
    dotColor.setAlphaF(0.23F);
    painter.fillPath(dots, dotColor);
}

// ---- Buttons ----

RelayButton::RelayButton(const QString& text, Kind kind, QWidget* parent) : QAbstractButton(parent), kind_(kind) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

qreal RelayButton::opacity(bool enabled, bool pressed) {
    // Disabled is tested first, so it wins over pressed.
    if (!enabled) {
        return 0.5;
    }
    return pressed ? 0.75 : 1.0;
}

QFont RelayButton::labelFont() const {
    // Used for both measuring and drawing; a different font in either place would make the text
    // miss its box.
    return sizedFont(font(), 13, kind_ == Kind::menu ? QFont::Medium : QFont::DemiBold);
}

QSize RelayButton::sizeHint() const {
    const QFontMetrics metrics(labelFont());
    const int padding = kind_ == Kind::menu ? 12 : 13;
    // A little slack: the text is measured before the widget is polished.
    int width = metrics.horizontalAdvance(text()) + 2 * padding + 4;
    if (kind_ == Kind::menu) {
        // Room for the chevron, 10, and the gap before it, 12. A menu label 60 wide gives 60 + 24
        // + 4 + 22 = 110.
        width += 12 + 10;
    }
    // The fixed height is a minimum: a font 16 high needs only 24 and gets 31 or 32, one 30 high
    // gets 38.
    const int height = std::max(kind_ == Kind::menu ? 31 : 32, metrics.height() + 8);
    return QSize(width, height);
}

void RelayButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity(isEnabled(), isDown()));
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(shape, 7, 7);
    const bool prominent = kind_ == Kind::prominent;
    painter.fillPath(path, prominent ? RelayPalette::prominentFill() : RelayPalette::surface.resolved());
    if (!prominent) {
        painter.setPen(QPen(RelayPalette::border.resolved(), 1));
        painter.drawPath(path);
    }
    const QColor label = prominent ? QColor(Qt::white) : RelayPalette::text.resolved();
    painter.setPen(label);
    painter.setFont(labelFont());
    const int padding = kind_ == Kind::menu ? 12 : 13;
    QRect textBox = rect().adjusted(padding, 0, -padding, 0);
    if (kind_ == Kind::menu) {
        const QRectF chevron(textBox.right() - 10, rect().center().y() - 5, 10, 10);
        paintTolmIcon(painter, QStringLiteral("chevron_down"), chevron, label, 10);
        // Takes off what sizeHint added. In a button 110 wide the box runs from 12 to 97, the
        // chevron starts at 87 and the text now ends at 75: 64 wide, the label's 60 and the slack
        // of 4. A longer label is elided.
        textBox.setRight(textBox.right() - 10 - 12);
        const QFontMetrics metrics(labelFont());
        painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(text(), Qt::ElideRight, textBox.width()));
    } else {
        painter.drawText(textBox, Qt::AlignCenter, text());
    }
    if (hasFocus() && FocusRing::keyboardInUse()) {
        // Back to full opacity, so that the ring does not fade while the button is pressed. It
        // lies 1 inside the border, hence a radius of 6 against 7.
        painter.setOpacity(1);
        painter.setPen(QPen(RelayPalette::accent.resolved(), 1.5));
        painter.drawRoundedRect(shape.adjusted(1, 1, -1, -1), 6, 6);
    }
}

// ---- Logo ----

BrimvaleLogo::BrimvaleLogo(qreal size, QWidget* parent) : QWidget(parent), size_(size) {
    setFixedSize(sizeHint());
    setFocusPolicy(Qt::NoFocus);
}

QSize BrimvaleLogo::sizeHint() const {
    const int side = static_cast<int>(std::ceil(size_));
    return QSize(side, side);
}

void BrimvaleLogo::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square(0, 0, size_, size_);
    QPainterPath clip;
    clip.addRoundedRect(square, cornerRadius(), cornerRadius());
    // Set before the fill: the clip is what rounds the corners of the square gradient.
    painter.setClipPath(clip);
    // Its own colours in both appearances: a blue field with two linked rings.
    QLinearGradient field(square.topLeft(), square.bottomRight());
    field.setColorAt(0, QColor(0x2F, 0x7B, 0xF6));
    field.setColorAt(1, QColor(0x12, 0x3F, 0xB8));
    painter.fillRect(square, field);
    // All measures are shares of the size. At 100 the radius is 26 and the centres are at 39 and
    // 61, so the rings overlap, and with a pen of 7.5 they reach from 9.25 to 90.75, inside the
    // square.
    const qreal ring = size_ * 0.26;
    QPen pen(Qt::white, size_ * 0.075, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(size_ * 0.39, size_ * 0.5), ring, ring);
    // The painter holds its own copy of the pen, so the new colour counts only once set again.
    // Being slightly transparent, the second ring lets the first show where they cross.
    pen.setColor(QColor(255, 255, 255, 200));
    painter.setPen(pen);
    painter.drawEllipse(QPointF(size_ * 0.61, size_ * 0.5), ring, ring);
}

}  // namespace brimvale
