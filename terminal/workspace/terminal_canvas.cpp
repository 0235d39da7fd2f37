/*
 * Turns the selected tab's layout into child widgets: one pane view per leaf of the split tree and
 * one divider per split. Changes go out to the workspace model, and its signals come back into
 * rebuild, which keeps the pane views whose session is the same and makes the dividers anew. One
 * recursive function computes the rectangles for building, resizing and dragging, so they agree to
 * the pixel. Terminal surfaces belong to their sessions; a pane only borrows one as a child and
 * has to let it go before it is deleted.
 */
#include "terminal/workspace/terminal_canvas.h"

#include "foundation/keyboard/focus_hand_back.h"
#include "foundation/localization/localizer.h"
#include "terminal/plinket/surface_container_view.h"
#include "terminal/workspace/terminal_palette.h"
#include "terminal/workspace/terminal_session.h"
#include "terminal/workspace/terminal_suggestion_popup.h"
#include "terminal/workspace/terminal_workspace_model.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <functional>

namespace brimvale {

namespace {

// Taken off a split's length before the fraction is applied, both in layOut and while dragging, so
// the two must use the same value.
constexpr int kDivider = 7;
constexpr qreal kCornerRadius = 5;
constexpr double kKeyboardStep = 0.05;

// A divider between the two children of one split. Dragging moves it; the fraction is stored
// when the drag ends, and for every arrow-key step.
class SplitDivider : public QWidget {
public:
    // The area comes as a function, called on each drag movement, because the canvas may have
    // changed size since the divider was made.
    SplitDivider(TerminalWorkspaceModel& model, QUuid splitID, TerminalSplitDirection direction, double fraction,
                 std::function<QRect()> area, QWidget* parent)
        : QWidget(parent), model_(model), splitID_(splitID), direction_(direction), fraction_(fraction),
          area_(std::move(area)) {
        // A split to the right puts its children side by side, so its divider is an upright bar
        // that moves horizontally.
        setCursor(direction == TerminalSplitDirection::right ? Qt::SplitHCursor : Qt::SplitVCursor);
        setFocusPolicy(Qt::TabFocus);
        setObjectName(QStringLiteral("terminalSplitDivider-") +
                      (direction == TerminalSplitDirection::right ? QStringLiteral("right") : QStringLiteral("down")));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), terminal_palette::navy800);
        painter.setPen(hasFocus() ? terminal_palette::sky300 : terminal_palette::slate550);
        if (direction_ == TerminalSplitDirection::right) {
            painter.drawLine(width() / 2, 0, width() / 2, height());
        } else {
            painter.drawLine(0, height() / 2, width(), height() / 2);
        }
    }
    void mousePressEvent(QMouseEvent* event) override { dragging_ = event->button() == Qt::LeftButton; }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!dragging_) {
            return;
        }
        const QRect area = area_();
        // Measured in the parent's coordinates, because the divider itself moves under the pointer
        // during the drag.
        const QPoint at = parentWidget()->mapFromGlobal(event->globalPosition().toPoint());
        const double extent = direction_ == TerminalSplitDirection::right ? area.width() - kDivider : area.height() - kDivider;
        // An area no longer than the divider leaves nothing to share out, and the division below
        // would be by zero or a negative length.
        if (extent <= 0) {
            return;
        }
        const double offset = direction_ == TerminalSplitDirection::right ? at.x() - area.left() : at.y() - area.top();
        // With an area 407 wide the extent is 400, so a pointer 100 pixels in gives 0.25. The
        // clamp keeps either child from being dragged away entirely.
        fraction_ = std::clamp(offset / extent, TerminalLayout::kMinimumFraction, TerminalLayout::kMaximumFraction);
        // Rounded as in layOut, so the divider does not jump when the layout is computed from the
        // stored fraction. Only the divider moves until then; the panes keep their size during the
        // drag.
        const int position = static_cast<int>(std::round(fraction_ * extent));
        if (direction_ == TerminalSplitDirection::right) {
            move(area.left() + position, y());
        } else {
            move(x(), area.top() + position);
        }
    }
    void mouseReleaseEvent(QMouseEvent*) override {
        if (dragging_) {
            // Cleared before the model call, since a stateChanged from the model runs rebuild,
            // which replaces the dividers.
            dragging_ = false;
            model_.setSplitFraction(splitID_, fraction_);
        }
    }
    // Only the two arrows along the split's direction move it; other keys go on to the base class.
    // The step is added to the fraction the divider holds, which is not changed here: a rebuilt
    // divider receives its fraction from the layout.
    void keyPressEvent(QKeyEvent* event) override {
        const bool horizontal = direction_ == TerminalSplitDirection::right;
        double step = 0;
        if ((horizontal && event->key() == Qt::Key_Left) || (!horizontal && event->key() == Qt::Key_Up)) {
            step = -kKeyboardStep;
        } else if ((horizontal && event->key() == Qt::Key_Right) || (!horizontal && event->key() == Qt::Key_Down)) {
            step = kKeyboardStep;
        } else {
            QWidget::keyPressEvent(event);
            return;
        }
        model_.setSplitFraction(splitID_, fraction_ + step);
    }

private:
    TerminalWorkspaceModel& model_;
    QUuid splitID_;
    TerminalSplitDirection direction_;
    double fraction_;
    std::function<QRect()> area_;
    bool dragging_ = false;
};

// Adds the rectangles of a whole subtree to the geometry. A split's divider is recorded before
// those of its children, first child before second, and placeChildren relies on that order. For an
// area 407 wide split to the right at 0.5, the first child takes 0 to 199, the divider 200 to 206
// and the second child 207 to 406.
void layOut(const TerminalLayout& layout, const QRect& area, TerminalCanvas::Geometry& geometry) {
    const auto split = layout.splitNode();
    if (!split) {
        geometry.panes[layout.paneID()] = area;
        return;
    }
    const bool right = split->direction == TerminalSplitDirection::right;
    // An area narrower than the divider gives both children zero length instead of a negative one.
    const int extent = std::max(0, (right ? area.width() : area.height()) - kDivider);
    // Only the first child's length is rounded; the second takes the rest, so no pixel is lost. An
    // extent of 401 at 0.5 gives 201 and 200.
    const int first = static_cast<int>(std::round(split->fraction * extent));
    QRect a;
    QRect divider;
    QRect b;
    if (right) {
        a = QRect(area.left(), area.top(), first, area.height());
        divider = QRect(area.left() + first, area.top(), kDivider, area.height());
        // QRect::right() is the last column inside the rectangle, hence the 1 added to reach the
        // column after the divider.
        b = QRect(divider.right() + 1, area.top(), extent - first, area.height());
    } else {
        a = QRect(area.left(), area.top(), area.width(), first);
        divider = QRect(area.left(), area.top() + first, area.width(), kDivider);
        b = QRect(area.left(), divider.bottom() + 1, area.width(), extent - first);
    }
    geometry.dividers.emplace_back(split->id, divider);
    layOut(layout.first(), a, geometry);
    layOut(layout.second(), b, geometry);
}

// The close button's cross, drawn in the header's symbol colour.
QIcon closeSymbol() {
    // Twice the 10 pixel icon size set on the button, so the cross is scaled down when drawn.
    QPixmap pixmap(QSize(20, 20));
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(terminal_palette::mist200, 2.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(4, 4), QPointF(16, 16));
    painter.drawLine(QPointF(16, 4), QPointF(4, 16));
    return QIcon(pixmap);
}

}  // namespace

// The number only forms the title and the object names; the pane ID is what ties the view to the
// model.
TerminalPaneView::TerminalPaneView(TerminalWorkspaceModel& model, QUuid paneID, int number, QWidget* parent)
    : QWidget(parent), model_(model), paneID_(paneID) {
    setObjectName(QStringLiteral("terminalPane-%1").arg(number));
    QFont headerFont = font();
    headerFont.setPixelSize(12);
    headerFont.setWeight(QFont::Medium);

    focusButton_ = new QPushButton(Localizer::tr("Shell %lld", number), this);
    focusButton_->setObjectName(QStringLiteral("terminalFocusPane-%1").arg(number));
    focusButton_->setFlat(true);
    // The header buttons never take keyboard focus, so a click on them does not pull it out of a
    // shell.
    focusButton_->setFocusPolicy(Qt::NoFocus);
    focusButton_->setFont(headerFont);
    focusButton_->setCursor(Qt::PointingHandCursor);
    focusButton_->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; text-align: left; padding-left: 9px; "
                       "border: none; background: transparent; }")
            .arg(terminal_palette::mist100.name()));
    connect(focusButton_, &QPushButton::clicked, this, [this] {
        model_.focusPane(paneID_);
        focusSurface();
    });

    closeButton_ = new QToolButton(this);
    closeButton_->setObjectName(QStringLiteral("terminalClosePane-%1").arg(number));
    closeButton_->setToolTip(Localizer::tr("Close Pane"));
    closeButton_->setAccessibleName(Localizer::tr("Close Pane"));
    closeButton_->setAutoRaise(true);
    closeButton_->setFocusPolicy(Qt::NoFocus);
    closeButton_->setIcon(closeSymbol());
    closeButton_->setIconSize(QSize(10, 10));
    closeButton_->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    connect(closeButton_, &QToolButton::clicked, this, [this] { model_.closePane(paneID_); });

    banner_ = new QWidget(this);
    banner_->setAutoFillBackground(true);
    QPalette bannerPalette = banner_->palette();
    bannerPalette.setColor(QPalette::Window, terminal_palette::navy750);
    bannerPalette.setColor(QPalette::WindowText, terminal_palette::mist100);
    banner_->setPalette(bannerPalette);
    auto* row = new QHBoxLayout(banner_);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(8);
    bannerLabel_ = new QLabel(banner_);
    bannerLabel_->setWordWrap(true);
    QFont caption = bannerLabel_->font();
    caption.setPointSizeF(caption.pointSizeF() * 0.9);
    bannerLabel_->setFont(caption);
    // Room for two lines of text; a longer failure message is cut off.
    bannerLabel_->setMaximumHeight(2 * QFontMetrics(caption).lineSpacing() + 2);
    row->addWidget(bannerLabel_, 1);
    restartButton_ = new QPushButton(Localizer::tr("Restart Shell"), banner_);
    restartButton_->setObjectName(QStringLiteral("terminalRestartPane-%1").arg(number));
    row->addWidget(restartButton_);
    connect(restartButton_, &QPushButton::clicked, this, [this] {
        model_.focusPane(paneID_);
        // The session pointer is a QPointer and turns null if the session is destroyed while the
        // pane still stands.
        if (session_) {
            session_->restart();
        }
        focusSurface();
    });
    banner_->hide();
    // Comes last, because attaching lays out the pane and updates the banner, and both use the
    // widgets created above without null checks.
    attachSession();
}

TerminalPaneView::~TerminalPaneView() {
    // Has to happen here, before the QWidget destructor deletes the remaining children, the
    // borrowed surface among them.
    releaseSurface();
}

void TerminalPaneView::releaseSurface() {
    // The surface may have been given to another parent in the meantime; then it is left as it is
    // and only the pointer is dropped.
    if (surface_ && surface_->parentWidget() == this) {
        surface_->setRenderVisible(false);
        surface_->setWantsFocus(false);
        surface_->setProperty(FocusHandBack::kShowsADocument, false);
        surface_->hide();
        surface_->setParent(nullptr);
    }
    surface_ = nullptr;
}

void TerminalPaneView::focusSurface() {
    if (surface_) {
        surface_->setWantsFocus(true);
        surface_->requestFocus();
    }
}

// Without a session the pane stays an empty frame with no surface and no popup; rebuild does not
// keep such a view, so the next one tries again with a new view. Otherwise the order is popup,
// surface, start, status.
void TerminalPaneView::attachSession() {
    session_ = model_.sessionForPane(paneID_);
    if (!session_) {
        return;
    }
    // Runs once now and again whenever the session changes its surface; the old surface is
    // released first.
    auto showSurface = [this] {
        releaseSurface();
        surface_ = session_->surface();
        surface_->setParent(this);
        // Carries the pane's number over: "terminalFocusPane-2" becomes "terminalSurface-2".
        surface_->setObjectName(focusButton_->objectName().replace(QStringLiteral("terminalFocusPane-"),
                                                                   QStringLiteral("terminalSurface-")));
        surface_->onFocus = [this] { model_.focusPane(paneID_); };
        surface_->setRenderVisible(true);
        surface_->setWantsFocus(focused_);
        // The focused pane's shell is the page's typing surface.
        surface_->setProperty(FocusHandBack::kShowsADocument, focused_);
        // The pane's own size has not changed, so Qt sends no resize event; the handler ignores
        // its argument and is called directly to place the new surface.
        resizeEvent(nullptr);
        surface_->show();
        if (popup_) {
            // A newly added child lies on top of its siblings and would cover the popup.
            popup_->raise();
        }
        Q_EMIT surfaceShown();
    };
    popup_ = new TerminalSuggestionPopup(session_->suggestions(), this);
    connect(popup_, &TerminalSuggestionPopup::accepted, this, [this](const TerminalSuggestion& suggestion) {
        if (!session_) {
            return;
        }
        session_->suggestions()->acceptSuggestion(suggestion.text, suggestion.addsSpace);
        model_.focusPane(paneID_);
        focusSurface();
    });
    connect(session_, &TerminalSession::surfaceChanged, this, [this, showSurface] {
        showSurface();
        surface_->requestFocus();
    });
    connect(session_, &TerminalSession::statusChanged, this, &TerminalPaneView::updateStatus);
    showSurface();
    // A session outlives its pane view, for instance when another tab is selected and then this
    // one again; only a session that was never started is started here.
    if (session_->status() == TerminalSession::Status::idle) {
        session_->start();
    }
    // The shell may have ended before this view connected to statusChanged, so the banner cannot
    // wait for the signal.
    updateStatus();
}

std::vector<QWidget*> TerminalPaneView::tabStops() const {
    std::vector<QWidget*> stops;
    if (surface_ && surface_->parentWidget() == this) {
        stops.push_back(surface_);
    }
    // Listed even while the banner is hidden; Tab passes over hidden widgets, and the order need
    // not change when the shell ends.
    stops.push_back(restartButton_);
    return stops;
}

void TerminalPaneView::updateStatus() {
    if (!session_) {
        return;
    }
    using Status = TerminalSession::Status;
    const Status status = session_->status();
    // The text is set before the visibility check below, so a banner already on screen still gets
    // the new reason.
    if (status == Status::exited) {
        bannerLabel_->setText(Localizer::tr("Shell exited with code %d.", session_->exitStatus()));
    } else if (status == Status::failed) {
        bannerLabel_->setText(session_->failure());
    }
    const bool ended = status == Status::exited || status == Status::failed;
    if (ended != banner_->isVisible()) {
        banner_->setVisible(ended);
        // The banner takes its height from the terminal, so the pane is laid out again when it
        // appears or goes.
        resizeEvent(nullptr);
    }
}

// Rebuild calls this for new and kept views alike. The flag is stored as well, because a surface
// that arrives later takes its focus state from it.
void TerminalPaneView::setFocusedPane(bool focused) {
    focused_ = focused;
    if (surface_) {
        surface_->setWantsFocus(focused);
        surface_->setProperty(FocusHandBack::kShowsADocument, focused);
    }
    update();
}

void TerminalPaneView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moved in by half a pixel, so the one pixel outline falls on whole pixels.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(terminal_palette::navy900);
    painter.drawRoundedRect(frame, kCornerRadius, kCornerRadius);
    // The header's background and the line under it.
    QPainterPath header;
    header.addRoundedRect(frame, kCornerRadius, kCornerRadius);
    painter.save();
    // The header fills the full rounded shape but is clipped to its top strip, which rounds its
    // upper corners and leaves its lower edge straight.
    painter.setClipRect(QRectF(0, 0, width(), kHeaderHeight));
    painter.setBrush(terminal_palette::navy750);
    painter.drawPath(header);
    painter.restore();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(terminal_palette::slate550);
    painter.drawLine(1, kHeaderHeight, width() - 2, kHeaderHeight);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(focused_ ? terminal_palette::slate400 : terminal_palette::slate550, 1));
    painter.setBrush(Qt::NoBrush);
    // Drawn last, so that the fills do not cover the outline.
    painter.drawRoundedRect(frame, kCornerRadius, kCornerRadius);
}

// For a pane 200 by 300 without a banner, the terminal is 198 wide and runs from 29 to 298, 270
// high; a banner 40 high cuts it to 230. The title button takes 170 pixels from 1, and the close
// button follows at 171. The max calls keep a tiny pane from getting negative sizes.
void TerminalPaneView::resizeEvent(QResizeEvent*) {
    const int inset = 1;
    focusButton_->setGeometry(inset, inset, std::max(0, width() - 2 * inset - kHeaderHeight),
                              kHeaderHeight - inset);
    closeButton_->setGeometry(width() - inset - kHeaderHeight, inset, kHeaderHeight, kHeaderHeight - inset);
    const int bannerHeight = banner_->isVisible() ? banner_->sizeHint().height() : 0;
    const int top = kHeaderHeight + 1;
    const int bottom = height() - inset - bannerHeight;
    const QRect terminal(inset, top, std::max(0, width() - 2 * inset), std::max(0, bottom - top));
    if (surface_) {
        surface_->setGeometry(terminal);
    }
    banner_->setGeometry(inset, bottom, std::max(0, width() - 2 * inset), bannerHeight);
    if (popup_) {
        popup_->setTerminalArea(terminal);
    }
}

TerminalCanvas::TerminalCanvas(TerminalWorkspaceModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, terminal_palette::navy800);
    setPalette(palette);
    connect(&model_, &TerminalWorkspaceModel::stateChanged, this, &TerminalCanvas::rebuild);
    connect(&model_, &TerminalWorkspaceModel::sessionsChanged, this, &TerminalCanvas::rebuild);
    rebuild();
}

TerminalCanvas::~TerminalCanvas() {
    // The surfaces leave before the panes are deleted as children of the canvas; the pane
    // destructors then find nothing to release.
    for (auto& [id, pane] : panes_) {
        pane->releaseSurface();
    }
}

TerminalCanvas::Geometry TerminalCanvas::geometry(const TerminalLayout& layout, const QRect& area) {
    Geometry result;
    layOut(layout, area, result);
    return result;
}

TerminalPaneView* TerminalCanvas::paneView(const QUuid& paneID) const {
    const auto found = panes_.find(paneID);
    return found == panes_.end() ? nullptr : found->second;
}

// Brings the widgets in line with the model: drops panes no longer wanted, makes the missing ones,
// replaces the dividers, then places, shows and orders them for Tab.
void TerminalCanvas::rebuild() {
    const TerminalProject* project = model_.state().selectedProject();
    const TerminalTab* tab = project ? project->selectedTab() : nullptr;
    std::map<QUuid, TerminalSession*> wanted;
    if (tab != nullptr) {
        for (const QUuid& pane : tab->layout.paneIDs()) {
            wanted[pane] = model_.sessionForPane(pane);
        }
    }
    // Keep pane views whose session is unchanged, so a focused shell keeps its focus.
    std::map<QUuid, TerminalPaneView*> kept;
    for (auto& [id, pane] : panes_) {
        // A view is kept only if its pane is still in the tab and has the same session as when the
        // view was made. The recorded pointer is only compared, never followed, so it may outlive
        // its session.
        const auto found = wanted.find(id);
        if (found != wanted.end() && found->second != nullptr && model_.sessionForPane(id) == found->second &&
            pane->property("session").value<void*>() == found->second) {
            kept[id] = pane;
        } else {
            pane->releaseSurface();
            delete pane;
        }
    }
    panes_ = std::move(kept);
    // A divider receives its direction and fraction only on construction, so it is replaced and
    // not updated.
    qDeleteAll(dividers_);
    dividers_.clear();
    // With no tab selected the layout stays empty, which makes placeChildren and orderTabStops
    // return at once.
    layout_.reset();
    if (tab == nullptr) {
        return;
    }
    layout_ = tab->layout;
    tabID_ = tab->id;
    int number = 0;
    for (const QUuid& pane : tab->layout.paneIDs()) {
        ++number;
        if (!panes_.contains(pane)) {
            auto* view = new TerminalPaneView(model_, pane, number, this);
            // The constructor has already shown its surface by now, so this connection catches
            // only later changes; the call at the end of rebuild orders the first one.
            connect(view, &TerminalPaneView::surfaceShown, this, &TerminalCanvas::orderTabStops);
            view->setProperty("session", QVariant::fromValue<void*>(model_.sessionForPane(pane)));
            panes_[pane] = view;
        }
        panes_[pane]->setFocusedPane(pane == tab->focusedPaneID);
    }
    const Geometry g = geometry(*layout_, rect());
    for (const auto& [splitID, area] : g.dividers) {
        std::optional<TerminalLayout::Split> split;
        std::function<void(const TerminalLayout&)> find = [&](const TerminalLayout& node) {
            if (const auto s = node.splitNode()) {
                if (s->id == splitID) {
                    split = s;
                    return;
                }
                find(node.first());
                find(node.second());
            }
        };
        find(*layout_);
        const QUuid id = splitID;
        // Outlives this loop inside the divider, so it copies the ID and computes the area from
        // the current layout and size. An ID no longer in the layout gives an empty rectangle,
        // which the drag ignores.
        auto areaOf = [this, id] {
            // The area the split divides: its divider's rectangle grown over both children.
            const Geometry now = geometry(*layout_, rect());
            QRect united;
            std::function<void(const TerminalLayout&, const QRect&)> walk = [&](const TerminalLayout& node,
                                                                                const QRect& nodeArea) {
                const auto s = node.splitNode();
                if (!s) {
                    return;
                }
                if (s->id == id) {
                    united = nodeArea;
                    return;
                }
                // A child's area is not in the geometry when that child is itself a split; the
                // union of its panes' rectangles restores it, inner dividers included.
                const Geometry inner = geometry(node, nodeArea);
                QRect firstArea;
                QRect secondArea;
                for (const QUuid& pane : node.first().paneIDs()) {
                    firstArea = firstArea.united(inner.panes.at(pane));
                }
                for (const QUuid& pane : node.second().paneIDs()) {
                    secondArea = secondArea.united(inner.panes.at(pane));
                }
                walk(node.first(), firstArea);
                walk(node.second(), secondArea);
            };
            walk(*layout_, rect());
            (void)now;
            return united;
        };
        auto* divider = new SplitDivider(model_, splitID, split->direction, split->fraction, areaOf, this);
        divider->show();
        dividers_.push_back(divider);
    }
    // Placed before they are shown, so new panes do not appear at a default position first.
    placeChildren();
    for (auto& [id, pane] : panes_) {
        pane->show();
    }
    orderTabStops();
}

void TerminalCanvas::setTabStopsAfter(QWidget* before) {
    tabStopsAfter_ = before;
    orderTabStops();
}

void TerminalCanvas::orderTabStops() {
    if (!tabStopsAfter_ || !layout_) {
        return;
    }
    QWidget* previous = tabStopsAfter_;
    // Holds the last stop by reference, so the chain continues across the calls even though
    // for_each copies the function. Two panes give: the given widget, shell 1, restart 1, shell 2,
    // restart 2, then the dividers.
    const auto follow = [&previous](QWidget* stop) {
        QWidget::setTabOrder(previous, stop);
        previous = stop;
    };
    for (const QUuid& id : layout_->paneIDs()) {
        if (const TerminalPaneView* pane = paneView(id)) {
            const std::vector<QWidget*> stops = pane->tabStops();
            std::for_each(stops.begin(), stops.end(), follow);
        }
    }
    std::for_each(dividers_.begin(), dividers_.end(), follow);
}

void TerminalCanvas::placeChildren() {
    if (!layout_) {
        return;
    }
    const Geometry g = geometry(*layout_, rect());
    for (const auto& [id, area] : g.panes) {
        if (auto* pane = paneView(id)) {
            pane->setGeometry(area);
        }
    }
    // Dividers are matched by position, not by ID: rebuild created them in the order geometry
    // lists them for the same layout.
    for (std::size_t i = 0; i < dividers_.size() && i < g.dividers.size(); ++i) {
        dividers_[i]->setGeometry(g.dividers[i].second);
    }
}

void TerminalCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeChildren();
}

}  // namespace brimvale
