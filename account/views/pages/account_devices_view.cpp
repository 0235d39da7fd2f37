/*
 * Shows the account section by building the current page anew from the session's state and
 * swapping it in. Session signals, a page change, a new language and a crossing of the width limit
 * all end in render(), which makes the new content, drops it if it reads like what is shown, and
 * otherwise replaces the old. Clicks change nothing on the page themselves: they call setPage(),
 * open a sheet or question, or launch a session task whose outcome comes back as a signal. The
 * members describing the shown content (current_, renderedPage_, renderedReading_, renderedWide_)
 * belong together and are written only in render().
 */
#include "account/views/pages/account_devices_view.h"

#include "account/session/account_session.h"
#include "account/views/pages/account_about_view.h"
#include "account/views/pages/account_confirmation.h"
#include "account/views/pages/account_credential_recovery_view.h"
#include "account/views/pages/account_feedback_draft.h"
#include "account/views/pages/account_feedback_view.h"
#include "account/views/pages/account_rows.h"
#include "account/views/pages/device_list_order.h"
#include "account/views/pages/rename_account_device_sheet.h"
#include "account/views/style/account_card.h"
#include "account/views/style/account_colors.h"
#include "account/views/style/account_font.h"
#include "account/views/style/maker_pages.h"
#include "core/launch.h"
#include "foundation/controls/shown_content.h"
#include "foundation/controls/text_link_button.h"
#include "foundation/controls/tolm_icon.h"
#include "foundation/diagnostics/connection_diagnostics_view.h"
#include "foundation/keyboard/focus_hand_back.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brimvale {
namespace {

// Indexed by the value of Page, so the order must match the enum: Page::about is 2 and gives
// "About". The macro only marks a string for translation and leaves it in English; the lookup
// happens where the title is used.
const char* const kPageTitles[] = {
    QT_TRANSLATE_NOOP("Localizable", "Account"),
    QT_TRANSLATE_NOOP("Localizable", "Signed-in devices"),
    QT_TRANSLATE_NOOP("Localizable", "About"),
    QT_TRANSLATE_NOOP("Localizable", "Send Feedback"),
};

// Read by number in overviewContent(), for instance 2 for the deletion row, so an entry put in the
// middle shifts the titles of the rows after it.
const char* const kRowTitles[] = {
    QT_TRANSLATE_NOOP("Localizable", "Connection diagnostics"),
    QT_TRANSLATE_NOOP("Localizable", "Default storage folder"),
    QT_TRANSLATE_NOOP("Localizable", "Delete account"),
    QT_TRANSLATE_NOOP("Localizable", "Website"),
    QT_TRANSLATE_NOOP("Localizable", "Privacy"),
    QT_TRANSLATE_NOOP("Localizable", "Terms"),
};

// Sets both roles because a label draws its text with WindowText and a button with ButtonText.
// Starting from the widget's own palette keeps its other colours.
void setTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

QLabel* text(const QString& value, qreal points, QWidget* parent, bool secondary = false) {
    auto* label = new QLabel(value, parent);
    label->setFont(accountFont(points));
    label->setWordWrap(true);
    // Session messages also come through here. Without this, QLabel would guess the format and
    // could render text that looks like markup instead of showing it as written.
    label->setTextFormat(Qt::PlainText);
    if (secondary) {
        setTextColor(label, AccountColors::secondaryText.resolved());
    }
    return label;
}

// A text button without chrome in the accent colour, at least 44 points high.
QPushButton* textButton(const QString& title, const QString& identifier, QWidget* parent) {
    auto* button = new TextLinkButton(title, parent);
    button->setObjectName(identifier);
    button->setFont(accountFont(14));
    button->setMinimumHeight(44);
    // Keeps a layout with room to spare from stretching the button. The minimum height still
    // applies, so a size hint of 30 points gives a button 44 high.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 0 4px; }")
                              .arg(AccountColors::accent.resolved().name()));
    return button;
}

}  // namespace

// Leaves openSettings and pendingTaskChanges empty, since only the owner of the section can supply
// them. Both are tested before they are called; the confirmation is not, so an environment made by
// hand must set it.
AccountDevicesView::Environment AccountDevicesView::Environment::standard() {
    Environment environment;
    environment.confirmation = std::make_shared<MessageBoxAccountConfirmation>();
    environment.openURL = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    environment.arguments = QCoreApplication::arguments();
    environment.showConnectionDiagnostics = [](QWidget* parent) {
        auto* sheet = new ConnectionDiagnosticsView(parent);
        // open() returns at once, so the sheet has to live on the heap and delete itself when it
        // is closed.
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->open();
    };
    return environment;
}

AccountDevicesView::AccountDevicesView(AccountSession& account, QWidget* parent)
    : AccountDevicesView(account, Environment::standard(), parent) {}

// The session is held by reference and must outlive the view. The recovery view, the header and
// the content layout are made once here and stay; only the widget inside content_ is replaced
// later.
AccountDevicesView::AccountDevicesView(AccountSession& account, Environment environment, QWidget* parent)
    : QWidget(parent), account_(account), environment_(std::move(environment)) {
    setObjectName(QStringLiteral("account-section"));
    auto* background = new AccountBackground(AccountColors::pageBackground, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(background);
    auto* layout = new QVBoxLayout(background);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    recovery_ = new AccountCredentialRecoveryView(
        account_,
        [self = QPointer<AccountDevicesView>(this)]() -> QCoro::Task<> {
            // The view is passed as a parameter, not captured: a coroutine copies its parameters
            // into its own frame, while captures stay in the lambda object, which is gone once the
            // call has returned. The QPointer turns null if the section is destroyed before the
            // task runs.
            return [](QPointer<AccountDevicesView> view) -> QCoro::Task<> {
                if (!view.isNull()) {
                    view->reloadAccount();
                }
                co_return;
            }(self);
        },
        background);
    layout->addWidget(recovery_);

    header_ = new QWidget(background);
    auto* header = new QHBoxLayout(header_);
    header->setContentsMargins(24, 8, 24, 8);
    header->setSpacing(14);
    auto* back = textButton(Localizer::tr("Account"), QStringLiteral("account-back"), header_);
    // Heard as where it goes: the sidebar's entry is "Account" too.
    back->setAccessibleName(Localizer::tr("Back to Account"));
    connect(back, &QPushButton::clicked, this, [this] { setPage(Page::overview); });
    header->addWidget(back);
    header->addStretch(1);
    headerTitle_ = new QLabel(header_);
    headerTitle_->setFont(accountFont(13, QFont::DemiBold));
    header->addWidget(headerTitle_);
    header->addStretch(1);
    // As wide as the Back button on the left, so the two equal stretches leave the title in the
    // middle of the header and not shifted to the right.
    header->addSpacing(back->sizeHint().width());
    layout->addWidget(header_);

    content_ = new QVBoxLayout;
    content_->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(content_, 1);

    // Being busy only switches the section on and off and does not redraw it, so the page stays as
    // it is while a session task runs.
    connect(&account_, &AccountSession::busyChanged, this, &AccountDevicesView::updateEnabled);
    // The signals in one braced list must share a pointer type, so one with other arguments needs
    // a connect of its own.
    for (auto signal : {&AccountSession::devicesChanged, &AccountSession::messageChanged,
                        &AccountSession::revisionChanged, &AccountSession::localDeviceIDChanged}) {
        connect(&account_, signal, this, &AccountDevicesView::render);
    }
    for (auto signal : {&AccountSession::isSignedInChanged, &AccountSession::serviceAvailableChanged,
                        &AccountSession::recordNeedsPersistenceChanged}) {
        connect(&account_, signal, this, &AccountDevicesView::render);
    }
    connect(&account_, &AccountSession::emailChanged, this, &AccountDevicesView::render);
    // Draws what the session already knows, so the section is not blank while the device list is
    // fetched. updateEnabled() is called by hand because busyChanged reports only later changes,
    // and the session may be busy already.
    render();
    updateEnabled();
    reloadAccount();
}

AccountDevicesView::~AccountDevicesView() = default;

QString AccountDevicesView::titleKey(Page page) {
    return QString::fromUtf8(kPageTitles[static_cast<int>(page)]);
}

bool AccountDevicesView::offersConnectionDiagnostics(const QStringList& arguments) {
    return arguments.contains(QStringLiteral("--connection-diagnostics"));
}

// Picks the text by whether anything waits, not by how much: 1 and 50 give the same warning, while
// 0 gives the short sentence. The count itself is not shown.
QString AccountDevicesView::signOutMessage(int pendingTaskChanges) {
    if (pendingTaskChanges > 0) {
        return Localizer::tr(
            "There are task changes waiting to upload. Cancel and refresh Tasks to upload them first, or "
            "sign out and "
            "keep them on this device for this account. Remote connections on this device will end.");
    }
    return Localizer::tr("Remote connections on this device will end.");
}

// A call while the session is busy is dropped, not queued, so a caller cannot take it that page()
// has changed. Asking for the page already shown draws it again but neither notes the keyboard's
// place nor reloads the devices.
void AccountDevicesView::setPage(Page page) {
    if (account_.busy()) {
        return;
    }
    const bool changed = page != page_;
    // Has to happen before render(), which takes the overview away and with it the focused row to
    // be remembered.
    if (changed && page_ == Page::overview && current_ != nullptr) {
        overviewPlace_.emplace(current_);
    }
    page_ = page;
    render();
    // Coming back to the overview refreshes the device list; opening another page does not.
    if (changed && page == Page::overview) {
        reloadAccount();
    }
}

// Does nothing unless the session is signed in and also holds a record. An exception from the
// refresh is dropped here; a new list reaches the page through devicesChanged.
void AccountDevicesView::reloadAccount() {
    if (account_.isSignedIn() && account_.record()) {
        launch(account_.refreshDevices(), [](std::exception_ptr) {});
    }
}

QString AccountDevicesView::pageHeaderTitle() const {
    return headerTitle_->text();
}

// The devices page keeps the section's own name here: with it open the window is titled "Account",
// while the header inside the page says "Signed-in devices". About and feedback give the same
// title in both places.
QString AccountDevicesView::navigationTitle() const {
    const Page titled = page_ == Page::about || page_ == Page::feedback ? page_ : Page::overview;
    return localizedStringForAppLanguage(titleKey(titled));
}

// Qt passes the disabled state on to child widgets, including content added while the session is
// busy, so the controls need no handling one by one.
void AccountDevicesView::updateEnabled() {
    setEnabled(!account_.busy());
}

// Can run at any time and any number of times for the same page. It returns early in two cases,
// the feedback form still on the same draft and content that reads the same, and both leave the
// shown widget in place.
void AccountDevicesView::render() {
    // Records the width class this content is made for; resizeEvent() compares against it to tell
    // whether the layout no longer fits.
    renderedWide_ = isWide();
    // Hidden only once the overview stands: the keyboard on its Back button goes straight to the
    // overview's row, where Qt would pass it on to the next control first.
    if (page_ != Page::overview) {
        header_->setVisible(true);
    }
    headerTitle_->setText(localizedStringForAppLanguage(titleKey(page_)));
    // deleteLater() leaves the view alive until the event loop runs, so the pointer is cleared by
    // hand. Otherwise a return to the feedback page before then would find a matching draft and
    // keep a view about to be destroyed.
    if (page_ != Page::feedback && feedback_) {
        feedback_->deleteLater();
        feedback_ = nullptr;
    }
    QWidget* next = nullptr;
    switch (page_) {
        case Page::overview:
            next = scrolled(overviewContent());
            break;
        case Page::devices:
            next = scrolled(devicesContent());
            break;
        case Page::about:
            next = new AccountAboutView(environment_.openURL);
            break;
        case Page::feedback: {
            // The form below reads the user and session ids from the record, so a draft is asked
            // for only when there is one.
            const bool canShow = account_.isSignedIn() && account_.record();
            AccountFeedbackDraft* draft = canShow ? AccountFeedbackDraft::forSession(account_) : nullptr;
            // A device list or message arriving while someone types must not rebuild the form. As
            // long as the session gives the same draft, the view on screen is kept and nothing
            // further is done.
            if (feedback_ && canShow && feedback_->draft() == draft) {
                return;
            }
            if (feedback_) {
                feedback_->deleteLater();
                feedback_ = nullptr;
            }
            if (draft != nullptr) {
                feedback_ = new AccountFeedbackView(account_, *draft, account_.record()->tokens.user.id,
                                                    account_.record()->tokens.sessionId);
                // Queued because render() may replace the very view whose action led to the
                // signal. This way it runs from the event loop, after the code that emitted has
                // returned.
                connect(draft, &AccountFeedbackDraft::draftReplaced, this, &AccountDevicesView::render,
                        Qt::QueuedConnection);
                next = feedback_;
            } else {
                // Signed out or without a record, the page is an empty widget, so the steps below
                // still have something to put in place of the old form.
                next = new QWidget;
            }
            break;
        }
    }
    // The same page drawn again (the session's devices or notice changed, a question over it
    // closed) keeps the keyboard on the same control and its scroll position: the new content
    // takes it before the old one goes, so no key pressed meanwhile lands elsewhere.
    const bool again = renderedPage_ == page_ && current_ != nullptr;
    renderedPage_ = page_;
    // What shows changed not at all (the session renewed, the same devices listed again): the
    // page stays as it is, so assistive tools do not hear its focused row anew. Read as made, before
    // it is laid out, as the shown one was.
    const QString reading =
        next != feedback_ ? (renderedWide_ ? QStringLiteral("wide\n") : QString()) + shownContent(next) : QString();
    // An empty reading never counts as unchanged, which is how a new feedback view always gets
    // shown. The "wide" prefix makes the two layouts differ even where every word is the same, so
    // going from 699 to 700 wide is not mistaken for no change. The discarded content has no
    // parent yet and must be deleted here.
    if (again && !reading.isEmpty() && reading == renderedReading_) {
        next->deleteLater();
        return;
    }
    renderedReading_ = reading;
    if (again) {
        QWidget* old = current_;
        current_ = next;
        replaceKeepingKeyboard(old, current_);
    } else {
        // A different page, or the first one. The old widget is hidden at once because
        // deleteLater() acts only on a later turn of the loop, and until then both pages would
        // share the layout.
        if (current_ != nullptr) {
            current_->hide();
            current_->deleteLater();
        }
        current_ = next;
        content_->addWidget(current_);
        // A widget added to a shown layout would otherwise appear only on the next turn of the loop.
        current_->show();
    }
    if (page_ == Page::overview) {
        // Back from a page an overview row opened, the keyboard in the section: to that row.
        const QWidget* focused = QApplication::focusWidget();
        // The focus must still be in the section but outside the new overview, as when Back was
        // pressed in the header. If the user has moved on to another part of the window, the focus
        // is left there.
        if (overviewPlace_ && focused != nullptr && isAncestorOf(focused) &&
            !current_->isAncestorOf(focused)) {
            overviewPlace_->handBack(current_);
        }
        // Dropped whether used or not, so a later redraw of the overview does not pull the
        // keyboard back to an old row.
        overviewPlace_.reset();
        header_->setVisible(false);
    }
    // Sent after each swap, even if the title is the same: overview to devices sends "Account"
    // again. The early returns above skip it.
    Q_EMIT navigationTitleChanged(navigationTitle());
}

// Takes over the stack: the holder's layout gives it a parent, and the scroll area owns the
// holder. The scroll area itself is returned without a parent for render() to place or delete.
QWidget* AccountDevicesView::scrolled(QWidget* stack) {
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    // The column fills the width up to 960 and stays centred beyond it. Centring by alignment would
    // give it only its size hint, which leaves the e-mail address (which fits itself to whatever
    // room it gets) next to nothing when the other rows' texts are short, as in Chinese.
    stack->setMaximumWidth(960);
    stack->setSizePolicy(QSizePolicy::Expanding, stack->sizePolicy().verticalPolicy());
    layout->addStretch(0);
    // Only the stack has a stretch factor, so it takes the whole width until it reaches its
    // maximum; a viewport 1160 wide then leaves 100 on either side. AlignTop keeps a short page at
    // the top and leaves the width alone.
    layout->addWidget(stack, 1, Qt::AlignTop);
    layout->addStretch(0);
    scroll->setWidget(holder);
    return scroll;
}

QPushButton* AccountDevicesView::signOutButton(QWidget* parent) {
    auto* button = textButton(Localizer::tr("Sign out"), QStringLiteral("account-logout"), parent);
    connect(button, &QPushButton::clicked, this, &AccountDevicesView::confirmSignOut);
    return button;
}

// Builds the page from the session's values as they are at this moment. Nothing in it listens for
// later changes to those values; render() makes it again instead.
QWidget* AccountDevicesView::overviewContent() {
    const bool wide = isWide();
    auto* stack = new QWidget;
    stack->setObjectName(QStringLiteral("account-overview"));
    auto* layout = new QVBoxLayout(stack);
    const int padding = wide ? 40 : 20;
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(28);

    auto* header = new QVBoxLayout;
    header->setSpacing(7);
    auto* title = new QLabel(Localizer::tr("Account"), stack);
    title->setObjectName(QStringLiteral("account-title"));
    title->setFont(accountFont(32, QFont::Bold));
    header->addWidget(title);
    if (wide) {
        auto* subtitle =
            text(Localizer::tr("Manage your account and the devices signed in to it."), 14, stack, true);
        subtitle->setObjectName(QStringLiteral("account-subtitle"));
        subtitle->setWordWrap(false);
        header->addWidget(subtitle);
    }
    layout->addLayout(header);

    auto* identityRow = new QHBoxLayout;
    identityRow->setSpacing(20);
    auto* identity = new AccountIdentityView(stack);
    // An address is shown as it is; without one the session names the account in English
    // ("Your account"), which is read in the app's language.
    const QString name = account_.accountDisplayName();
    identity->setEmail(name.contains(QLatin1Char('@')) ? name : localizedStringForAppLanguage(name));
    identityRow->addWidget(identity, 1);
    // The sign-out button sits beside the identity when wide and under the rows when narrow, so a
    // page holds exactly one widget named "account-logout".
    if (wide) {
        identityRow->addWidget(signOutButton(stack));
    }
    layout->addLayout(identityRow);

    // While secure storage can be retried, neither the service notice nor the session's message at
    // the foot is drawn. The recovery view above the pages is separate and is not rebuilt with
    // them.
    const bool recovering = account_.canRetrySecureStorage();
    if (!account_.serviceAvailable() && !recovering) {
        auto* notice =
            text(Localizer::tr("Account service is unavailable. Existing connections can continue."), 13,
                 stack, true);
        notice->setObjectName(QStringLiteral("account-service-notice"));
        layout->addWidget(notice);
    }

    if (offersConnectionDiagnostics(environment_.arguments)) {
        auto* card = new AccountCard(stack);
        auto* row = new AccountNavigationRow(
            QString::fromUtf8(kRowTitles[0]), Localizer::tr("Record and export connection attempts"),
            QStringLiteral("waveform.path.ecg"), QStringLiteral("chevron.right"),
            QStringLiteral("account-connection-diagnostics"), card);
        // The sheet gets the section as its parent, not the row: a redraw deletes the row and
        // would take an open sheet with it.
        connect(row, &QAbstractButton::clicked, this, [this] {
            if (environment_.showConnectionDiagnostics) {
                environment_.showConnectionDiagnostics(this);
            }
        });
        card->addRow(row);
        layout->addWidget(card);
    }

    auto* rows = new AccountCard(stack);
    rows->setSystemDividers(true);
    // Capturing by reference works because the helper is called only within this function. The
    // actions handed to it live as long as their rows and so capture nothing but this.
    const auto navigation = [&](const QString& key, std::optional<QString> detail, const char* symbol,
                                const char* trailing, const char* identifier, std::function<void()> action) {
        auto* row =
            new AccountNavigationRow(key, std::move(detail), QString::fromLatin1(symbol),
                                     QString::fromLatin1(trailing), QString::fromLatin1(identifier), rows);
        connect(row, &QAbstractButton::clicked, this, std::move(action));
        rows->addRow(row);
    };
    // The count covers the whole list, this device included if the session lists it. The cast
    // gives the 64-bit number that %lld stands for.
    navigation(titleKey(Page::devices),
               Localizer::count(QT_TRANSLATE_N_NOOP("Localizable", "%lld devices"),
                                static_cast<qint64>(account_.devices().size())),
               "laptopcomputer", "chevron.right", "account-devices", [this] { setPage(Page::devices); });
    rows->addRow(new AccountLanguageRow(rows));
    rows->addRow(new AccountThemeRow(rows));
    navigation(QString::fromUtf8(kRowTitles[1]), std::nullopt, "folder", "chevron.right",
               "account-storage-folder", [this] {
                   if (environment_.openSettings) {
                       environment_.openSettings();
                   }
               });
    navigation(titleKey(Page::about), std::nullopt, "info.circle", "chevron.right", "account-about",
               [this] { setPage(Page::about); });
    navigation(titleKey(Page::feedback), std::nullopt, "bubble.left", "chevron.right", "account-feedback",
               [this] { setPage(Page::feedback); });
    // The click only opens a web page. No session call is made, so the account and the sign-in on
    // this device are untouched by it.
    navigation(QString::fromUtf8(kRowTitles[2]), std::nullopt, "person.crop.circle.badge.minus",
               "arrow.up.right", "account-delete-account", [this] {
                   if (environment_.openURL) {
                       environment_.openURL(MakerPages::accountDeletion());
                   }
               });
    layout->addWidget(rows);

    if (!wide) {
        layout->addWidget(signOutButton(stack), 0, Qt::AlignHCenter);
    }
    if (account_.message() && !recovering) {
        auto* message = text(*account_.message(), 13, stack, true);
        message->setObjectName(QStringLiteral("account-message"));
        layout->addWidget(message);
    }
    layout->addStretch(1);
    return stack;
}

QWidget* AccountDevicesView::devicesContent() {
    auto* stack = new QWidget;
    stack->setObjectName(QStringLiteral("account-devices-page"));
    auto* layout = new QVBoxLayout(stack);
    const int padding = isWide() ? 40 : 20;
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(0);
    auto* titleRow = new QHBoxLayout;
    auto* title = new QLabel(Localizer::tr("Signed-in devices"), stack);
    title->setFont(accountFont(20, QFont::DemiBold));
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    auto* refresh = textButton(Localizer::tr("Refresh"), QStringLiteral("account-refresh-devices"), stack);
    // The click does not redraw the list; the page changes when the session emits devicesChanged,
    // and stays as it is if the new list reads the same.
    connect(refresh, &QPushButton::clicked, this,
            [this] { launch(account_.refreshDevices(), [](std::exception_ptr) {}); });
    titleRow->addWidget(refresh);
    layout->addLayout(titleRow);
    layout->addSpacing(10);
    const auto devices = DeviceListOrder::sorted(account_.devices());
    if (devices.empty()) {
        auto* empty =
            text(Localizer::tr("No signed-in devices to display. Refresh to try again."), 13, stack, true);
        empty->setObjectName(QStringLiteral("account-devices-empty"));
        layout->addWidget(empty);
    }
    // A divider goes above each row and one more after the loop closes the list, so 3 devices get
    // 4 lines. With no devices, the single line stands under the empty notice.
    for (const auto& device : devices) {
        layout->addWidget(new AccountDivider(false, stack));
        layout->addWidget(deviceRow(device, stack));
    }
    layout->addWidget(new AccountDivider(false, stack));
    layout->addStretch(1);
    return stack;
}

QWidget* AccountDevicesView::deviceRow(const AccountDevice& device, QWidget* parent) {
    auto* row = new QWidget(parent);
    // The object names carry the id, because two devices may have the same name and their rows
    // must still be told apart.
    row->setObjectName(QStringLiteral("account-device-") + device.id);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 14, 0, 14);
    layout->setSpacing(16);
    auto* icon = new TolmIcon(DeviceListOrder::platformSymbol(device.platform), 26, row);
    icon->setColor(AccountColors::secondaryText.resolved());
    auto* iconFrame = new QWidget(row);
    iconFrame->setFixedWidth(32);
    auto* iconLayout = new QHBoxLayout(iconFrame);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    iconLayout->addWidget(icon, 0, Qt::AlignCenter);
    layout->addWidget(iconFrame);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    auto* name = new QLabel(row);
    name->setObjectName(QStringLiteral("account-device-name-") + device.id);
    name->setFont(accountFont(15, QFont::DemiBold));
    name->setTextFormat(Qt::PlainText);
    name->setWordWrap(true);
    name->setText(device.name);
    // Caps the wrapped name at two lines: with a line spacing of 20 the label is at most 40 high,
    // and anything beyond is cut off, so a very long name cannot push the rows apart.
    name->setMaximumHeight(QFontMetrics(name->font()).lineSpacing() * 2);
    texts->addWidget(name);
    auto* status = new QHBoxLayout;
    status->setSpacing(7);
    auto* dot = new QLabel(row);
    dot->setFixedSize(7, 7);
    dot->setStyleSheet(
        QStringLiteral("QLabel { border-radius: 3px; background: %1; }")
            .arg(device.online ? QStringLiteral("#34C759") : AccountColors::secondaryText.resolved().name()));
    status->addWidget(dot);
    // Being this device wins over the online state in the text, but the dot above looks only at
    // online. This device listed as offline therefore reads "This device" beside a grey dot.
    const QString state = device.isCurrent ? Localizer::tr("This device")
                          : device.online  ? Localizer::tr("Online")
                                           : Localizer::tr("Offline");
    auto* statusText = text(DeviceListOrder::platformName(device) + QStringLiteral(" ") +
                                Localizer::tr("\u00B7") + QStringLiteral(" ") + state,
                            12, row, true);
    statusText->setObjectName(QStringLiteral("account-device-status-") + device.id);
    status->addWidget(statusText);
    status->addStretch(1);
    texts->addLayout(status);
    layout->addLayout(texts, 1);
    layout->addSpacing(4);

    auto* rename =
        textButton(Localizer::tr("Rename"), QStringLiteral("account-device-rename-") + device.id, row);
    // The device is captured by value, since the list this row was made from is gone by the time
    // of the click. The sheet thus starts from the device as it was when drawn.
    connect(rename, &QPushButton::clicked, this, [this, device] { openRename(device); });
    layout->addWidget(rename);
    // This device is signed out from the overview instead, where the question also warns about
    // task changes not yet uploaded.
    if (!device.isCurrent) {
        auto* signOut =
            textButton(Localizer::tr("Sign out"), QStringLiteral("account-device-signout-") + device.id, row);
        connect(signOut, &QPushButton::clicked, this, [this, device] { confirmSignOutOf(device); });
        layout->addWidget(signOut);
    }
    return row;
}

void AccountDevicesView::openRename(const AccountDevice& device) {
    // A second request while a sheet is open is ignored. The pointer turns null by itself when the
    // closed sheet is deleted, which lets the next one open.
    if (renameSheet_) {
        return;
    }
    renameSheet_ = new RenameAccountDeviceSheet(account_, device, this);
    renameSheet_->setAttribute(Qt::WA_DeleteOnClose);
    renameSheet_->open();
}

// The pending changes are counted when the question is asked, so the warning fits that moment and
// not the last redraw; without a callback they count as 0. The answer may come after the section
// is gone, so the callback holds a guarded pointer to the session and nothing of the view.
void AccountDevicesView::confirmSignOut() {
    const int pending = environment_.pendingTaskChanges ? environment_.pendingTaskChanges() : 0;
    const QPointer<AccountSession> account(&account_);
    environment_.confirmation->confirm(this, Localizer::tr("Sign out of this device?"),
                                       signOutMessage(pending), Localizer::tr("Sign out"),
                                       [account](bool confirmed) {
                                           if (confirmed && !account.isNull()) {
                                               launch(account->signOut(), [](std::exception_ptr) {});
                                           }
                                       });
}

// Asks with a title only, and the button names the device so the user can see which one is meant.
// The callback keeps its own copy of the device, since a redraw may delete the row while the
// question is open.
void AccountDevicesView::confirmSignOutOf(const AccountDevice& device) {
    const QPointer<AccountSession> account(&account_);
    environment_.confirmation->confirm(
        this, Localizer::tr("Sign this device out of your account?"), std::nullopt,
        Localizer::tr("Sign out %@", device.name), [account, device](bool confirmed) {
            if (confirmed && !account.isNull()) {
                launch(account->signOutDevice(device), [](std::exception_ptr) {});
            }
        });
}

// Redraws only when the width class changes: 699 to 700 does, 700 to 900 does not. About and
// feedback are left out because their content is not chosen by width here.
void AccountDevicesView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (isWide() != renderedWide_ && (page_ == Page::overview || page_ == Page::devices)) {
        render();
    }
}

// Page texts are looked up as the widgets are made, so a new language needs new content. Texts
// that differ also give a different reading, which gets the redraw past the unchanged check in
// render().
void AccountDevicesView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        render();
    }
}

}  // namespace brimvale
