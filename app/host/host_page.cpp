/*
 * Builds the page for making this computer reachable and keeps it in step with a
 * RemoteHostController. The constructor makes the cards once and wires their controls to the host;
 * refresh() then reads the host's whole state and writes it into the existing widgets, at the end
 * of construction and whenever the host reports a change. User input goes to the host, and
 * refresh() brings the result back, with signals blocked so that it is not taken for input. The
 * file transfer dialog is filled by a factory that the owner supplies through setFilesSheet();
 * until then its button stays hidden.
 */
#include "app/host/host_page.h"

#include "app/keepawake/keep_awake_controls.h"
#include "foundation/controls/language_change.h"
#include "foundation/controls/tolm_button_style.h"
#include "foundation/controls/tolm_card.h"
#include "foundation/controls/tolm_icon.h"
#include "foundation/localization/localizer.h"
#include "foundation/localization/peer_texts.h"
#include "foundation/theme/app_theme.h"
#include "link/discovery/local_network_address.h"
#include "remote/host_controller/remote_host_controller.h"
#include "sharing/clipboard/clipboard_section.h"

#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace brimvale {

namespace {

// The colour is resolved when the label is made and kept in the label's own palette. Callers pass
// an empty text where refresh() fills it in later.
QLabel* secondary(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, AppTheme::secondaryText.resolved());
    label->setPalette(palette);
    return label;
}

QLabel* headline(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QFrame* divider(QWidget* parent, Qt::Orientation orientation = Qt::Horizontal) {
    auto* line = new QFrame(parent);
    line->setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    QPalette palette = line->palette();
    // A plain line is drawn in WindowText, the default foreground role of a frame, so setting that
    // colour is enough for both orientations.
    palette.setColor(QPalette::WindowText, AppTheme::border.resolved());
    line->setPalette(palette);
    return line;
}

QPushButton* primaryButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    // The flag true gives the prominent look; the page's other push buttons call the same function
    // with false.
    applyTolmButtonStyle(button, true);
    return button;
}

}  // namespace

// Turns the host's state into a text and the name of a dot colour, which refresh() maps to a real
// one. The order counts: being switched off hides missing setup, and missing setup hides whatever
// the status says. A host that is enabled but not ready reads "Setup required" with orange, even
// if it has a status of its own.
HostPage::StatusLine HostPage::statusLine(const RemoteHostController& host) {
    if (!host.remoteControlEnabled()) {
        return {Localizer::tr("Remote control off"), QStringLiteral("grey")};
    }
    if (!host.isReady()) {
        return {Localizer::tr("Setup required"), QStringLiteral("orange")};
    }
    // Compares with the host's untranslated status, so this literal has to match the host's
    // wording exactly. If they drift apart, the status itself is shown instead of "Ready to
    // connect".
    if (host.listening() && host.status() == QStringLiteral("Waiting for a connection")) {
        return {Localizer::tr("Ready to connect"), QStringLiteral("green")};
    }
    // A status may hold a value (a port): found again by its template. A failure is never shown
    // beside the green of a working host, even while it listens (a refused start).
    return {localizedPeerText(host.status()), host.listening() && !host.statusIsFailure() ? QStringLiteral("green")
                                                                                           : QStringLiteral("orange")};
}

// Widgets come first, then the connections, then one refresh(). Labels made with an empty text
// here get their words from that call, and so do the checkboxes their state, so a new control that
// mirrors the host needs its line in refresh() too. The host is also kept in host_, which is
// tested before it is used later on.
HostPage::HostPage(RemoteHostController& host, KeepAwakeService& keepAwake, QWidget* parent)
    : QWidget(parent), host_(&host) {
    setObjectName(QStringLiteral("hostPage"));
    QPalette pagePalette = palette();
    pagePalette.setColor(QPalette::Window, AppTheme::pageBackground.resolved());
    setPalette(pagePalette);
    setAutoFillBackground(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The viewport paints no background, so the page's colour shows where the content does not
    // reach.
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);
    auto* content = new QWidget(scroll);
    // The scroll area stretches the content only up to this width; in a wider window the rest of
    // the viewport stays empty.
    content->setMaximumWidth(1000);
    scroll->setWidget(content);
    auto* page = new QVBoxLayout(content);
    page->setContentsMargins(28, 28, 28, 28);
    page->setSpacing(28);

    // Title.
    auto* titleBlock = new QVBoxLayout;
    titleBlock->setSpacing(4);
    auto* title = new QLabel(Localizer::tr("This computer"), content);
    QFont titleFont = title->font();
    titleFont.setPointSize(24);
    titleFont.setBold(true);
    title->setFont(titleFont);
    titleBlock->addWidget(title);
    titleBlock->addWidget(secondary(Localizer::tr("Allow your other devices to connect to this computer."), content));
    page->addLayout(titleBlock);

    // Remote-control card.
    auto* card = new TolmCard(content);
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(24, 24, 24, 24);
    cardLayout->setSpacing(20);
    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    auto* computerIcon = new TolmIcon(QStringLiteral("desktopcomputer"), 36, card);
    computerIcon->setObjectName(QStringLiteral("hostComputerIcon"));
    computerIcon->setColor(AppTheme::secondaryText.resolved());
    header->addWidget(computerIcon, 0, Qt::AlignTop);
    auto* nameBlock = new QVBoxLayout;
    computerName_ = new QLabel(host.hostName(), card);
    QFont nameFont = computerName_->font();
    nameFont.setPointSize(16);
    nameFont.setBold(true);
    computerName_->setFont(nameFont);
    nameBlock->addWidget(computerName_);
    auto* statusRow = new QHBoxLayout;
    statusRow->setSpacing(6);
    // The dot is an empty label coloured by a style sheet in refresh(). Its side of 8 and the
    // radius of 4 used there belong together: a radius above half the side would lose its
    // rounding.
    statusDot_ = new QLabel(card);
    statusDot_->setFixedSize(8, 8);
    status_ = secondary(QString(), card);
    status_->setObjectName(QStringLiteral("hostStatus"));
    statusRow->addWidget(statusDot_);
    statusRow->addWidget(status_, 1);
    nameBlock->addLayout(statusRow);
    header->addLayout(nameBlock, 1);
    // No state is set here: the handler is connected further down and refresh() sets the check
    // mark from the host.
    enabled_ = new QCheckBox(Localizer::tr("Allow remote control"), card);
    enabled_->setObjectName(QStringLiteral("host-enabled"));
    enabled_->setAccessibleName(Localizer::tr("Allow remote control"));
    header->addWidget(enabled_, 0, Qt::AlignTop);
    cardLayout->addLayout(header);
    cardLayout->addWidget(divider(card));

    auto* columns = new QHBoxLayout;
    columns->setSpacing(24);
    auto* lan = new QVBoxLayout;
    lan->setSpacing(6);
    lan->addWidget(headline(Localizer::tr("LAN address"), card));
    addresses_ = new QLabel(card);
    // Lets the user copy an address with the mouse without adding a stop for the Tab key.
    addresses_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont mono = QFont(QStringLiteral("monospace"));
    mono.setPointSize(14);
    addresses_->setFont(mono);
    lan->addWidget(addresses_);
    auto* lanHint = secondary(Localizer::tr("For manual connections."), card);
    lan->addWidget(lanHint);
    lan->addStretch();
    // Both columns have stretch 1, so they share the width equally on either side of the vertical
    // line, whatever their texts.
    columns->addLayout(lan, 1);
    columns->addWidget(divider(card, Qt::Vertical));
    auto* codeColumn = new QVBoxLayout;
    codeColumn->setSpacing(6);
    // Left empty because the title says which of four states the code is in, and refresh() chooses
    // it.
    codeTitle_ = headline(QString(), card);
    codeColumn->addWidget(codeTitle_);
    auto* codeRow = new QHBoxLayout;
    codeRow->setSpacing(12);
    code_ = new QLabel(card);
    code_->setObjectName(QStringLiteral("pairingCode"));
    code_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont codeFont = QFont(QStringLiteral("monospace"));
    codeFont.setPointSize(30);
    codeFont.setWeight(QFont::DemiBold);
    // Adds 7 pixels between characters, so the code is easier to read off and type on another
    // device.
    codeFont.setLetterSpacing(QFont::AbsoluteSpacing, 7);
    code_->setFont(codeFont);
    codeRow->addWidget(code_);
    changeCode_ = new QPushButton(Localizer::tr("Change code"), card);
    applyTolmButtonStyle(changeCode_, false);
    codeRow->addWidget(changeCode_, 0, Qt::AlignVCenter);
    codeRow->addStretch();
    codeColumn->addLayout(codeRow);
    codeHint_ = secondary(QString(), card);
    codeColumn->addWidget(codeHint_);
    codeColumn->addStretch();
    columns->addLayout(codeColumn, 1);
    cardLayout->addLayout(columns);

    credentialError_ = new QLabel(card);
    credentialError_->setWordWrap(true);
    credentialError_->setStyleSheet(QStringLiteral("color: #d32f2f;"));
    // Shown together with the error above it, and only while the host reports a credential error.
    retryKeychain_ = new QPushButton(Localizer::tr("Retry Keychain access"), card);
    applyTolmButtonStyle(retryKeychain_, false);
    cardLayout->addWidget(credentialError_);
    cardLayout->addWidget(retryKeychain_, 0, Qt::AlignLeft);

    // One widget holds the controls for a running connection, so refresh() can show or hide them
    // together with a single call.
    connectedRow_ = new QWidget(card);
    auto* connectedLayout = new QHBoxLayout(connectedRow_);
    connectedLayout->setContentsMargins(0, 0, 0, 0);
    files_ = new QPushButton(Localizer::tr("Files"), connectedRow_);
    files_->setObjectName(QStringLiteral("hostFiles"));
    applyTolmButtonStyle(files_, false);
    // No factory can be set yet during construction, so the button starts out hidden.
    files_->setVisible(false);
    connect(files_, &QPushButton::clicked, this, &HostPage::showFiles);
    connectedLayout->addWidget(files_);
    connectedName_ = new QLabel(connectedRow_);
    connectedLayout->addWidget(connectedName_, 1);
    endRemoteControl_ =
        new TolmSessionButton(TolmSessionButton::Kind::stop, Localizer::tr("End remote control"), 44, connectedRow_);
    endRemoteControl_->setObjectName(QStringLiteral("hostEndRemoteControl"));
    // A round button alone says nothing until hovered: its title stands beside it.
    auto* endTitle = new QLabel(Localizer::tr("End remote control"), connectedRow_);
    endTitle->setObjectName(QStringLiteral("hostEndRemoteControlTitle"));
    // Ties the title to the round button, so assistive tools can read the text as the button's
    // label.
    endTitle->setBuddy(endRemoteControl_);
    connectedLayout->addWidget(endTitle);
    connectedLayout->addWidget(endRemoteControl_);
    cardLayout->addWidget(connectedRow_);
    // A host without a text clipboard gets no section at all, which is why refresh() tests
    // clipboard_ before using it.
    if (host.textClipboard() != nullptr) {
        clipboard_ = new ClipboardSection(*host.textClipboard(), host.desktopClipboard(), card);
        cardLayout->addWidget(clipboard_);
    }
    page->addWidget(card);

    // Privacy card.
    auto* privacyCard = new TolmCard(content);
    auto* privacyLayout = new QVBoxLayout(privacyCard);
    privacyLayout->setContentsMargins(20, 20, 20, 20);
    privacyLayout->setSpacing(10);
    auto* privacyRow = new QHBoxLayout;
    // Only says whether displays are covered when a controller connects; covering them at once is
    // the job of the button beside it.
    privacy_ = new QCheckBox(Localizer::tr("Privacy Screen"), privacyCard);
    privacy_->setObjectName(QStringLiteral("host-privacy-screen"));
    QFont privacyFont = privacy_->font();
    privacyFont.setBold(true);
    privacy_->setFont(privacyFont);
    privacyRow->addWidget(privacy_, 1);
    lockNow_ = primaryButton(Localizer::tr("Lock now"), privacyCard);
    lockNow_->setObjectName(QStringLiteral("host-privacy-lock-now"));
    privacyRow->addWidget(lockNow_);
    privacyLayout->addLayout(privacyRow);
    privacyLayout->addWidget(secondary(
        Localizer::tr("Cover this computer\u2019s displays when a controller connects, or lock now while keeping "
                      "apps running. Use this computer\u2019s login password to uncover them."),
        privacyCard));
    privacyError_ = new QLabel(privacyCard);
    privacyError_->setWordWrap(true);
    privacyError_->setStyleSheet(QStringLiteral("color: #e8870e;"));
    privacyLayout->addWidget(privacyError_);
    page->addWidget(privacyCard);

    // Keep-awake.
    auto* keepAwakeCard = new TolmCard(content);
    auto* keepAwakeLayout = new QVBoxLayout(keepAwakeCard);
    keepAwakeLayout->setContentsMargins(0, 0, 0, 0);
    // The keep-awake service is only passed on: refresh() does nothing to this card, so the
    // controls have to follow the service on their own.
    keepAwakeLayout->addWidget(new KeepAwakeControls(keepAwake, keepAwakeCard));
    page->addWidget(keepAwakeCard);

    // Git from connected devices.
    auto* gitCard = new TolmCard(content);
    auto* gitLayout = new QVBoxLayout(gitCard);
    gitLayout->setContentsMargins(20, 20, 20, 20);
    gitLayout->setSpacing(10);
    // Follows the same pattern as the other two checkboxes: state from refresh(), changes through
    // a handler that compares first.
    git_ = new QCheckBox(Localizer::tr("Git from connected devices"), gitCard);
    git_->setObjectName(QStringLiteral("host-git-peers"));
    QFont gitFont = git_->font();
    gitFont.setBold(true);
    git_->setFont(gitFont);
    gitLayout->addWidget(git_);
    gitLayout->addWidget(secondary(
        Localizer::tr("Lets a connected device add and clone repositories on this computer. You confirm each one."),
        gitCard));
    page->addWidget(gitCard);

    // What hosting needs of the desktop.
    auto* permissionsTitle = headline(Localizer::tr("Permissions"), content);
    page->addWidget(permissionsTitle);
    auto* permissions = new TolmCard(content);
    // Columns are icon, texts and state. One permission takes two rows, title over explanation,
    // with icon and state spanning both: rows 0 and 1 for the screen, 3 and 4 for input, and row 2
    // for the line between them. A third permission would need a line in row 5 and start at row 6.
    auto* permissionsLayout = new QGridLayout(permissions);
    permissionsLayout->setContentsMargins(20, 20, 20, 20);
    permissionsLayout->setHorizontalSpacing(14);
    permissionsLayout->setVerticalSpacing(14);
    // The circle is only a start value; refresh() sets name and colour from the host's state.
    screenIcon_ = new TolmIcon(QStringLiteral("circle"), 20, permissions);
    screenIcon_->setObjectName(QStringLiteral("hostScreenPermissionIcon"));
    permissionsLayout->addWidget(screenIcon_, 0, 0, 2, 1, Qt::AlignVCenter);
    permissionsLayout->addWidget(headline(Localizer::tr("Screen Recording"), permissions), 0, 1);
    permissionsLayout->addWidget(secondary(Localizer::tr("Share your screen and app windows."), permissions), 1, 1);
    screenState_ = secondary(QString(), permissions);
    permissionsLayout->addWidget(screenState_, 0, 2, 2, 1, Qt::AlignRight | Qt::AlignVCenter);
    // Starts in column 1 and spans two columns, so the line runs under the texts and the state but
    // not under the icon.
    permissionsLayout->addWidget(divider(permissions), 2, 1, 1, 2);
    inputIcon_ = new TolmIcon(QStringLiteral("circle"), 20, permissions);
    inputIcon_->setObjectName(QStringLiteral("hostInputPermissionIcon"));
    permissionsLayout->addWidget(inputIcon_, 3, 0, 2, 1, Qt::AlignVCenter);
    permissionsLayout->addWidget(headline(Localizer::tr("Accessibility"), permissions), 3, 1);
    permissionsLayout->addWidget(secondary(Localizer::tr("Allow clicks, typing, and window control."), permissions),
                                 4, 1);
    inputState_ = secondary(QString(), permissions);
    permissionsLayout->addWidget(inputState_, 3, 2, 2, 1, Qt::AlignRight | Qt::AlignVCenter);
    // The text column takes the spare width, which pushes the state to the right edge.
    permissionsLayout->setColumnStretch(1, 1);
    page->addWidget(permissions);

    // Audio and the remote microphone: nothing to grant or install here, so the group starts
    // folded and only explains.
    auto* audioCard = new TolmCard(content);
    auto* audioLayout = new QVBoxLayout(audioCard);
    audioLayout->setContentsMargins(20, 20, 20, 20);
    audioLayout->setSpacing(16);
    audioToggle_ = new QToolButton(audioCard);
    audioToggle_->setObjectName(QStringLiteral("host-audio-group"));
    // A button reads "&" as its shortcut mark: doubled, it shows as itself.
    audioToggle_->setText(Localizer::tr("Audio & microphone").replace(u'&', QStringLiteral("&&")));
    audioToggle_->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    audioToggle_->setCheckable(true);
    // Nothing is connected to the toggle yet, so the folded look is set by hand: unchecked here,
    // an arrow to the right, and the group hidden below. The three have to agree, or the first
    // click would show the wrong state.
    audioToggle_->setChecked(false);
    audioToggle_->setArrowType(Qt::RightArrow);
    audioToggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    audioToggle_->setAutoRaise(true);
    QFont audioFont = audioToggle_->font();
    audioFont.setBold(true);
    audioToggle_->setFont(audioFont);
    audioLayout->addWidget(audioToggle_, 0, Qt::AlignLeft);
    // The explanations share one parent, so folding is a single change of visibility.
    audioGroup_ = new QWidget(audioCard);
    auto* audioRows = new QGridLayout(audioGroup_);
    audioRows->setContentsMargins(0, 0, 0, 0);
    audioRows->setHorizontalSpacing(14);
    audioRows->setVerticalSpacing(10);
    audioRows->addWidget(headline(Localizer::tr("System audio"), audioGroup_), 0, 0);
    audioRows->addWidget(
        secondary(Localizer::tr("What this computer plays is heard on the controller while it streams."), audioGroup_),
        1, 0);
    audioRows->addWidget(divider(audioGroup_), 2, 0);
    audioRows->addWidget(headline(Localizer::tr("Remote microphone"), audioGroup_), 3, 0);
    audioRows->addWidget(secondary(Localizer::tr("Your controller\u2019s microphone becomes an input of this "
                                                 "computer while you speak. Nothing needs to be installed."),
                                   audioGroup_),
                         4, 0);
    audioRows->setColumnStretch(0, 1);
    audioGroup_->setVisible(false);
    audioLayout->addWidget(audioGroup_);
    page->addWidget(audioCard);
    // Takes up spare height at the end, so the cards keep their natural size in a tall window.
    page->addStretch();

    // The check state alone decides whether the group is open; the arrow and the visibility follow
    // it and are not stored elsewhere.
    connect(audioToggle_, &QToolButton::toggled, this, [this](bool open) {
        audioToggle_->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        audioGroup_->setVisible(open);
    });

    connect(enabled_, &QCheckBox::toggled, this, [this](bool on) {
        // Acts only on a real difference. refresh() already blocks this signal, and the comparison
        // also stops a value the host has from being sent to it again.
        if (host_ && on != host_->remoteControlEnabled()) {
            host_->setRemoteControlEnabled(on);
        }
    });
    // Leaves the label alone: code_ is written only in refresh(), so the page shows what the host
    // holds.
    connect(changeCode_, &QPushButton::clicked, this, [this] {
        if (host_) {
            host_->renewCode();
        }
    });
    connect(retryKeychain_, &QPushButton::clicked, this, [this] {
        if (host_) {
            host_->retryCredentialAccess();
        }
    });
    // Ends the remote content through the host; the row around the button goes away only when
    // refresh() finds no controller connected.
    connect(endRemoteControl_, &TolmSessionButton::clicked, this, [this] {
        if (host_) {
            host_->stopRemoteContent();
        }
    });
    connect(privacy_, &QCheckBox::toggled, this, [this](bool on) {
        if (host_ && on != host_->privacyScreenEnabled()) {
            host_->setPrivacyScreenEnabled(on);
        }
    });
    // Independent of the checkbox: the request goes out whether or not covering on connection is
    // switched on.
    connect(lockNow_, &QPushButton::clicked, this, [this] {
        if (host_) {
            host_->requestPrivacyScreen();
        }
    });
    connect(git_, &QCheckBox::toggled, this, [this](bool on) {
        if (host_ && on != host_->gitPeersEnabled()) {
            host_->setGitPeersEnabled(on);
        }
    });
    // Both signals may lead to the same method because refresh() reads everything afresh and can
    // run any number of times. With this page as receiver, Qt cuts the connections when the page
    // is destroyed.
    connect(&host, &RemoteHostController::changed, this, &HostPage::refresh);
    connect(&host, &RemoteHostController::deviceNameChanged, this, &HostPage::refresh);
    refresh();
}

// Permissions can change outside the program while the page is hidden, so the host is asked to
// look again each time it is shown.
void HostPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (host_) {
        host_->refreshPermissions();
    }
}

// Reads the complete state from the host instead of tracking what changed, so it depends on no
// earlier call. Without a host it leaves the widgets as they are.
void HostPage::refresh() {
    if (!host_) {
        return;
    }
    const RemoteHostController& host = *host_;
    const StatusLine line = statusLine(host);
    status_->setText(line.text);
    // Maps the names from statusLine(); a name that is neither green nor orange comes out grey,
    // which is the switched-off case.
    const QColor dot = line.dot == QStringLiteral("green")    ? QColor(0x2E, 0xA0, 0x43)
                       : line.dot == QStringLiteral("orange") ? QColor(0xE8, 0x87, 0x0E)
                                                              : QColor(0x8E, 0x8E, 0x93);
    // name() gives the colour as hex, so green becomes "background: #2ea043; border-radius: 4px;".
    statusDot_->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;").arg(dot.name()));
    {
        // setChecked() emits toggled, which would run the handler meant for the user. The block
        // ends with these braces, so real clicks are heard again right after.
        const QSignalBlocker block(enabled_);
        enabled_->setChecked(host.remoteControlEnabled());
    }
    // Read anew on each refresh and shown one per line; the interfaces are not watched, so a new
    // address appears with the next change of the host.
    const QStringList addresses = localIPv4Addresses();
    addresses_->setText(addresses.isEmpty() ? Localizer::tr("No local address available") : addresses.join(u'\n'));

    const bool ready = host.isReady();
    // A host that could not start (its port taken) takes no code: none is offered until it does.
    const bool failedToStart = ready && !host.listening() && host.statusIsFailure();
    // The code and its button appear only for a host that is ready and did not fail to start.
    // Ready, not listening and with a failure status hides both, while ready and not listening
    // without a failure still shows them.
    code_->setVisible(ready && !failedToStart);
    changeCode_->setVisible(ready && !failedToStart);
    // This case has to come before the ready one: a failed start includes being ready, so in the
    // other order it would never be reached.
    if (failedToStart) {
        codeTitle_->setText(Localizer::tr("Remote control could not start"));
        codeHint_->setText(Localizer::tr("The code shows once remote control starts."));
    } else if (ready) {
        codeTitle_->setText(Localizer::tr("Authorization code"));
        code_->setText(host.code());
        codeHint_->setText(Localizer::tr("Enter on your other device."));
    } else if (host.remoteControlEnabled()) {
        codeTitle_->setText(Localizer::tr("Permissions required"));
        codeHint_->setText(Localizer::tr("Grant permissions below."));
    } else {
        codeTitle_->setText(Localizer::tr("Remote control is off"));
        codeHint_->setText(Localizer::tr("Turn on remote control to see the code."));
    }
    credentialError_->setVisible(host.credentialError().has_value());
    retryKeychain_->setVisible(host.credentialError().has_value());
    if (host.credentialError()) {
        // The host's message serves as the lookup key. The temporary from toUtf8() lives until the
        // whole statement ends, so the pointer stays good during the call.
        credentialError_->setText(Localizer::tr(host.credentialError()->toUtf8().constData()));
    }
    // No retry while a controller is connected, even if the error is still shown.
    retryKeychain_->setEnabled(!host.isControllerConnected());

    connectedRow_->setVisible(host.isControllerConnected());
    if (clipboard_ != nullptr) {
        // Not part of connectedRow_, so it needs the same condition of its own.
        clipboard_->setVisible(host.isControllerConnected());
    }
    // The button sits inside connectedRow_, so it is seen only with both a factory set and a
    // controller connected.
    files_->setVisible(static_cast<bool>(filesFactory_));
    // Without a device name the label is emptied, so the name of an earlier controller does not
    // stay behind.
    connectedName_->setText(host.deviceName().value_or(QString()));
    {
        // Blocked for the same reason as the checkbox above: the host's own state must not come
        // back to it as a request.
        const QSignalBlocker block(privacy_);
        privacy_->setChecked(host.privacyScreenEnabled());
    }
    // The button doubles as a status: while the screen is covered it says so and takes no clicks,
    // since there is nothing left to lock.
    lockNow_->setText(host.privacyScreenActive() ? Localizer::tr("Privacy Screen is on") : Localizer::tr("Lock now"));
    lockNow_->setEnabled(!host.privacyScreenActive());
    privacyError_->setVisible(host.privacyScreenError().has_value());
    if (host.privacyScreenError()) {
        privacyError_->setText(Localizer::tr(host.privacyScreenError()->toUtf8().constData()));
    }
    {
        const QSignalBlocker block(git_);
        git_->setChecked(host.gitPeersEnabled());
    }
    // Both permissions follow the one answer of desktopAllowed(), so the two rows show the same
    // text, icon and colour.
    const QString state = host.desktopAllowed() ? Localizer::tr("Granted") : Localizer::tr("No display available");
    screenState_->setText(state);
    inputState_->setText(state);
    for (TolmIcon* icon : {screenIcon_, inputIcon_}) {
        icon->setName(host.desktopAllowed() ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"));
        icon->setColor(host.desktopAllowed() ? QColor(0x1E, 0x8E, 0x3E) : QColor(0xE6, 0x7E, 0x00));
    }
}

// Refreshes at once because the Files button depends on the factory; an empty factory hides it
// again. A sheet that is already open keeps its content but uses the new onConnect, which is
// looked up only when it is called.
void HostPage::setFilesSheet(FilesSheetFactory factory, std::function<void()> onConnect) {
    filesFactory_ = std::move(factory);
    onConnect_ = std::move(onConnect);
    refresh();
}

void HostPage::showFiles() {
    // The button is hidden without a factory, but calling an empty std::function would throw, so
    // it is checked here as well.
    if (!filesFactory_) {
        return;
    }
    // One sheet at a time: a second request brings the open one to the front and keeps whatever
    // the user was doing in it.
    if (filesSheet_) {
        filesSheet_->raise();
        filesSheet_->activateWindow();
        return;
    }
    auto* sheet = new QDialog(this);
    sheet->setObjectName(QStringLiteral("hostFilesSheet"));
    // Closing destroys the dialog with its content, so the next opening gets a fresh one from the
    // factory.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    // The title is given as a function, so it can be looked up again when the language changes
    // while the sheet is open.
    sayNowAndOnLanguageChange(*sheet, [sheet] { sheet->setWindowTitle(Localizer::tr("File transfer")); });
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    // The callbacks below go to the factory and may be called after the sheet or the page is gone.
    // A QPointer is null by then, where a plain pointer would dangle.
    const QPointer<QDialog> guard(sheet);
    const QPointer<HostPage> self(this);
    // The first callback closes the sheet and then tells the owner, in that order, because a
    // window-modal sheet still open would block input to the window behind it. The second one only
    // closes.
    layout->addWidget(filesFactory_(sheet, [guard, self] {
        if (guard) {
            // With WA_DeleteOnClose Qt destroys the dialog later, from the event loop, so the
            // content that called this can still finish its own work.
            guard->close();
        }
        if (self && self->onConnect_) {
            self->onConnect_();
        }
    }, [guard] {
        if (guard) {
            guard->close();
        }
    }));
    sheet->resize(1000, 720);
    filesSheet_ = sheet;
    // Returns at once, unlike exec(), so the page keeps refreshing under the sheet; filesSheet_ is
    // therefore set before this call.
    sheet->open();
}

}  // namespace brimvale
