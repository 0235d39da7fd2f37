/*
 * Shows the session's request as a row of controls and writes each edit back to the session. The
 * controls are built once; refresh() then sets their text, visibility and button role from the
 * session whenever the request or one of the running states changes. Edits copy the request,
 * change one field and set it again, so the session stays the one source of truth and the change
 * comes back through refresh(). arrange() runs after each refresh and resize and moves the address
 * between the control row and a row of its own.
 */
#include "apidebugger/workspace/api_address_bar.h"

#include "apidebugger/controls/api_colors.h"
#include "apidebugger/engine/session/request_session.h"
#include "foundation/localization/localizer.h"
#include "tasks/tasks_button_style.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_palette.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QResizeEvent>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace brimvale {

namespace {

// Protocol names are the same in each language, so they do not pass through Localizer. The return
// after the switch covers a value outside the enum.
QString protocolTitle(ApiProtocolKind kind) {
    switch (kind) {
        case ApiProtocolKind::http:
            return QStringLiteral("HTTP");
        case ApiProtocolKind::graphQL:
            return QStringLiteral("GraphQL");
        case ApiProtocolKind::grpc:
            return QStringLiteral("gRPC");
        case ApiProtocolKind::webSocket:
            return QStringLiteral("WebSocket");
    }
    return {};
}

// arrange() also measures this text to decide when the address needs its own row, so a longer
// example makes the bar break into two rows at a greater width.
QString addressPlaceholder(ApiProtocolKind kind) {
    switch (kind) {
        case ApiProtocolKind::http:
            return QStringLiteral("https://api.example.com/users");
        case ApiProtocolKind::graphQL:
            return QStringLiteral("https://api.example.com/graphql");
        case ApiProtocolKind::grpc:
            return QStringLiteral("localhost:50051");
        case ApiProtocolKind::webSocket:
            return QStringLiteral("wss://echo.example.com/socket");
    }
    return {};
}

// Sets two roles because it serves two kinds of widget: a tool button draws its text with
// ButtonText, a label with WindowText.
void colorMethodLabel(QWidget* widget, const QString& method) {
    QPalette colors = widget->palette();
    colors.setColor(QPalette::ButtonText, apiMethodColor(method).resolved());
    colors.setColor(QPalette::WindowText, apiMethodColor(method).resolved());
    widget->setPalette(colors);
}

}  // namespace

void ApiAddressBar::focusAddress() {
    address_->setFocus(Qt::OtherFocusReason);
}

// Creates the controls for all four protocols up front and lets refresh() show those that fit the
// kind. refresh() touches each of them, so it must come after the last one is created.
ApiAddressBar::ApiAddressBar(ApiRequestSession& session, QWidget* parent)
    : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("apiAddressBar"));
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(16, 0, 16, 10);
    rows->setSpacing(8);
    auto* row = new QHBoxLayout;
    controls_ = row;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    rows->addLayout(row);

    protocol_ = new QToolButton(this);
    protocol_->setObjectName(QStringLiteral("apiProtocolMenu"));
    protocol_->setToolTip(Localizer::tr("Protocol"));
    protocol_->setAccessibleName(Localizer::tr("Protocol"));
    protocol_->setPopupMode(QToolButton::InstantPopup);
    protocol_->setFont(tasksFont(13, QFont::Medium));
    auto* protocols = new QMenu(protocol_);
    // The order here is just the menu's order: each action captures its kind, so nothing depends
    // on the position.
    for (ApiProtocolKind kind : {ApiProtocolKind::http, ApiProtocolKind::graphQL, ApiProtocolKind::grpc,
                                 ApiProtocolKind::webSocket}) {
        QAction* action = protocols->addAction(protocolTitle(kind));
        action->setObjectName(QStringLiteral("apiProtocol_") + apiRawValue(kind));
        connect(action, &QAction::triggered, this, [this, kind] { session_.setKind(kind); });
    }
    protocol_->setMenu(protocols);
    row->addWidget(protocol_);

    method_ = new QToolButton(this);
    method_->setObjectName(QStringLiteral("apiMethodMenu"));
    method_->setToolTip(Localizer::tr("Method"));
    method_->setAccessibleName(Localizer::tr("Method"));
    method_->setPopupMode(QToolButton::InstantPopup);
    method_->setFont(tasksMonospacedFont(12.5, QFont::Bold));
    auto* methods = new QMenu(method_);
    for (const char* name : {"GET", "POST", "PUT", "PATCH", "DELETE", "HEAD", "OPTIONS"}) {
        const QString method = QString::fromLatin1(name);
        // Captures the name by value, because the action fires long after the loop variable is
        // gone.
        connect(methods->addAction(method), &QAction::triggered, this, [this, method] {
            ApiRequest request = session_.request();
            request.method = method;
            session_.setRequest(request);
        });
    }
    methods->addSeparator();
    QAction* custom = methods->addAction(Localizer::tr("Custom Method…"));
    custom->setObjectName(QStringLiteral("apiCustomMethod"));
    connect(custom, &QAction::triggered, this, &ApiAddressBar::askCustomMethod);
    method_->setMenu(methods);
    row->addWidget(method_);

    // GraphQL requests show this fixed label in the place where HTTP has its method menu.
    auto* post = new QLabel(QStringLiteral("POST"), this);
    post->setObjectName(QStringLiteral("apiGraphQLMethod"));
    post->setTextFormat(Qt::PlainText);
    post->setFont(tasksMonospacedFont(12.5, QFont::Bold));
    post->setContentsMargins(6, 0, 6, 0);
    colorMethodLabel(post, QStringLiteral("POST"));
    fixedMethod_ = post;
    row->addWidget(post);

    security_ = new QComboBox(this);
    security_->setObjectName(QStringLiteral("apiGrpcSecurity"));
    security_->setToolTip(Localizer::tr("Transport security"));
    security_->setAccessibleName(Localizer::tr("Security"));
    // The items must keep the order of ApiGrpcSecurity's values: the index is cast to the enum
    // here, and refresh() casts the enum back to an index.
    security_->addItem(Localizer::tr("Plaintext"));
    security_->addItem(Localizer::tr("TLS"));
    security_->addItem(Localizer::tr("TLS (skip verification)"));
    // activated fires when the user picks an item, not on setCurrentIndex(), so refresh() can set
    // the index without writing the request again.
    connect(security_, &QComboBox::activated, this, [this](int index) {
        ApiRequest request = session_.request();
        request.grpc.security = static_cast<ApiGrpcSecurity>(index);
        session_.setRequest(request);
    });
    row->addWidget(security_);

    address_ = new QLineEdit(this);
    address_->setObjectName(QStringLiteral("apiURLField"));
    address_->setFont(tasksMonospacedFont(13.5));
    address_->setMinimumHeight(30);
    // textEdited is sent for typing and not for setText(), which keeps refresh() from feeding its
    // own text back into the session.
    connect(address_, &QLineEdit::textEdited, this, [this](const QString& text) { session_.setURL(text); });
    connect(address_, &QLineEdit::returnPressed, this, &ApiAddressBar::start);
    // The address starts in the control row, just before the button, which matches addressOwnRow_
    // starting as false.
    row->addWidget(address_, 1);

    // Has no text yet; refresh() gives it its name, label and style.
    action_ = new TasksButton(QString(), TasksButtonStyle{}, this);
    connect(action_, &QPushButton::clicked, this, &ApiAddressBar::pressAction);
    row->addWidget(action_);
    // In a narrow tab the address takes a row of its own under the controls.
    addressRow_ = new QHBoxLayout;
    addressRow_->setContentsMargins(0, 0, 0, 0);
    // Stays empty as long as the address fits in the control row.
    rows->addLayout(addressRow_);

    // Ctrl+Enter starts the request from anywhere in the tab.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        // Placed on the parent, so it works while the focus is in any widget below it. Without a
        // parent it covers just this bar. Qt tells the main Return key from the keypad's Enter,
        // hence two shortcuts.
        auto* shortcut = new QShortcut(keys, parent != nullptr ? parent : this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] {
            // start() looks only at whether something is running, so the disabled button, as with
            // gRPC and no executable, has to be respected here.
            if (action_->isEnabled()) {
                start();
            }
        });
    }
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), parent != nullptr ? parent : this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        const ApiProtocolKind kind = session_.request().kind;
        // Escape cancels a running call but leaves a WebSocket alone, so that a stray key does not
        // drop an open connection.
        if (isBusy() && kind != ApiProtocolKind::webSocket) {
            session_.cancel();
        }
    });

    // isBusy() reads a different source for each kind, so the bar listens to the sending flag, the
    // socket's state and the gRPC session as well as to the request.
    connect(&session, &ApiRequestSession::requestChanged, this, &ApiAddressBar::refresh);
    connect(&session, &ApiRequestSession::sendingChanged, this, &ApiAddressBar::refresh);
    connect(&session.webSocket(), &ApiWebSocketConnection::stateChanged, this, &ApiAddressBar::refresh);
    connect(&session.grpc(), &ApiGrpcSession::changed, this, &ApiAddressBar::refresh);
    refresh();
}

void ApiAddressBar::resizeEvent(QResizeEvent* event) {
    // The base class goes first; width() already has the new value when arrange() measures.
    QWidget::resizeEvent(event);
    arrange();
}

// Chooses between one row and two from the width the visible controls leave. For HTTP, three
// controls are shown: with a bar 700 wide, margins of 16 + 16, controls of 300 in total and 3 gaps
// of 8, the room is 700 - 32 - 300 - 24 = 344. An address that wants 250 stays in the row; at a
// width of 600 the room is 244 and it moves below.
void ApiAddressBar::arrange() {
    // The address needs room for an address as long as its example, with the field's margins.
    const int wanted = address_->fontMetrics().horizontalAdvance(address_->placeholderText()) + 16;
    int others = 0;
    int shown = 0;
    for (QWidget* widget : {static_cast<QWidget*>(protocol_), static_cast<QWidget*>(method_), fixedMethod_,
                            static_cast<QWidget*>(security_), static_cast<QWidget*>(action_)}) {
        // isHidden() asks whether the widget itself was hidden, so the sum is right even before
        // the window is shown, when isVisible() would be false for all of them.
        if (!widget->isHidden()) {
            others += widget->sizeHint().width();
            ++shown;
        }
    }
    const QMargins margins = layout()->contentsMargins();
    const int room = width() - margins.left() - margins.right() - others - shown * controls_->spacing();
    const bool ownRow = room < wanted;
    // Leaves the layouts alone unless the answer changes. The code below depends on this: it adds
    // the stretch once when the address moves out and takes it away once when it moves back.
    if (ownRow == addressOwnRow_) {
        return;
    }
    addressOwnRow_ = ownRow;
    // The address sits in one of the two layouts; removing it from the other does nothing. It
    // stays a child of the bar throughout.
    controls_->removeWidget(address_);
    addressRow_->removeWidget(address_);
    if (ownRow) {
        // The controls keep their places, the button at the end; the address below them.
        controls_->insertStretch(controls_->indexOf(action_), 1);
        addressRow_->addWidget(address_, 1);
    } else {
        // With the address out, the stretch is the item right before the button: protocol, method,
        // POST label, security and stretch at 0 to 4, button at 5. The spacer check keeps a real
        // control from being removed.
        if (QLayoutItem* stretch = controls_->itemAt(controls_->indexOf(action_) - 1);
            stretch != nullptr && stretch->spacerItem() != nullptr) {
            controls_->removeItem(stretch);
            // removeItem() hands the item over to the caller, so it has to be deleted here.
            delete stretch;
        }
        // Inserting at the button's index puts the address before it, so the button stays last.
        controls_->insertWidget(controls_->indexOf(action_), address_, 1);
    }
}

// A WebSocket counts as busy from the moment it starts connecting until it is disconnected, not
// only while it is open.
bool ApiAddressBar::isBusy() const {
    switch (session_.request().kind) {
        case ApiProtocolKind::http:
        case ApiProtocolKind::graphQL:
            return session_.isSending();
        case ApiProtocolKind::grpc:
            return session_.grpc().isRunning();
        case ApiProtocolKind::webSocket:
            return session_.webSocket().state() != ApiWebSocketConnection::State::disconnected;
    }
    return false;
}

// Return and Ctrl+Enter end up here. Unlike pressAction() it does nothing while busy, so pressing
// Return twice does not cancel the request just started.
void ApiAddressBar::start() {
    if (!isBusy()) {
        session_.send();
    }
}

// The button works as a toggle: it starts when idle and stops when busy. A WebSocket is stopped on
// its connection, both while connecting and once open; the other kinds go through the session's
// cancel().
void ApiAddressBar::pressAction() {
    const ApiProtocolKind kind = session_.request().kind;
    if (kind == ApiProtocolKind::webSocket) {
        if (isBusy()) {
            session_.webSocket().disconnectSocket(true);
        } else {
            session_.send();
        }
        return;
    }
    if (isBusy()) {
        session_.cancel();
    } else {
        session_.send();
    }
}

// For example, " purge " becomes "PURGE", while "MY VERB" is dropped and the request keeps the
// method it had.
void ApiAddressBar::applyCustomMethod(const QString& text) {
    QString method = text;
    while (!method.isEmpty() && (method.front() == u' ' || method.front() == u'\t')) {
        method.remove(0, 1);
    }
    while (!method.isEmpty() && (method.back() == u' ' || method.back() == u'\t')) {
        method.chop(1);
    }
    method = method.toUpper();
    if (method.isEmpty() || method.contains(u' ')) {
        return;
    }
    ApiRequest request = session_.request();
    request.method = method;
    session_.setRequest(request);
}

void ApiAddressBar::askCustomMethod() {
    // open() returns at once, so the dialog lives on the heap and deletes itself when closed.
    // textValueSelected is sent on accepting, so cancelling changes nothing.
    auto* dialog = new QInputDialog(this);
    dialog->setObjectName(QStringLiteral("apiCustomMethodAlert"));
    dialog->setWindowTitle(Localizer::tr("Custom Method"));
    dialog->setLabelText(Localizer::tr("Method"));
    dialog->setTextValue(session_.request().method);
    dialog->setOkButtonText(Localizer::tr("Use"));
    dialog->setCancelButtonText(Localizer::tr("Cancel"));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QInputDialog::textValueSelected, this, &ApiAddressBar::applyCustomMethod);
    dialog->open();
}

// Runs after changes made by this bar as well as by others. That does not loop, because the
// signals that write to the session are sent for user input and not for the setters used here.
void ApiAddressBar::refresh() {
    const ApiRequest& request = session_.request();
    protocol_->setText(protocolTitle(request.kind) + QStringLiteral(" "));
    method_->setVisible(request.kind == ApiProtocolKind::http);
    fixedMethod_->setVisible(request.kind == ApiProtocolKind::graphQL);
    security_->setVisible(request.kind == ApiProtocolKind::grpc);
    const QString method = request.effectiveMethod();
    method_->setText(method);
    colorMethodLabel(method_, method);
    security_->setCurrentIndex(static_cast<int>(request.grpc.security));
    // While the user types, the session already holds the same text. Setting it again would move
    // the cursor to the end on each key, so it is set only when the two differ.
    if (address_->text() != request.url) {
        address_->setText(request.url);
    }
    address_->setPlaceholderText(addressPlaceholder(request.kind));
    address_->setAccessibleName(request.kind == ApiProtocolKind::grpc ? Localizer::tr("Target")
                                                                      : Localizer::tr("URL"));

    const bool busy = isBusy();
    // Enabled by default on each pass, since an idle gRPC request may have disabled the button
    // before the kind or state changed.
    action_->setEnabled(true);
    switch (request.kind) {
        case ApiProtocolKind::http:
        case ApiProtocolKind::graphQL:
        case ApiProtocolKind::grpc:
            if (busy) {
                // The object name follows the button's role, so a search for apiCancelButton finds
                // it only while a call is running.
                action_->setObjectName(QStringLiteral("apiCancelButton"));
                action_->setSymbol({});
                action_->setText(Localizer::tr("Cancel"));
                action_->setButtonStyle({});
            } else {
                action_->setObjectName(QStringLiteral("apiSendButton"));
                const bool grpc = request.kind == ApiProtocolKind::grpc;
                action_->setSymbol(grpc ? QStringLiteral("play.fill") : QStringLiteral("arrow.right"));
                action_->setText(grpc ? Localizer::tr("Invoke") : Localizer::tr("Send"));
                action_->setButtonStyle({.prominent = true});
                // gRPC can be invoked only once an executable is known; HTTP and GraphQL do not
                // depend on it.
                action_->setEnabled(!grpc || session_.grpc().executable().has_value());
            }
            break;
        case ApiProtocolKind::webSocket: {
            action_->setObjectName(QStringLiteral("apiWebSocketConnect"));
            action_->setSymbol({});
            // Connecting offers Cancel and any state past it offers Disconnect; both presses take
            // the same path in pressAction().
            const auto state = session_.webSocket().state();
            if (state == ApiWebSocketConnection::State::disconnected) {
                action_->setText(Localizer::tr("Connect"));
                action_->setButtonStyle({.prominent = true});
            } else if (state == ApiWebSocketConnection::State::connecting) {
                action_->setText(Localizer::tr("Cancel"));
                action_->setButtonStyle({});
            } else {
                action_->setText(Localizer::tr("Disconnect"));
                action_->setButtonStyle({.destructive = true});
            }
            break;
        }
    }
    // Comes after the switch so that it picks up the final label.
    action_->setAccessibleName(action_->text());
    // Another kind shows other controls and another example address.
    arrange();
}

}  // namespace brimvale
