#include "utilities/panels/utility_panel.h"

#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <xcb/xcb.h>

#include <cstdint>

namespace brimvale {

namespace {

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(qstrlen(name)), name), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    free(reply);
    return atom;
}

// What a panel tells the window manager, set each time before it maps (a manager drops
// _NET_WM_STATE when a window is withdrawn; Qt adds its own states to what it finds there): on
// every desktop (EWMH's desktop "all"), as a capture tool's panel must follow the user from one
// desktop to the next, and in no taskbar or pager, where a small tool panel is no window of its
// own to switch to.
void prepareForMapping(QWidget& window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr) {
        return;
    }
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t desktop = internAtom(connection, "_NET_WM_DESKTOP");
    if (desktop != xcb_atom_t{XCB_ATOM_NONE}) {
        const std::uint32_t all = 0xFFFFFFFF;
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, desktop, XCB_ATOM_CARDINAL, 32, 1, &all);
    }
    const xcb_atom_t state = internAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipped[] = {internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                  internAtom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    if (state != xcb_atom_t{XCB_ATOM_NONE}) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, 2, skipped);
    }
    xcb_flush(connection);
}

}  // namespace

UtilityPanel::UtilityPanel(const QString& title, QSize size, bool takesFocus, bool clearBackground, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          (takesFocus ? Qt::WindowFlags() : Qt::WindowDoesNotAcceptFocus)) {
    setAttribute(Qt::WA_ShowWithoutActivating, !takesFocus);
    setWindowTitle(title);  // what window lists and switchers read
    setFixedSize(size);
    clear_ = clearBackground;
    setAttribute(Qt::WA_TranslucentBackground, clearBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    winId();  // a window id at once: the capture window registry lists the panel by it
}

void UtilityPanel::setVisible(bool visible) {
    if (visible && !isVisible()) {
        prepareForMapping(*this);
    }
    QWidget::setVisible(visible);
}

void UtilityPanel::setContent(QWidget* content) {
    if (content_ != nullptr) {
        content_->deleteLater();
        layout()->removeWidget(content_);
    }
    content_ = content;
    if (content_ != nullptr) {
        content_->setParent(this);
        layout()->addWidget(content_);
        content_->show();
    }
}

void UtilityPanel::paintEvent(QPaintEvent*) {
    if (!clear_) {
        QPainter painter(this);
        painter.fillRect(rect(), surface.resolved());
    }
}

void UtilityPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragging_ = true;
        dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }
    QWidget::mousePressEvent(event);
}

void UtilityPanel::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_ && (event->buttons() & Qt::LeftButton) != 0) {
        move(event->globalPosition().toPoint() - dragOffset_);
    } else {
        dragging_ = false;
    }
    QWidget::mouseMoveEvent(event);
}

void UtilityPanel::enterEvent(QEnterEvent* event) {
    Q_EMIT hovered(true);
    QWidget::enterEvent(event);
}

void UtilityPanel::leaveEvent(QEvent* event) {
    Q_EMIT hovered(false);
    QWidget::leaveEvent(event);
}

}  // namespace brimvale
