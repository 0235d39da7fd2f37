/*
 * Draws a pad for each monitor with a key for each input it offers, and reports key presses
 * through callbacks. setMonitors() throws away the old pads and builds new ones, so a changed
 * reading or input list shows only after another call. Pads and keys are laid out by the same
 * scheme: a resize works out the column count from the width, and the grid is refilled only when
 * that count changes. A column count of 0 means that nothing has been placed yet.
 */
#include "displays/views/monitor_input_pads.h"

#include "foundation/controls/relay_page_kit.h"
#include "foundation/controls/tolm_icon.h"
#include "foundation/localization/localizer.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace brimvale {

namespace {

// The height of 23 is repeated as a plain number in MonitorInputKey::sizeHint(); the two have to
// change together.
constexpr QSizeF kIconFrame{38, 23};

QFont sized(QFont font, int pixels, QFont::Weight weight) {
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

}  // namespace

QPainterPath portOutline(MonitorInput::Connector connector, const QRectF& frame) {
    // For a 38 × 23 frame at the origin this leaves 35 × 12, from (1.5, 5.5) to (36.5, 17.5), and
    // the corner cut c is 0.4 × 12 = 4.8. HDMI loses both bottom corners, DisplayPort only the
    // right one, and USB-C gets a radius of 6, half its height, which makes the ends round.
    const QRectF inner = frame.adjusted(1.5, 5.5, -1.5, -5.5);
    const qreal c = 0.4 * inner.height();
    QPainterPath path;
    switch (connector) {
        case MonitorInput::Connector::hdmi:
            path.addPolygon(QPolygonF({inner.topLeft(), inner.topRight(), QPointF(inner.right(), inner.bottom() - c),
                                       QPointF(inner.right() - c, inner.bottom()),
                                       QPointF(inner.left() + c, inner.bottom()),
                                       QPointF(inner.left(), inner.bottom() - c)}));
            // addPolygon() leaves the shape open; without this the last edge, back to the top left
            // corner, would not be drawn.
            path.closeSubpath();
            break;
        case MonitorInput::Connector::displayPort:
            path.addPolygon(QPolygonF({inner.topLeft(), inner.topRight(), QPointF(inner.right(), inner.bottom() - c),
                                       QPointF(inner.right() - c, inner.bottom()), inner.bottomLeft()}));
            path.closeSubpath();
            break;
        case MonitorInput::Connector::usbC:
            path.addRoundedRect(inner, inner.height() / 2, inner.height() / 2);
            break;
        case MonitorInput::Connector::other:
            path.addRoundedRect(inner, 2, 2);
            break;
    }
    return path;
}

QString monitorInputStatus(const MonitorInputReading& reading, const std::vector<MonitorInput>& inputs) {
    switch (reading.kind) {
        case MonitorInputReading::Kind::checking:
            return Localizer::tr("Checking current input…");
        case MonitorInputReading::Kind::unsupported:
            return Localizer::tr("This monitor reports that input switching is unsupported.");
        case MonitorInputReading::Kind::unavailable:
            return Localizer::tr("Current input unavailable");
        case MonitorInputReading::Kind::value:
            break;
    }
    // The formatted code stands in when no offered input has the reported one, for example after a
    // custom code. If two inputs share a code, the first one gives the name.
    QString name = formatInputCode(reading.code);
    for (const MonitorInput& input : inputs) {
        if (input.code == reading.code) {
            name = input.name;
            break;
        }
    }
    return Localizer::tr("Current input: %@", name);
}

// ---- Key ----

MonitorInputKey::MonitorInputKey(std::optional<MonitorInput> input, bool isCurrent, QWidget* parent)
    : QAbstractButton(parent), input_(std::move(input)), isCurrent_(isCurrent) {
    setText(input_ ? input_->name : Localizer::tr("Custom…"));
    setFont(sized(font(), 15, QFont::Medium));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (isCurrent_) {
        // Only the current key is checkable. A click on it unchecks it, and the handler below
        // checks it again; that second toggle arrives with `on` true and ends there. clicked is
        // still emitted afterwards, so the callback runs.
        setCheckable(true);
        setChecked(true);
        // A press on the current key still asks again; it stays marked as selected.
        connect(this, &QAbstractButton::toggled, this, [this](bool on) {
            if (!on) {
                setChecked(true);
            }
        });
    }
}

QSize MonitorInputKey::sizeHint() const {
    const QFontMetrics metrics(font());
    // Icon, gap of 7, text line and 20 of padding, but at least 74: a text height of 18 gives 68
    // and is raised to 74, and only a text taller than 24 makes the key grow. The 10 added to the
    // text width are the caption's side insets of 5 each.
    return {std::max(80, metrics.horizontalAdvance(text()) + 10), std::max(74, 23 + 7 + metrics.height() + 20)};
}

QSize MonitorInputKey::minimumSizeHint() const {
    // Narrower than the hint, so a long name doesn't force the pad wider; paintEvent() shortens
    // the caption instead.
    return {60, sizeHint().height()};
}

void MonitorInputKey::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity(isEnabled()));
    const QColor accent = RelayPalette::accent.resolved();
    const qreal borderWidth = isCurrent_ ? 1.5 : 1.0;
    // A pen is centred on its path, so the shape is moved in by half the border width; otherwise
    // the outer half would be clipped at the widget's edge.
    const QRectF shape = QRectF(rect()).adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2);
    QPainterPath outline;
    outline.addRoundedRect(shape, 10, 10);
    painter.fillPath(outline, isCurrent_ || isDown() ? RelayPalette::iconTileFill.resolved()
                                                    : RelayPalette::surface.resolved());
    painter.setPen(QPen(isCurrent_ ? accent : RelayPalette::border.resolved(), borderWidth));
    painter.drawPath(outline);
    if (hasFocus()) {
        QPen focus(accent, 2);
        painter.setPen(focus);
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 8, 8);
    }

    // Icon and caption are centred as one block. In a key 74 high with a text height of 18 the
    // block is 23 + 7 + 18 = 48, so the icon starts at 13 and the caption at 43.
    const QFontMetrics metrics(font());
    const qreal contentHeight = kIconFrame.height() + 7 + metrics.height();
    const qreal top = (height() - contentHeight) / 2;
    const QRectF icon(QPointF((width() - kIconFrame.width()) / 2, top), kIconFrame);
    const QColor iconColor = isCurrent_ ? accent : RelayPalette::secondaryText.resolved();
    if (input_) {
        QPen pen(iconColor, 1.9);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(portOutline(input_->connector, icon));
    } else {
        paintTolmIcon(painter, u"plus", icon, iconColor, 22);
    }
    painter.setPen(isCurrent_ ? accent : RelayPalette::text.resolved());
    painter.setFont(font());
    const QRectF caption(5, icon.bottom() + 7, width() - 10, metrics.height());
    painter.drawText(caption, Qt::AlignHCenter | Qt::AlignVCenter,
                     metrics.elidedText(text(), Qt::ElideRight, static_cast<int>(caption.width())));
    if (isCurrent_) {
        paintTolmIcon(painter, u"checkmark", QRectF(width() - 7 - 12, 7, 12, 12), accent, 12);
    }
}

// ---- Pad ----

MonitorInputPad::MonitorInputPad(const QString& name, const MonitorInputReading& reading,
                                 const std::vector<MonitorInput>& inputs, std::function<void(std::uint16_t)> select,
                                 std::function<void()> enterCode, QWidget* parent)
    : QWidget(parent) {
    setAccessibleName(name);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(20, 18, 20, 22);
    stack->setSpacing(18);
    auto* header = new QHBoxLayout;
    header->setSpacing(13);
    auto* symbol = new TolmIcon(QStringLiteral("display"), 29, this);
    symbol->setColor(RelayPalette::secondaryText.resolved());
    auto* symbolFrame = new QWidget(this);
    symbolFrame->setFixedWidth(48);
    auto* symbolLayout = new QHBoxLayout(symbolFrame);
    symbolLayout->setContentsMargins(0, 0, 0, 0);
    symbolLayout->addWidget(symbol, 0, Qt::AlignCenter);
    header->addWidget(symbolFrame);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* title = new QLabel(name, this);
    title->setObjectName(QStringLiteral("displayRelayPadTitle"));
    title->setFont(sized(title->font(), 19, QFont::DemiBold));
    texts->addWidget(title);
    status_ = new QLabel(monitorInputStatus(reading, inputs), this);
    status_->setWordWrap(true);
    status_->setFont(sized(status_->font(), 14, QFont::Normal));
    QPalette colors = status_->palette();
    colors.setColor(QPalette::WindowText, RelayPalette::secondaryText.resolved());
    status_->setPalette(colors);
    texts->addWidget(status_);
    header->addLayout(texts, 1);
    stack->addLayout(header);

    keyArea_ = new QWidget(this);
    keyArea_->setToolTip(Localizer::tr("Enable DDC/CI on the external monitor to switch its video input."));
    // Disabling the area disables every key in it, the custom one included. While the reading is
    // being checked or is unavailable the keys stay usable.
    keyArea_->setEnabled(reading.kind != MonitorInputReading::Kind::unsupported);
    keyGrid_ = new QGridLayout(keyArea_);
    keyGrid_->setContentsMargins(0, 0, 0, 0);
    keyGrid_->setSpacing(10);
    for (const MonitorInput& input : inputs) {
        // The kind is tested first, so the code in a reading without a value marks no key as
        // current.
        const bool current = reading.kind == MonitorInputReading::Kind::value && reading.code == input.code;
        auto* key = new MonitorInputKey(input, current, keyArea_);
        key->setAccessibleName(Localizer::tr("Switch %@ to %@", name, input.name));
        const std::uint16_t code = input.code;
        // Callback and code are captured by value, because the key outlives this constructor's
        // parameters and the loop variable.
        connect(key, &QAbstractButton::clicked, this, [select, code] { select(code); });
        keys_.push_back(key);
    }
    auto* custom = new MonitorInputKey(std::nullopt, false, keyArea_);
    custom->setAccessibleName(Localizer::tr("Enter a custom input code for %@", name));
    connect(custom, &QAbstractButton::clicked, this, [enterCode] { enterCode(); });
    keys_.push_back(custom);
    stack->addWidget(keyArea_);
    // A pad as tall as its row keeps its keys at the top.
    stack->addStretch(1);
    // Until now the keys have a parent but no grid cell. keyColumns_ is still 0, which differs
    // from any real count, so this first call always places them.
    arrangeKeys();
}

int MonitorInputPad::keyColumnsFor(int width) {
    // Both limits leave keys 102 wide with the grid's spacing of 10: (326 - 2 × 10) / 3 and (214 -
    // 10) / 2. An area of 325 falls back to two columns.
    if (width >= 326) {
        return 3;
    }
    return width >= 214 ? 2 : 1;
}

void MonitorInputPad::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrangeKeys();
}

void MonitorInputPad::arrangeKeys() {
    // The key area is the pad less its side margins.
    const int columns = keyColumnsFor(width() - 40);
    if (columns == keyColumns_) {
        return;
    }
    keyColumns_ = columns;
    for (MonitorInputKey* key : keys_) {
        keyGrid_->removeWidget(key);
    }
    for (int column = 0; column < 3; ++column) {
        // A grid keeps the stretch of columns that have been emptied. Going from three columns to
        // two, the third would go on taking a share of the width unless it is reset to 0.
        keyGrid_->setColumnStretch(column, column < columns ? 1 : 0);
    }
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        // Fills row by row: with three columns, the key at index 4 lands in row 1, column 1.
        keyGrid_->addWidget(keys_[i], static_cast<int>(i) / columns, static_cast<int>(i) % columns);
    }
}

// ---- Pads ----

MonitorInputPads::MonitorInputPads(Choices choices, Select select, EnterCode enterCode, QWidget* parent)
    : QWidget(parent), choices_(std::move(choices)), select_(std::move(select)), enterCode_(std::move(enterCode)) {
    // Only as tall as the pads need: the page, not the card, takes the rest.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setSpacing(0);
}

int MonitorInputPads::columnsFor(int width, std::size_t monitors) {
    // At 744 each of two pads is 372 wide, which leaves 332 for its keys, enough for three
    // columns. A single monitor gets one column at any width.
    return monitors >= 2 && width >= 744 ? 2 : 1;
}

void MonitorInputPads::setMonitors(const std::vector<InputMonitor>& monitors) {
    monitors_ = monitors;
    // A key's click may still be running when its callback leads here, so the old pads are hidden
    // and deleted later. They must also leave pads_ now, since arrange() and paintEvent() use
    // every pointer in it.
    for (MonitorInputPad* pad : pads_) {
        grid_->removeWidget(pad);
        pad->hide();
        pad->deleteLater();
    }
    pads_.clear();
    for (const InputMonitor& monitor : monitors_) {
        // The callbacks keep their own copy of the monitor, because monitors_ is replaced by the
        // next call while an old pad may still exist.
        const InputMonitor bound = monitor;
        auto select = [this, bound](std::uint16_t code) { select_(bound, code); };
        auto enter = [this, bound] { enterCode_(bound); };
        pads_.push_back(new MonitorInputPad(monitor.label(monitors_), monitor.reading, choices_(monitor), select, enter,
                                            this));
    }
    // Forces arrange() past its early return. With the same column count as before, the new pads
    // would otherwise never be put into the grid.
    columns_ = 0;
    arrange();
}

void MonitorInputPads::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

void MonitorInputPads::arrange() {
    const int columns = columnsFor(width(), pads_.size());
    if (columns == columns_) {
        return;
    }
    columns_ = columns;
    for (MonitorInputPad* pad : pads_) {
        grid_->removeWidget(pad);
    }
    for (int column = 0; column < 2; ++column) {
        grid_->setColumnStretch(column, column < columns ? 1 : 0);
    }
    for (std::size_t i = 0; i < pads_.size(); ++i) {
        grid_->addWidget(pads_[i], static_cast<int>(i) / columns, static_cast<int>(i) % columns);
    }
    // The separators depend on the column count and are painted by this widget, not by the pads.
    update();
}

void MonitorInputPads::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor hairline = RelayPalette::border.resolved();
    for (std::size_t i = 0; i < pads_.size(); ++i) {
        const QRect cell = pads_[i]->geometry();
        // columns_ can't be 0 here: setMonitors() runs arrange() as soon as pads_ is filled, which
        // sets it to 1 or 2. With three pads in two columns, pad 1 gets a line on its left and pad
        // 2 one along its top. In a cell 200 high the upright line runs from 2 to 186.
        if (i % static_cast<std::size_t>(columns_) != 0) {
            painter.fillRect(QRect(cell.left(), cell.top() + 2, 1, cell.height() - 16), hairline);
        }
        if (i >= static_cast<std::size_t>(columns_)) {
            painter.fillRect(QRect(cell.left(), cell.top(), cell.width(), 1), hairline);
        }
    }
}

}  // namespace brimvale
