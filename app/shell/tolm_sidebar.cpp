#include "app/shell/tolm_sidebar.h"

#include "app/shell/tolm_sidebar_palette.h"
#include "foundation/controls/tolm_icon.h"
#include "foundation/keyboard/focus_ring.h"
#include "foundation/keyboard/unannounced_focus.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <optional>

namespace brimvale {

namespace {

QString titleOf(const char* key) {
    return localizedStringForAppLanguage(QString::fromUtf8(key));
}

void fillRounded(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, color);
}

QColor orange() {
    return QColor(255, 149, 0);
}

// The regular group header: the title button and the chevron share one highlight.
class GroupHeader : public QWidget {
public:
    GroupHeader(TolmSidebarModel* model, QString id, QWidget* parent)
        : QWidget(parent), model_(model), id_(std::move(id)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        if (!model_->isHighlighted(id_)) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        fillRounded(painter, rect(), 7, TolmSidebarPalette::highlight.resolved());
    }

private:
    TolmSidebarModel* model_;
    QString id_;
};

// The compact rail's floating title: 12-point medium text on the surface colour with a hairline
// border and a soft shadow. It takes no input.
class HoverLabel : public QWidget {
public:
    HoverLabel(QString title, QWidget* parent) : QWidget(parent), title_(std::move(title)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("sidebarHoverLabel"));
        setAccessibleName(QString());
        QFont labelFont = font();
        labelFont.setPixelSize(12);
        labelFont.setWeight(QFont::Medium);
        setFont(labelFont);
        const QFontMetrics metrics(labelFont);
        resize(metrics.horizontalAdvance(title_) + 18, 26);
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setColor(QColor(0, 0, 0, 38));
        shadow->setBlurRadius(8);
        shadow->setOffset(0, 2);
        setGraphicsEffect(shadow);
    }

    const QString& title() const { return title_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(box, 6, 6);
        painter.fillPath(path, TolmSidebarPalette::themeSurface.resolved());
        painter.setPen(QPen(TolmSidebarPalette::themeBorder.resolved(), 1));
        painter.drawPath(path);
        painter.setPen(TolmSidebarPalette::themeText.resolved());
        painter.drawText(rect(), Qt::AlignCenter, title_);
    }

private:
    QString title_;
};

// The keyboard's place in the sidebar: a ring inside the row in the colour of its text, so it shows
// on the blue column and on the highlight alike.
void paintFocusRing(QPainter& painter, const QWidget& widget, const QColor& color, qreal radius) {
    if (!widget.hasFocus() || !FocusRing::keyboardInUse()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(widget.rect()).adjusted(1, 1, -1, -1), radius, radius);
    painter.restore();
}

// A fade into the column's colour with a chevron, over the foot of the list while entries lie
// below it. A click on it scrolls the list on by what it shows less the hint, as the chevron
// promises, rather than opening the entry it covers; the wheel over it scrolls the list.
class MoreBelowHint : public QWidget {
public:
    explicit MoreBelowHint(QScrollArea* scroll) : QWidget(scroll), bar_(scroll->verticalScrollBar()) {
        setObjectName(QStringLiteral("sidebarMoreBelow"));
        setFixedHeight(28);
    }

    bool moreBelow() const { return bar_->value() < bar_->maximum(); }
    // The hint clicked to the end stays, drawn as nothing, to take the clicks that follow: they
    // were meant for it, not for the entry it showed over. It stays while the pointer rests on it,
    // however slow the clicks (a click 0.6 s after the one that reached the end opened the entry
    // below), else for a double click's time after the last click; the entry then takes clicks.
    int catchingFor() const {
        if (!clicked_.isValid()) {
            return 0;
        }
        if (isVisible() && rect().contains(mapFromGlobal(QCursor::pos()))) {
            return kRestingLookMs;
        }
        const qint64 left = QApplication::doubleClickInterval() - clicked_.elapsed();
        return static_cast<int>(std::max<qint64>(left, 0));
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            clicked_.start();
            if (moreBelow()) {
                bar_->setValue(bar_->value() + std::max(bar_->singleStep(), bar_->pageStep() - height()));
            }
        }
        event->accept();
    }

    void wheelEvent(QWheelEvent* event) override { QCoreApplication::sendEvent(bar_, event); }

    void paintEvent(QPaintEvent*) override {
        if (!moreBelow()) {
            return;
        }
        QPainter painter(this);
        const QColor background = TolmSidebarPalette::background.resolved();
        QColor clear = background;
        clear.setAlpha(0);
        QLinearGradient fade(0, 0, 0, height());
        fade.setColorAt(0, clear);
        fade.setColorAt(0.6, background);
        painter.fillRect(rect(), fade);
        paintTolmIcon(painter, u"chevron_down", QRectF(0, height() - 16, width(), 14),
                      TolmSidebarPalette::secondaryText.resolved(), 12);
    }

private:
    // How often a hint the pointer rests on looks whether it still does.
    static constexpr int kRestingLookMs = 100;

    QScrollBar* bar_;
    QElapsedTimer clicked_;
};

// Return and Enter choose like Space; Up, Down, Home and End ask for another entry. True when
// handled.
bool handleSidebarKey(QAbstractButton& button, QKeyEvent* event,
                      const std::function<void(TolmSidebarStep)>& step) {
    if (event->modifiers() & ~Qt::KeypadModifier) {
        return false;
    }
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            button.click();
            return true;
        case Qt::Key_Up:
            step(TolmSidebarStep::previous);
            return true;
        case Qt::Key_Down:
            step(TolmSidebarStep::next);
            return true;
        case Qt::Key_Home:
            step(TolmSidebarStep::first);
            return true;
        case Qt::Key_End:
            step(TolmSidebarStep::last);
            return true;
        default:
            return false;
    }
}

// A sidebar entry as assistive tools read it: a page tab of the window, selected while its
// section shows, pressed to show it (Qt's own reading of a checkable button is a check box).
class SidebarRowAccessible : public QAccessibleWidget {
public:
    explicit SidebarRowAccessible(QAbstractButton* row) : QAccessibleWidget(row, QAccessible::PageTab) {
        addControllingSignal(QStringLiteral("toggled(bool)"));
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        const auto* row = static_cast<const QAbstractButton*>(widget());
        state.selectable = true;
        state.selected = row->isChecked();
        return state;
    }

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action == pressAction()) {
            static_cast<QAbstractButton*>(widget())->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface* sidebarRowAccessible(const QString&, QObject* object) {
    if (auto* row = qobject_cast<TolmSidebarRow*>(object)) {
        return new SidebarRowAccessible(row);
    }
    return nullptr;
}

}  // namespace

// ---- TolmSidebarRow ----

TolmSidebarRow::TolmSidebarRow(TolmSidebarModel* model, TolmSidebarModel::Row row, bool withBackground,
                               QWidget* parent)
    : QAbstractButton(parent), model_(model), row_(std::move(row)), withBackground_(withBackground) {
    static const bool readAsTabs = [] {
        QAccessible::installFactory(sidebarRowAccessible);
        return true;
    }();
    (void)readAsTabs;
    setObjectName(row_.id + QStringLiteral("Navigation"));
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // Reached with Tab, not taken by a click, so its focus ring shows only for the keyboard.
    setFocusPolicy(Qt::TabFocus);
    setProperty(FocusRing::kOwnRingProperty, true);
    setAccessibleName(name());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (!model_->isCompact()) {
        setToolTip(name());
    }
    connect(this, &QAbstractButton::clicked, this, [this] {
        // A click never gives the row the focus (TabFocus), so a row chosen while it has the
        // focus was chosen from the keyboard, unless the mouse pressed it.
        const bool fromKeyboard = hasFocus() && !pressedWithMouse_;
        pressedWithMouse_ = false;
        if (!fromKeyboard) {
            Q_EMIT aboutToBeChosenWithMouse();
        }
        // The button's own toggle is not the state: the selection is.
        refreshState();
        if (row_.kind == TolmSidebarModel::RowKind::groupHeader && !model_->isCompact()) {
            model_->select(row_.id);
        } else {
            model_->activate(row_.id);
        }
        if (fromKeyboard) {
            Q_EMIT chosenWithKeyboard();
        } else {
            dropStaleFocus();
        }
    });
    refreshState();
}

void TolmSidebarRow::dropStaleFocus() {
    // The keyboard left on another entry would make F6 go on to the page from there, and nothing
    // shows where it is: after a click the sidebar holds no focus, so F6 comes to the entry chosen.
    QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr || focused == this) {
        return;
    }
    for (QWidget* up = parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (qobject_cast<TolmSidebar*>(up) != nullptr) {
            if (up->isAncestorOf(focused)) {
                clearFocusUnannounced(focused);
            }
            return;
        }
    }
}

void TolmSidebarRow::refreshState() {
    setChecked(model_->isSelected(row_.id));
    setAccessibleDescription(model_->needsAttention(row_.id) ? Localizer::tr("Choose version") : QString());
    setAccessibleName(name());
    if (!model_->isCompact()) {
        setToolTip(name());
    }
    update();
}

QSize TolmSidebarRow::sizeHint() const {
    const bool compact = model_->isCompact();
    const int height = nestedLayout() ? (compact ? 30 : 35) : (compact ? 36 : 44);
    return {compact ? 44 : 180, height};
}

QSize TolmSidebarRow::minimumSizeHint() const {
    return {model_->isCompact() ? 29 : 60, sizeHint().height()};
}

QRectF TolmSidebarRow::contentBox() const {
    const bool compact = model_->isCompact();
    const bool nested = nestedLayout();
    const qreal leading = compact ? 0 : (nested ? 28 : 12);
    const qreal trailing = compact ? 0 : (nested ? 8 : 12);
    return QRectF(rect()).adjusted(leading, 0, -trailing, 0);
}

QFont TolmSidebarRow::titleFont() const {
    QFont title = font();
    title.setPixelSize(nestedLayout() ? 13 : 14);
    return title;
}

// Beside the icon's frame, before the attention dot.
QRectF TolmSidebarRow::titleBox() const {
    const bool nested = nestedLayout();
    const qreal spacing = nested ? 10 : 12;
    const QRectF content = contentBox();
    const qreal frameRight = content.left() + (nested ? 22 : 29);
    const qreal dotSpace = model_->needsAttention(row_.id) ? 8 + spacing : 0;
    return {frameRight + spacing, content.top(), content.right() - frameRight - spacing - dotSpace,
            content.height()};
}

QString TolmSidebarRow::title() const {
    return titleOf(row_.titleKey);
}

QString TolmSidebarRow::name() const {
    return titleOf(row_.nameKey != nullptr ? row_.nameKey : row_.titleKey);
}

QString TolmSidebarRow::shownTitle() const {
    if (model_->isCompact()) {
        return {};
    }
    return QFontMetrics(titleFont())
        .elidedText(title(), Qt::ElideRight, static_cast<int>(std::max<qreal>(0, titleBox().width())));
}

void TolmSidebarRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool compact = model_->isCompact();
    const bool nested = nestedLayout();
    const bool highlighted = model_->isHighlighted(row_.id);
    const bool attention = model_->needsAttention(row_.id);
    if (withBackground_ && highlighted) {
        fillRounded(painter, rect(), nested ? 6 : 7, TolmSidebarPalette::highlight.resolved());
    }

    const qreal iconSize = nested ? 18 : (compact ? 22 : 28);
    const qreal frameWidth = nested ? 22 : 29;
    const QRectF content = contentBox();

    // Compact rows centre the icon; regular rows start at the leading padding.
    const qreal frameX = compact ? content.center().x() - frameWidth / 2 : content.left();
    const QRectF frame(frameX, content.top(), frameWidth, content.height());
    const QColor iconColor =
        (highlighted ? TolmSidebarPalette::highlightIcon : TolmSidebarPalette::icon).resolved();
    paintWorkspaceGlyph(painter, row_.glyph, frame, iconColor, iconSize);

    if (compact) {
        if (attention) {
            const QPointF corner(frame.right() + 2, frame.center().y() - iconSize / 2 - 2);
            painter.setPen(Qt::NoPen);
            painter.setBrush(orange());
            painter.drawEllipse(QRectF(corner.x() - 4, corner.y() - 4, 8, 8));
        }
        return;
    }

    painter.setFont(titleFont());
    painter.setPen((highlighted ? TolmSidebarPalette::highlightText : TolmSidebarPalette::text).resolved());
    painter.drawText(titleBox(), Qt::AlignLeft | Qt::AlignVCenter, shownTitle());
    if (attention) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(orange());
        painter.drawEllipse(QRectF(content.right() - 8, content.center().y() - 4, 8, 8));
    }
    paintFocusRing(painter, *this,
                   (highlighted ? TolmSidebarPalette::highlightText : TolmSidebarPalette::text).resolved(),
                   nested ? 6 : 7);
}

void TolmSidebarRow::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        refreshState();
    }
}

void TolmSidebarRow::mousePressEvent(QMouseEvent* event) {
    pressedWithMouse_ = true;
    QAbstractButton::mousePressEvent(event);
}

void TolmSidebarRow::keyPressEvent(QKeyEvent* event) {
    pressedWithMouse_ = false;
    // The sidebar is one Tab stop, so its chevrons are not reached with Tab: Right opens a
    // group's header and Left closes it, as in a tree.
    const bool arrow = event->key() == Qt::Key_Right || event->key() == Qt::Key_Left;
    if (arrow && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        row_.kind == TolmSidebarModel::RowKind::groupHeader && row_.group && !model_->isCompact()) {
        const bool open = event->key() == (layoutDirection() == Qt::RightToLeft ? Qt::Key_Left : Qt::Key_Right);
        if (model_->isExpanded(*row_.group) != open) {
            model_->setExpanded(*row_.group, open);
        }
        return;
    }
    if (!handleSidebarKey(*this, event, [this](TolmSidebarStep step) { Q_EMIT stepRequested(step); })) {
        QAbstractButton::keyPressEvent(event);
    }
}

void TolmSidebarRow::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    if (model_->isCompact()) {
        model_->hoverEntered(row_.id);
    }
}

void TolmSidebarRow::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    if (model_->isCompact()) {
        model_->hoverLeft(row_.id);
    }
}

// ---- TolmSidebarDisclosure ----

TolmSidebarDisclosure::TolmSidebarDisclosure(TolmSidebarModel* model, ToolGroup group, QWidget* parent)
    : QAbstractButton(parent), model_(model), group_(group) {
    setFocusPolicy(Qt::TabFocus);
    setProperty(FocusRing::kOwnRingProperty, true);
    setObjectName((group == ToolGroup::office ? TolmSidebarEntries::officeGroup()
                                              : TolmSidebarEntries::utilitiesGroup())
                      .id() +
                  QStringLiteral("Disclosure"));
    setFixedSize(32, 44);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] { model_->toggleExpanded(group_); });
    refreshState();
}

void TolmSidebarDisclosure::refreshState() {
    const bool expanded = model_->isExpanded(group_);
    // The two groups' texts differ in the case of their name, as they always have.
    QString label;
    if (group_ == ToolGroup::office) {
        label = expanded ? Localizer::tr("Collapse Office") : Localizer::tr("Expand Office");
    } else {
        label = expanded ? Localizer::tr("Collapse utilities") : Localizer::tr("Expand utilities");
    }
    setToolTip(label);
    setAccessibleName(label);
    setAccessibleDescription(expanded ? Localizer::tr("Expanded") : Localizer::tr("Collapsed"));
    update();
}

void TolmSidebarDisclosure::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const auto& header = group_ == ToolGroup::office ? TolmSidebarEntries::officeGroup()
                                                     : TolmSidebarEntries::utilitiesGroup();
    const QColor color = (model_->isHighlighted(header.id()) ? TolmSidebarPalette::highlightText
                                                             : TolmSidebarPalette::secondaryText)
                             .resolved();
    paintTolmIcon(painter, model_->isExpanded(group_) ? u"chevron_down" : u"chevron_right", rect(), color,
                  12);
    paintFocusRing(painter, *this, color, 6);
}

void TolmSidebarDisclosure::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        refreshState();
    }
}

void TolmSidebarDisclosure::keyPressEvent(QKeyEvent* event) {
    if (!handleSidebarKey(*this, event, [this](TolmSidebarStep step) { Q_EMIT stepRequested(step); })) {
        QAbstractButton::keyPressEvent(event);
    }
}

// ---- TolmSidebar ----

TolmSidebar::TolmSidebar(TolmSidebarModel* model, QWidget* overlayHost, QWidget* parent)
    : QWidget(parent), model_(model), overlayHost_(overlayHost) {
    setObjectName(model->isCompact() ? QStringLiteral("compactSidebar") : QStringLiteral("sidebar"));
    const int spacing = model->isCompact() ? 4 : 6;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->setSpacing(spacing);

    auto* scroll = new QScrollArea(this);
    // The entries are the keyboard's stops; the list itself is none (its arrows would only scroll).
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    list_ = new QWidget(scroll);
    listLayout_ = new QVBoxLayout(list_);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    listLayout_->setSpacing(spacing);
    scroll->setWidget(list_);
    // The column paints its own colour behind the rows. The scroll area fills its viewport with
    // the palette's base colour and turns filling on for the widget it is given, so both are
    // turned off after the widget is set.
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    list_->setAutoFillBackground(false);
    layout->addWidget(scroll, 1);

    scroll_ = scroll;
    moreBelow_ = new MoreBelowHint(scroll);
    moreBelow_->hide();
    connect(scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, &TolmSidebar::updateMoreBelow);
    connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &TolmSidebar::updateMoreBelow);

    rebuildRows();
    // Made after the entries: Qt's Tab order is the order widgets were made in (each new one joins
    // the end of its window's chain), and Account stands below them, before the pages, which are
    // made later. Entries made anew are put back before it (orderTabStops).
    accountRow_ = new TolmSidebarRow(model_, TolmSidebarModel::accountRow(), true, this);
    layout->addWidget(accountRow_);
    watch(accountRow_);
    rows_.emplace_back(accountRow_);
    refreshRows();
    connect(model_, &TolmSidebarModel::rowsChanged, this, [this] {
        // A disclosure button's click is still on the stack: build the new rows after it.
        QMetaObject::invokeMethod(this, &TolmSidebar::rebuildRows, Qt::QueuedConnection);
    });
    connect(model_, &TolmSidebarModel::changed, this, &TolmSidebar::refreshRows);
    connect(model_, &TolmSidebarModel::hoveredItemChanged, this, &TolmSidebar::updateHoverLabel);
}

void TolmSidebar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateMoreBelow();
}

bool TolmSidebar::eventFilter(QObject* watched, QEvent* event) {
    // Tab may land on a row scrolled out of the list's view: the row comes into view. Focus the
    // keyboard did not move moves nothing: Qt gives the first entry the focus when the page's
    // control that had it goes (a recording's controls as it ends) or when the window comes back
    // without it (after a capture, which hid it), and the list stays where the user left it, with
    // the shown section's entry in view.
    if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        auto* widget = static_cast<QWidget*>(watched);
        if (FocusRing::keyboardInUse() && reason != Qt::ActiveWindowFocusReason &&
            reason != Qt::PopupFocusReason && list_->isAncestorOf(widget)) {
            scroll_->ensureWidgetVisible(widget, 0, moreBelow_->height());
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TolmSidebar::updateMoreBelow() {
    const QScrollBar* bar = scroll_->verticalScrollBar();
    moreBelow_->setGeometry(0, scroll_->height() - moreBelow_->height(), scroll_->width(),
                            moreBelow_->height());
    const auto* hint = static_cast<const MoreBelowHint*>(moreBelow_);
    const int catching = bar->value() < bar->maximum() ? 0 : hint->catchingFor();
    moreBelow_->setVisible(bar->value() < bar->maximum() || catching > 0);
    moreBelow_->update();
    moreBelow_->raise();
    if (catching > 0) {
        QTimer::singleShot(catching + 1, this, &TolmSidebar::updateMoreBelow);
    }
}

QWidget* TolmSidebar::makeGroupHeader(const TolmSidebarModel::Row& row, QWidget* parent) {
    if (model_->isCompact()) {
        auto* plain = new TolmSidebarRow(model_, row, true, parent);
        watch(plain);
        rows_.emplace_back(plain);
        return plain;
    }
    auto* header = new GroupHeader(model_, row.id, parent);
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* title = new TolmSidebarRow(model_, row, false, header);
    watch(title);
    auto* disclosure = new TolmSidebarDisclosure(model_, *row.group, header);
    watch(disclosure);
    layout->addWidget(title, 1);
    layout->addWidget(disclosure);
    rows_.emplace_back(title);
    disclosures_.emplace_back(disclosure);
    return header;
}

void TolmSidebar::rebuildRows() {
    // The keyboard's place goes with the old rows: it moves to the same entry's new row, or the
    // same group's new chevron, instead of to whatever follows in the window (often the page).
    std::optional<QString> focusedRow;
    std::optional<ToolGroup> focusedGroup;
    std::optional<ToolGroup> focusedDisclosure;
    if (QWidget* focused = QApplication::focusWidget(); focused != nullptr && list_->isAncestorOf(focused)) {
        if (auto* row = qobject_cast<TolmSidebarRow*>(focused)) {
            focusedRow = row->row().id;
            focusedGroup = row->row().group;
        } else if (auto* disclosure = qobject_cast<TolmSidebarDisclosure*>(focused)) {
            focusedDisclosure = disclosure->group();
        }
        list_->setFocus(Qt::OtherFocusReason);
    }
    while (auto* item = listLayout_->takeAt(0)) {
        if (auto* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    rows_.clear();
    disclosures_.clear();
    for (const auto& row : model_->scrollingRows()) {
        if (row.kind == TolmSidebarModel::RowKind::groupHeader) {
            listLayout_->addWidget(makeGroupHeader(row, list_));
            continue;
        }
        auto* widget = new TolmSidebarRow(model_, row, true, list_);
        watch(widget);
        rows_.emplace_back(widget);
        listLayout_->addWidget(widget);
    }
    listLayout_->addStretch(1);
    if (accountRow_ != nullptr) {  // else the first rows, made before it
        rows_.emplace_back(accountRow_);
        orderTabStops();
    }
    refreshRows();
    QWidget* refocus = nullptr;
    if (focusedRow) {
        refocus = rowFor(*focusedRow);
    } else if (focusedDisclosure) {
        refocus = disclosureFor(*focusedDisclosure);
    }
    if (refocus == nullptr && focusedGroup) {
        // The entry went with its collapsed group: the group's title stands in its place.
        const auto header =
            std::find_if(rows_.begin(), rows_.end(), [&](const QPointer<TolmSidebarRow>& row) {
                return row && row->row().kind == TolmSidebarModel::RowKind::groupHeader &&
                       row->row().group == focusedGroup;
            });
        refocus = header != rows_.end() ? header->data() : nullptr;
    }
    if (refocus != nullptr) {
        // New rows show once the layout's queued calls have run; a hidden one takes no focus.
        QMetaObject::invokeMethod(
            this,
            [target = QPointer<QWidget>(refocus), list = QPointer<QWidget>(list_)] {
                if (target && list && list->hasFocus()) {
                    target->setFocus(Qt::OtherFocusReason);
                }
            },
            Qt::QueuedConnection);
    }
}

void TolmSidebar::orderTabStops() {
    // Rows made anew join the end of the window's Tab chain, after the pages made so far, and pages
    // made later would come between them and Account. Account keeps its place, before the pages:
    // the rows are put after it in the order they read, then Account after the last of them. (Qt
    // leaves a widget where it is when the last one before it that takes the focus is already the
    // one it is to follow; the old rows, going now, still stand just before Account, so Account
    // always moves.)
    QWidget* previous = accountRow_;
    for (const auto& row : rows_) {
        if (!row || row == accountRow_) {
            continue;
        }
        QWidget::setTabOrder(previous, row);
        previous = row;
        // A group's chevron stands beside its title.
        if (row->row().kind == TolmSidebarModel::RowKind::groupHeader && row->row().group) {
            if (TolmSidebarDisclosure* disclosure = disclosureFor(*row->row().group)) {
                QWidget::setTabOrder(previous, disclosure);
                previous = disclosure;
            }
        }
    }
    QWidget::setTabOrder(previous, accountRow_);
}

void TolmSidebar::refreshRows() {
    for (const auto& row : rows_) {
        if (row) {
            row->refreshState();
            if (auto* parent = row->parentWidget(); parent != list_) {
                parent->update();
            }
        }
    }
    for (const auto& disclosure : disclosures_) {
        if (disclosure) {
            disclosure->refreshState();
        }
    }
    // A section chosen from elsewhere (a hub's card, the tray, a file opened from outside) shows
    // its entry, which may lie below the list's view.
    if (model_->selection() != shownSelection_) {
        shownSelection_ = model_->selection();
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (TolmSidebarRow* row = selectedRow(); row != nullptr && list_->isAncestorOf(row)) {
                    scroll_->ensureWidgetVisible(row, 0, moreBelow_->height());
                }
            },
            Qt::QueuedConnection);
    }
}

void TolmSidebar::watch(TolmSidebarRow* row) {
    row->installEventFilter(this);
    connect(row, &TolmSidebarRow::chosenWithKeyboard, this, &TolmSidebar::pageChosenWithKeyboard);
    connect(row, &TolmSidebarRow::aboutToBeChosenWithMouse, this, &TolmSidebar::pageAboutToBeChosenWithMouse);
    connect(row, &TolmSidebarRow::stepRequested, this,
            [this, row](TolmSidebarStep step) { stepFrom(row, step); });
}

void TolmSidebar::watch(TolmSidebarDisclosure* disclosure) {
    disclosure->installEventFilter(this);
    connect(disclosure, &TolmSidebarDisclosure::stepRequested, this,
            [this, disclosure](TolmSidebarStep step) { stepFrom(disclosure, step); });
}

void TolmSidebar::stepFrom(QWidget* from, TolmSidebarStep step) {
    std::vector<TolmSidebarRow*> entries;
    for (const auto& row : rows_) {
        if (row && row->isVisible()) {
            entries.push_back(row);
        }
    }
    if (entries.empty()) {
        return;
    }
    // A chevron stands for its group's header, on the same line.
    const auto at = std::find_if(entries.begin(), entries.end(), [from](TolmSidebarRow* row) {
        if (row == from) {
            return true;
        }
        const auto* disclosure = qobject_cast<const TolmSidebarDisclosure*>(from);
        return disclosure != nullptr && row->row().kind == TolmSidebarModel::RowKind::groupHeader &&
               row->row().group == disclosure->group();
    });
    const auto here = static_cast<std::ptrdiff_t>(at == entries.end() ? 0 : at - entries.begin());
    const auto last = static_cast<std::ptrdiff_t>(entries.size()) - 1;
    std::ptrdiff_t next = here;
    switch (step) {
        case TolmSidebarStep::previous:
            next = std::max<std::ptrdiff_t>(here - 1, 0);
            break;
        case TolmSidebarStep::next:
            next = std::min(here + 1, last);
            break;
        case TolmSidebarStep::first:
            next = 0;
            break;
        case TolmSidebarStep::last:
            next = last;
            break;
    }
    entries[static_cast<std::size_t>(next)]->setFocus(Qt::TabFocusReason);
}

TolmSidebarRow* TolmSidebar::rowFor(const QString& id) const {
    for (const auto& row : rows_) {
        if (row && row->row().id == id) {
            return row;
        }
    }
    return nullptr;
}

TolmSidebarRow* TolmSidebar::selectedRow() const {
    TolmSidebarRow* highlighted = nullptr;
    for (const auto& row : rows_) {
        if (!row) {
            continue;
        }
        if (model_->isSelected(row->row().id)) {
            return row;
        }
        if (highlighted == nullptr && model_->isHighlighted(row->row().id)) {
            highlighted = row;  // the header of a folded group holding the selection
        }
    }
    if (highlighted != nullptr) {
        return highlighted;
    }
    return rows_.empty() ? accountRow_ : rows_.front().data();
}

TolmSidebarDisclosure* TolmSidebar::disclosureFor(ToolGroup group) const {
    for (const auto& disclosure : disclosures_) {
        if (disclosure && disclosure->group() == group) {
            return disclosure;
        }
    }
    return nullptr;
}

QWidget* TolmSidebar::hoverLabel() const {
    return hoverLabel_;
}

void TolmSidebar::updateHoverLabel() {
    if (hoverLabel_) {
        hoverLabel_->hide();
        hoverLabel_->deleteLater();
        hoverLabel_.clear();
    }
    const auto& hovered = model_->hoveredItem();
    if (!hovered || !model_->isCompact()) {
        return;
    }
    auto* row = rowFor(*hovered);
    QWidget* host = overlayHost_ ? overlayHost_.data() : parentWidget();
    if (row == nullptr || host == nullptr) {
        return;
    }
    auto* label = new HoverLabel(row->name(), host);  // not held to the column's width
    // 8 points right of the rail, centred on the row.
    const QPoint railTopRight = mapTo(window(), QPoint(width(), 0));
    const QPoint rowCentre = row->mapTo(window(), QPoint(0, row->height() / 2));
    const QPoint inHost = host->mapFrom(window(), QPoint(railTopRight.x() + 8, rowCentre.y() - 13));
    label->move(inHost);
    label->show();
    label->raise();
    hoverLabel_ = label;
}

}  // namespace brimvale
