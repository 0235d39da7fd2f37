/*
 * Builds all parts of the page once and then shows, hides and fills them to match the session,
 * which holds the real state. Buttons call the session, its changed signal runs rebuild(), and
 * rebuild() reads everything again. The page itself remembers selection_, the chosen computer and
 * the code typed for it, and shownMode_, the mode last shown, which tells rebuild() when the
 * keyboard focus has to move. Choosing a computer or typing updates selection_, showSelection()
 * carries it to the form, and connectToSelected() passes it to the session.
 */
#include "sharing/input/ui/input_sharing_workspace.h"

#include "foundation/localization/localizer.h"
#include "platform/input/local_key_codes.h"
#include "sharing/input/protocol/input_sharing_code.h"
#include "sharing/input/protocol/input_sharing_medium.h"
#include "sharing/input/ui/input_sharing_diagram.h"
#include "sharing/input/ui/input_sharing_permission_guide.h"
#include "sharing/input/ui/input_sharing_shortcut_recorder.h"
#include "sharing/input/ui/input_sharing_switching_settings.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace brimvale {

namespace {

using Mode = InputSharingSession::Mode;
using Permission = InputSharingSession::Permission;

// The frame is selected by name because labels are QFrames too and would otherwise get the border.
// The label color serves labels whose own style sheet sets none, such as the panel's title.
const char* kCardStyle =
    "QFrame#card { background: #FFFFFF; border: 1px solid #D5DFED; border-radius: 14px; }"
    "QLabel { color: #142541; }";

QLabel* secondaryLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #4C5F7D;"));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QFrame* card(QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("card"));
    frame->setStyleSheet(QString::fromLatin1(kCardStyle));
    return frame;
}

bool contains(const std::vector<Permission>& list, Permission permission) {
    return std::find(list.begin(), list.end(), permission) != list.end();
}

}  // namespace

InputSharingWorkspace::InputSharingWorkspace(InputSharingSession& session, QWidget* parent)
    : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("inputSharingWorkspace"));
    setStyleSheet(QStringLiteral("InputSharingWorkspace { background: #F4F7FB; }"));
    setAttribute(Qt::WA_StyledBackground);
    // The page scrolls, so the diagram and the panels keep their size in a short window.
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("inputSharing.scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The content takes the width of the viewport, so long texts wrap and only the height scrolls;
    // the horizontal bar can therefore stay off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("inputSharing.content"));
    content->setAutoFillBackground(false);
    scroll->setWidget(content);
    frame->addWidget(scroll);
    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(24, 20, 24, 20);
    outer->setSpacing(18);

    auto* header = new QHBoxLayout();
    // Named after the radio that carries the session: Bluetooth, or the local network where there
    // is no Bluetooth adapter.
    auto* title = new QLabel(Localizer::tr(inputSharingTitleKey(session_.medium())), this);
    title->setObjectName(QStringLiteral("inputSharing.title"));
    title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: 600; color: #142541;"));
    // The long local-network title wraps in a narrow window instead of pushing the status out.
    title->setWordWrap(true);
    header->addWidget(title, 1);
    badgeDot_ = new QWidget(this);
    badgeDot_->setFixedSize(8, 8);
    header->addWidget(badgeDot_);
    badge_ = new QLabel(this);
    badge_->setObjectName(QStringLiteral("inputSharing.badge"));
    badge_->setStyleSheet(QStringLiteral("color: #4C5F7D; font-weight: 500;"));
    header->addWidget(badge_);
    outer->addLayout(header);

    diagram_ = new InputSharingDiagram(this);
    // The medium is read here and for the title, but not in rebuild(), so the page counts on it
    // staying the same for the session's lifetime.
    diagram_->setMedium(session_.medium());
    outer->addWidget(diagram_);

    roles_ = new QWidget(this);
    auto* rolesLayout = new QHBoxLayout(roles_);
    rolesLayout->setContentsMargins(0, 0, 0, 0);
    rolesLayout->setSpacing(12);
    // Controlling starts by browsing for computers and receiving starts by hosting; the two cards
    // differ only in texts, object name and this mode.
    controlCard_ = makeRoleCard(Localizer::tr("Control Another Mac"),
                                Localizer::tr("Use this keyboard and mouse on the other Mac."),
                                QStringLiteral("inputSharingControl"), Mode::browsing);
    rolesLayout->addWidget(controlCard_);
    receiveCard_ =
        makeRoleCard(Localizer::tr("Receive Control"), Localizer::tr("Let the other Mac control this one."),
                     QStringLiteral("inputSharingReceive"), Mode::hosting);
    rolesLayout->addWidget(receiveCard_);
    outer->addWidget(roles_);
    idleStatus_ = secondaryLabel(this);
    outer->addWidget(idleStatus_);

    QFrame* panel = card(this);
    panel_ = panel;
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(17, 17, 17, 17);
    panelLayout->setSpacing(12);
    auto* panelHeader = new QHBoxLayout();
    panelTitle_ = new QLabel(panel);
    panelTitle_->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: 600;"));
    panelHeader->addWidget(panelTitle_);
    panelHeader->addStretch();
    stopButton_ = new QPushButton(panel);
    stopButton_->setObjectName(QStringLiteral("inputSharing.stop"));
    connect(stopButton_, &QPushButton::clicked, this,
            [this] { session_.stop(InputSharingSession::choosePrompt()); });
    panelHeader->addWidget(stopButton_);
    panelLayout->addLayout(panelHeader);
    status_ = secondaryLabel(panel);
    status_->setObjectName(QStringLiteral("inputSharing.status"));
    panelLayout->addWidget(status_);

    codeRow_ = new QWidget(panel);
    auto* codeLayout = new QHBoxLayout(codeRow_);
    codeLayout->setContentsMargins(0, 0, 0, 0);
    auto* codeCaption = new QLabel(Localizer::tr("Pairing code"), codeRow_);
    codeLayout->addWidget(codeCaption);
    code_ = new QLabel(codeRow_);
    code_->setObjectName(QStringLiteral("inputSharing.code"));
    code_->setStyleSheet(QStringLiteral(
        "font-family: monospace; font-size: 26px; font-weight: 700; letter-spacing: 6px; color: #125DDD;"));
    code_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    codeLayout->addWidget(code_);
    codeLayout->addStretch();
    auto* copy = new QPushButton(Localizer::tr("Copy Code"), codeRow_);
    copy->setObjectName(QStringLiteral("inputSharing.copyCode"));
    connect(copy, &QPushButton::clicked, this, &InputSharingWorkspace::copyPairingCode);
    codeLayout->addWidget(copy);
    auto* renew = new QPushButton(Localizer::tr("Change Pairing Code"), codeRow_);
    renew->setObjectName(QStringLiteral("inputSharing.renewCode"));
    connect(renew, &QPushButton::clicked, this, [this] { session_.renewPairingCode(); });
    codeLayout->addWidget(renew);
    panelLayout->addWidget(codeRow_);

    retryCode_ = new QPushButton(Localizer::tr("Retry Keychain access"), panel);
    // The condition is checked again at the click. Access is asked for before the refresh, so that
    // the session looks at the codes after the new attempt; if the code still cannot be read,
    // rebuild() keeps this button visible.
    connect(retryCode_, &QPushButton::clicked, this, [this] {
        if (session_.pairingCodeUnavailable()) {
            session_.codes().retryAccess();
            session_.refresh();
        }
    });
    panelLayout->addWidget(retryCode_, 0, Qt::AlignLeft);

    pairing_ = new QWidget(panel);
    auto* pairingLayout = new QVBoxLayout(pairing_);
    pairingLayout->setContentsMargins(0, 0, 0, 0);
    pairingLayout->addWidget(new QLabel(Localizer::tr("Mac to control"), pairing_));
    peers_ = new QListWidget(pairing_);
    peers_->setObjectName(QStringLiteral("inputSharing.peers"));
    peers_->setMaximumHeight(120);
    peers_->setAccessibleName(Localizer::tr("Mac to control"));
    // The current item is null when nothing is chosen, and the waiting entry carries no
    // identifier. Both are ignored here, so neither can replace the chosen computer.
    connect(peers_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item != nullptr && item->data(Qt::UserRole).isValid()) {
            selectPeer(QUuid::fromString(item->data(Qt::UserRole).toString()));
        }
    });
    pairingLayout->addWidget(peers_);
    auto* codeForm = new QHBoxLayout();
    codeForm->addWidget(new QLabel(Localizer::tr("Pairing code"), pairing_));
    codeField_ = new QLineEdit(pairing_);
    codeField_->setObjectName(QStringLiteral("inputSharing.codeField"));
    codeField_->setMaxLength(16);
    codeField_->setAccessibleName(Localizer::tr("Pairing code"));
    connect(codeField_, &QLineEdit::returnPressed, this, [this] { connectToSelected(); });
    // textChanged also fires when code sets the text. rebuild() and selectPeer() block the field's
    // signals for that reason and bring selection_ and the form up to date themselves.
    connect(codeField_, &QLineEdit::textChanged, this, [this](const QString& text) {
        selection_.typedCode = text;
        showSelection();
    });
    codeForm->addWidget(codeField_);
    connectButton_ = new QPushButton(Localizer::tr("Pair"), pairing_);
    connectButton_->setObjectName(QStringLiteral("inputSharing.connect"));
    connect(connectButton_, &QPushButton::clicked, this, [this] { connectToSelected(); });
    codeForm->addWidget(connectButton_);
    pairingLayout->addLayout(codeForm);
    // The remembered code of the chosen computer could not be read: typing it still works.
    codeUnreadable_ = new QWidget(pairing_);
    codeUnreadable_->setObjectName(QStringLiteral("inputSharing.peerCodeUnreadable"));
    auto* unreadableRow = new QHBoxLayout(codeUnreadable_);
    unreadableRow->setContentsMargins(0, 0, 0, 0);
    auto* unreadable =
        new QLabel(Localizer::tr("Couldn’t load the Bluetooth pairing code from Keychain."), codeUnreadable_);
    unreadable->setWordWrap(true);
    unreadableRow->addWidget(unreadable, 1);
    auto* retryPeerCode = new QPushButton(Localizer::tr("Retry Keychain access"), codeUnreadable_);
    retryPeerCode->setObjectName(QStringLiteral("inputSharing.retryPeerCode"));
    // Access is asked for again before the code is read, so the read profits from it. Unlike the
    // retry for the hosting code, this updates just the form and does not refresh the session.
    connect(retryPeerCode, &QPushButton::clicked, this, [this] {
        if (selection_.id) {
            session_.codes().retryAccess();
        }
        selection_.readSavedCode(readPeerCode());
        showSelection();
    });
    unreadableRow->addWidget(retryPeerCode);
    codeUnreadable_->hide();
    pairingLayout->addWidget(codeUnreadable_);
    confirmOlder_ = new QPushButton(Localizer::tr("Pair with Older Version"), pairing_);
    confirmOlder_->setObjectName(QStringLiteral("inputSharing.confirmOlder"));
    // The one place that passes the confirmation. The Pair button and the Return key leave it
    // false, so an older version is never accepted by them.
    connect(confirmOlder_, &QPushButton::clicked, this, [this] { connectToSelected(true); });
    pairingLayout->addWidget(confirmOlder_, 0, Qt::AlignLeft);
    panelLayout->addWidget(pairing_);

    auto* sendingRow = new QHBoxLayout();
    enableEdge_ = new QPushButton(Localizer::tr("Enable Edge Switching"), panel);
    connect(enableEdge_, &QPushButton::clicked, this, [this] { session_.startForwarding(); });
    sendingRow->addWidget(enableEdge_);
    returnButton_ = new QPushButton(Localizer::tr("Return to This Mac"), panel);
    returnButton_->setObjectName(QStringLiteral("inputSharing.return"));
    connect(returnButton_, &QPushButton::clicked, this,
            [this] { session_.returnControl(std::nullopt, std::nullopt); });
    sendingRow->addWidget(returnButton_);
    retryRemember_ = new QPushButton(Localizer::tr("Retry Keychain access"), panel);
    // Checks the mode and the failure again, as the session may have moved on since the button was
    // last shown. Remembering is tried after the renewed access.
    connect(retryRemember_, &QPushButton::clicked, this, [this] {
        if (session_.mode() == Mode::sending && session_.couldNotRememberPairingCode()) {
            session_.codes().retryAccess();
            session_.rememberPeerCode();
        }
    });
    sendingRow->addWidget(retryRemember_);
    sendingRow->addStretch();
    panelLayout->addLayout(sendingRow);
    outer->addWidget(panel);

    // The recorder gets a plain pointer while keyCodes_ remains the owner, so keyCodes_ must not
    // be replaced while the recorder is in use. The card below holds the recorder by reference,
    // which fixes the order of these three steps.
    keyCodes_ = readX11LocalKeyCodes();
    recorder_ = new InputSharingShortcutRecorder(keyCodes_.get(), this);
    switching_ = new InputSharingSwitchingSettings(session_, *recorder_, this);
    outer->addWidget(switching_);

    permissions_ = new InputSharingPermissionGuide(this);
    outer->addWidget(permissions_);
    // A permission granted elsewhere shows when the user comes back to the application.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) {
            session_.refresh();
        }
    });
    outer->addStretch();

    connect(&session_, &InputSharingSession::changed, this, &InputSharingWorkspace::rebuild);
    // Set before the first rebuild() so that it sees no change of mode and does not pull the
    // keyboard focus onto this page while it is being built.
    shownMode_ = session_.mode();
    rebuild();
}

InputSharingWorkspace::~InputSharingWorkspace() = default;

// Ends a recording when the window loses activation, so that keys pressed after coming back are
// not taken for a shortcut. Change events can arrive while the constructor is still running,
// before there is a recorder, hence the null check.
void InputSharingWorkspace::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && recorder_ != nullptr) {
        recorder_->stopRecording();
    }
}

// Makes a button whose title and detail are two labels laid out inside it, since a button's own
// text could not have two styles or wrap. The mode is copied into the click handler.
QWidget* InputSharingWorkspace::makeRoleCard(const QString& title, const QString& detail,
                                             const QString& objectName, Mode mode) {
    auto* button = new QPushButton(this);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumSize(224, 86);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: #FFFFFF; border: 1px solid #D5DFED; border-radius: 14px; "
                       "text-align: left; }"
                       "QPushButton:hover { border-color: #125DDD; }"));
    auto* layout = new QVBoxLayout(button);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(5);
    auto* heading = new QLabel(title, button);
    heading->setStyleSheet(
        QStringLiteral("font-size: 16px; font-weight: 600; color: #142541; border: none;"));
    layout->addWidget(heading);
    auto* text = new QLabel(detail, button);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("color: #4C5F7D; border: none;"));
    layout->addWidget(text);
    // The labels cover much of the button, so they let the mouse through; otherwise they would be
    // what receives the pointer instead of the button.
    for (auto* label : {heading, text}) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // The button's own text is empty, so a screen reader gets the title and detail from here.
    button->setAccessibleName(title);
    button->setAccessibleDescription(detail);
    connect(button, &QPushButton::clicked, this, [this, mode] { chooseRole(mode); });
    return button;
}

// The order of the checks is the priority. A missing Bluetooth permission wins over any mode, then
// comes hosting without a code, and only then the plain name of the mode. Hosting therefore reads
// as waiting to pair only once there is a code to show.
QString InputSharingWorkspace::badgeText() const {
    const auto& missing = session_.missingPermissions();
    if (contains(missing, Permission::bluetooth)) {
        return Localizer::tr("Bluetooth permission needed");
    }
    if (session_.mode() == Mode::hosting && !session_.pairingCode()) {
        if (session_.pairingCodeUnavailable()) {
            return Localizer::tr("Pairing code unavailable");
        }
        // Bluetooth was ruled out above, so anything still missing here concerns control access.
        return missing.empty() ? Localizer::tr("Starting Bluetooth sharing…")
                               : Localizer::tr("Control access needed");
    }
    switch (session_.mode()) {
        case Mode::idle:
            return Localizer::tr("Not connected");
        case Mode::hosting:
            return Localizer::tr("Waiting to pair");
        case Mode::browsing:
            return Localizer::tr("Searching for Macs");
        case Mode::connecting:
            return Localizer::tr("Pairing…");
        case Mode::sending:
        case Mode::receiving:
            return Localizer::tr("Connected");
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new mode is not handled.
    return {};
}

// Names the control that takes the keyboard in the session's present mode. The previous mode
// counts only for idle, where it picks the card that led there: receiving to idle gives the
// Receive card, connecting to idle gives the Control card.
QWidget* InputSharingWorkspace::focusTargetAfter(Mode previous) const {
    switch (session_.mode()) {
        case Mode::idle:
            // The choice the ended setup or session came from: a failed pairing is tried again
            // from there.
            return previous == Mode::hosting || previous == Mode::receiving ? receiveCard_ : controlCard_;
        case Mode::browsing:
            return codeField_;
        case Mode::hosting:
        case Mode::connecting:
        case Mode::sending:
        case Mode::receiving:
            return stopButton_;
    }
    return nullptr;
}

// Brings the page in line with the session and may run any number of times, as it sets each part
// from the session's present state. The order matters at both ends: focus is taken away before
// anything is hidden and given back after all parts have their final visibility.
void InputSharingWorkspace::rebuild() {
    const Mode mode = session_.mode();
    const bool sharing = session_.isConnected();
    const bool receivingSide = mode == Mode::hosting || mode == Mode::receiving;
    // A control that a new mode hides would hand the keyboard to whatever comes next in the
    // window, the sidebar's first entry in the main window, scrolling the sidebar away; the
    // keyboard is taken off it first and given to what the new mode offers.
    const Mode previous = std::exchange(shownMode_, mode);
    // A guarded pointer, because the widget might be deleted before the focus is given back; it
    // then reads as null.
    QPointer<QWidget> focused = window()->focusWidget();
    // Focus moves only if the mode changed and it was inside this page. Focus in the sidebar or
    // elsewhere in the window is left alone, and so is a field in use when the session reports a
    // change within one mode.
    const bool handOver = mode != previous && focused != nullptr && isAncestorOf(focused);
    if (handOver) {
        focused->clearFocus();
    }
    // Runs when rebuild() returns, so it sees which widgets ended up visible.
    const auto giveBackFocus = qScopeGuard([&] {
        if (!handOver) {
            return;
        }
        // The old widget gets the focus back if it is still shown: a focused Stop button keeps it
        // from hosting to receiving, while a focused Copy Code button disappears and hands it to
        // Stop. Browsing is the exception and always goes to the code field. A shortcut button
        // replaced by refresh() is hidden and so does not count as shown. Visibility is asked
        // relative to this page because the page itself may be hidden.
        QWidget* target = focused != nullptr && focused->isVisibleTo(this) && mode != Mode::browsing
                              ? focused.data()
                              : focusTargetAfter(previous);
        if (target != nullptr) {
            target->setFocus(Qt::OtherFocusReason);
        }
    });

    badge_->setText(badgeText());
    const QString dot = sharing              ? QStringLiteral("#137740")
                        : mode == Mode::idle ? QStringLiteral("#A3AFBF")
                                             : QStringLiteral("#125DDD");
    badgeDot_->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;").arg(dot));

    // The capture's edge describes the controlling side, so it is not used when this computer
    // hosts or receives; the diagram then gets the right edge whatever the setting says.
    diagram_->show(session_.diagramDisplays(), receivingSide ? SharingEdge::right : session_.capture().edge(),
                   session_.peerName(), sharing, session_.pointerDisplay());

    roles_->setVisible(mode == Mode::idle);
    // While idle the line appears only if the session has something else to say than the prompt to
    // choose a role, which the two cards already make plain.
    idleStatus_->setVisible(mode == Mode::idle && !session_.showsChoosePrompt());
    idleStatus_->setText(session_.status());
    panel_->setVisible(mode != Mode::idle);
    panelTitle_->setText(receivingSide ? Localizer::tr("Receive Control")
                                       : Localizer::tr("Control Another Mac"));
    stopButton_->setText(sharing ? Localizer::tr("Disconnect") : Localizer::tr("Cancel"));
    status_->setText(session_.showsChoosePrompt() ? InputSharingSession::chooseText() : session_.status());

    const auto& code = session_.pairingCode();
    codeRow_->setVisible(mode == Mode::hosting && code.has_value());
    code_->setText(code ? code->text() : QString());
    // The opposite of the code row: while hosting, a present code shows the row, and a missing one
    // shows this button, but only if the code could not be read.
    retryCode_->setVisible(mode == Mode::hosting && !code && session_.pairingCodeUnavailable());

    pairing_->setVisible(mode == Mode::browsing &&
                         !contains(session_.missingPermissions(), Permission::bluetooth));
    if (mode != Mode::browsing) {
        // The form starts empty each time the session looks for computers again.
        selection_ = {};
        // selection_ has just been emptied, so the text handler is not needed, and it would update
        // the form halfway through this rebuild.
        const QSignalBlocker quiet(codeField_);
        codeField_->clear();
    }
    const auto& found = session_.peers();
    // Emptying and refilling the list changes its current item. With signals on, the handler would
    // treat that as a choice by the user and call selectPeer() in the middle of the loop.
    peers_->blockSignals(true);
    peers_->clear();
    for (const auto& peer : found) {
        // Two computers of one name are told apart by the start of their identifiers.
        const bool shared = std::count_if(found.begin(), found.end(),
                                          [&](const auto& other) { return other.name == peer.name; }) > 1;
        // The count includes the computer itself, so more than 1 means that another has its name.
        // Two called Studio, one with an identifier starting 3fa8, give Studio (3FA8) for that
        // one; a name that occurs once is shown alone.
        const QString label = shared ? peer.name + QStringLiteral(" (") +
                                           peer.id.toString(QUuid::WithoutBraces).left(4).toUpper() +
                                           QLatin1Char(')')
                                     : peer.name;
        auto* item = new QListWidgetItem(label, peers_);
        // Stored as text with braces, the form that selectPeer() compares with and the click
        // handler parses.
        item->setData(Qt::UserRole, peer.id.toString());
        if (selection_.id && peer.id == *selection_.id) {
            peers_->setCurrentItem(item);
        }
    }
    if (session_.peers().empty()) {
        // Without flags the entry can be neither selected nor enabled, so it only informs.
        auto* waiting = new QListWidgetItem(Localizer::tr("Waiting for Macs…"), peers_);
        waiting->setFlags(Qt::NoItemFlags);
    }
    peers_->blockSignals(false);
    // The first computer found is chosen, and one that disappears gives way to the first left
    // (none when the list is empty); what was typed for the one that went is not kept for another.
    if (mode == Mode::browsing) {
        // A computer that is still listed is not selected again, which keeps its typed code
        // through rebuilds. With A and B listed and B chosen, losing B selects A; at the first
        // find nothing is chosen yet, so the first entry is taken.
        const bool listed = selection_.id && std::any_of(found.begin(), found.end(), [&](const auto& peer) {
                                return peer.id == *selection_.id;
                            });
        if (!listed) {
            selectPeer(found.empty() ? std::nullopt : std::optional(found.front().id));
        }
    }
    showSelection();
    confirmOlder_->setVisible(session_.needsOlderConfirmation());

    // Decides between the two buttons while sending. Without a tap, or while the capture stops
    // after draining, Enable Edge Switching is offered. With a tap that is not running neither
    // button shows, as the pointer only has to reach the edge. Once the capture runs, Return to
    // This Mac appears.
    const bool waitingAtEdge =
        mode == Mode::sending && session_.capture().hasTap() && !session_.capture().isStoppingAfterDrain();
    enableEdge_->setVisible(mode == Mode::sending && !waitingAtEdge);
    returnButton_->setVisible(waitingAtEdge && session_.capture().isRunning());
    retryRemember_->setVisible(mode == Mode::sending && session_.couldNotRememberPairingCode());

    const auto& missing = session_.missingPermissions();
    // Hidden while hosting, connecting or receiving, and in any mode as long as a permission is
    // missing.
    const bool switchingShown =
        (mode == Mode::idle || mode == Mode::browsing || mode == Mode::sending) && missing.empty();
    const bool forwarding = mode == Mode::sending && session_.capture().isRunning();
    // A recording must not go on in a card that is hidden or locked, where it would still take
    // keys and the user could not cancel it by clicking its row. It ends before refresh(), so the
    // rows drawn there no longer show the prompt.
    if (!switchingShown || forwarding) {
        recorder_->stopRecording();
    }
    switching_->setVisible(switchingShown);
    // While input is being forwarded the settings stay visible but cannot be changed.
    switching_->setEnabled(!forwarding);
    switching_->refresh();

    permissions_->show(missing);
}

// Changes nothing on the page itself; the new mode comes back through the session's changed signal
// and rebuild().
void InputSharingWorkspace::chooseRole(Mode mode) {
    session_.begin(mode);
}

void InputSharingWorkspace::copyPairingCode() {
    const auto& code = session_.pairingCode();
    if (!code) {
        return;
    }
    // The clipboard takes ownership of the data, so it is not deleted here. The early return above
    // covers a click that arrives when there is no code any more.
    auto* data = new QMimeData();
    data->setText(code->text());
    // Clipboard managers and our own clipboard sync leave secrets alone.
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    QGuiApplication::clipboard()->setMimeData(data);
}

// Returns a function and not a code: selection_ calls it with a computer's identifier and gets the
// remembered text, or nothing if there is none. The function captures this, so it must not be kept
// beyond the life of the page.
InputSharingPeerSelection::ReadCode InputSharingWorkspace::readPeerCode() {
    return [this](const QUuid& peer) -> std::optional<QString> {
        const std::optional<InputSharingCode> code = session_.codes().peerCode(peer);
        return code ? std::optional(code->text()) : std::nullopt;
    };
}

// The common path for a click in the list and for the automatic choice in rebuild(). selection_
// changes first, then the field and the list follow it, and showSelection() updates the rest.
// Without a computer the list is left as it is.
void InputSharingWorkspace::selectPeer(std::optional<QUuid> peer) {
    selection_.select(peer, readPeerCode());
    // The field is written only if its text differs, since setting it moves the cursor to the end.
    // Blocking the signal keeps the text handler from storing the same text again.
    if (selection_.typedCode != codeField_->text()) {
        const QSignalBlocker quiet(codeField_);
        codeField_->setText(selection_.typedCode);
    }
    if (peer) {
        for (int row = 0; row < peers_->count(); ++row) {
            if (peers_->item(row)->data(Qt::UserRole).toString() == peer->toString()) {
                // The row change would otherwise run the list's handler, which calls this method
                // again.
                const QSignalBlocker quiet(peers_);
                peers_->setCurrentRow(row);
            }
        }
    }
    showSelection();
}

// Only copies selection_ to the widgets and changes no state, so it can follow any change of the
// selection, the typed text or the permissions.
void InputSharingWorkspace::showSelection() {
    // The remembered code is never shown: it stands behind an empty field.
    codeField_->setPlaceholderText(selection_.savedCode ? Localizer::tr("Saved pairing code") : QString());
    connectButton_->setText(Localizer::tr(selection_.buttonTitle()));
    connectButton_->setEnabled(selection_.canConnect(session_.missingPermissions().empty()));
    codeUnreadable_->setVisible(selection_.couldNotReadCode);
}

// The Return key gets here even while the Pair button is disabled, so the condition that enables
// the button is checked again. Reading the identifier below relies on canConnect() refusing when
// no computer is chosen.
void InputSharingWorkspace::connectToSelected(bool confirmOlder) {
    if (!selection_.canConnect(session_.missingPermissions().empty())) {
        return;
    }
    session_.connectTo(*selection_.id, selection_.effectiveCode(), confirmOlder);
}

}  // namespace brimvale
