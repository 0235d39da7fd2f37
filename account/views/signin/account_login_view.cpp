#include "account/views/signin/account_login_view.h"

#include "account/api/account_api_error.h"
#include "account/session/account_session.h"
#include "account/views/pages/account_deletion_status_view.h"
#include "account/views/signin/email_domain_suggestions.h"
#include "core/launch.h"
#include "foundation/controls/accessible_role.h"
#include "foundation/controls/laid_out_now.h"
#include "foundation/controls/text_link_button.h"
#include "foundation/controls/tolm_button_style.h"
#include "foundation/controls/tolm_icon.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"
#include "foundation/theme/app_theme.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace brimvale {

namespace {

Q_LOGGING_CATEGORY(lcLogin, "brimvale.AccountLogin")

constexpr char kActionStyle[] =
    "QPushButton { min-height: 52px; max-height: 52px; border-radius: 10px; font-size: 16px; font-weight: "
    "600;"
    " color: white; background: #0152EA; }"
    "QPushButton:pressed { background: rgba(1, 82, 234, 0.7); }"
    "QPushButton:disabled { color: rgba(128, 128, 128, 0.6); background: rgba(128, 128, 128, 0.16); }";

constexpr char kPlainLink[] = "QPushButton { border: none; background: transparent; color: %1; }";

constexpr char kAccent[] = "#0152EA";
// Above and below the column's items while the window has the room.
constexpr int kColumnPadding = 36;
constexpr qreal kToggleIconSize = 11;

QLabel* wrappedLabel(QWidget* parent, int pointSize = 0) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    if (pointSize > 0) {
        QFont font = label->font();
        font.setPixelSize(pointSize);
        label->setFont(font);
    }
    return label;
}

QPushButton* actionButton(QWidget* parent, const char* identifier = nullptr) {
    auto* button = new QPushButton(parent);
    button->setStyleSheet(QString::fromLatin1(kActionStyle));
    button->setCursor(Qt::PointingHandCursor);
    if (identifier != nullptr) {
        button->setObjectName(QString::fromLatin1(identifier));
    }
    return button;
}

QPushButton* plainButton(QWidget* parent, const char* colour) {
    auto* button = new TextLinkButton(QString(), parent);
    button->setStyleSheet(QString::fromLatin1(kPlainLink).arg(QString::fromLatin1(colour)));
    return button;
}

// Session operations the screen starts: their outcome arrives through the session's state, and
// a failure the session did not publish itself is only logged.
void run(QCoro::Task<> task) {
    launch(std::move(task), [](std::exception_ptr) { qCWarning(lcLogin) << "an account operation failed"; });
}

// The address field tells the screen when it loses the focus, so the hint waits until then.
class EmailField final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    std::function<void()> focusChanged;

protected:
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        if (focusChanged) {
            focusChanged();
        }
    }
    void focusOutEvent(QFocusEvent* event) override {
        QLineEdit::focusOutEvent(event);
        if (focusChanged) {
            focusChanged();
        }
    }
};

}  // namespace

QUrl AccountLoginView::privacyPageUrl() {
    static const QUrl url(QStringLiteral("https://brimvale.app/legal/macos/privacy"));
    return url;
}

QUrl AccountLoginView::termsPageUrl() {
    static const QUrl url(QStringLiteral("https://brimvale.app/legal/macos/terms"));
    return url;
}

AccountLoginView::AccountLoginView(AccountSession& account, QWidget* parent)
    : AccountLoginView(account, Options{}, parent) {}

AccountLoginView::AccountLoginView(AccountSession& account, Options options, QWidget* parent)
    : QWidget(parent), account_(account), options_(std::move(options)) {
    if (!options_.openUrl) {
        options_.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    }
    if (!options_.now) {
        options_.now = [] { return QDateTime::currentDateTimeUtc(); };
    }
    setObjectName(QStringLiteral("account-login"));
    build();
    retranslate();
    for (auto signal : {&AccountSession::busyChanged, &AccountSession::canCancelSignInChanged,
                        &AccountSession::needsRecoveryChanged}) {
        connect(&account_, signal, this, &AccountLoginView::refresh);
    }
    connect(&account_, &AccountSession::messageChanged, this, &AccountLoginView::refresh);
    connect(&account_, &AccountSession::challengeChanged, this, &AccountLoginView::refresh);
    connect(&account_, &AccountSession::deletionStateChanged, this, &AccountLoginView::refresh);
    countdown_.setInterval(1000);
    connect(&countdown_, &QTimer::timeout, this, &AccountLoginView::refreshResend);
    refresh();
}

AccountLoginView::~AccountLoginView() {
    // QWidget's destructor closes the window, which takes the focus from the address field; its
    // callback would then reach this view after its own members are gone.
    if (emailField_) {
        static_cast<EmailField*>(emailField_)->focusChanged = nullptr;
    }
    // So does the verification page, which drops its token as it is hidden.
    if (turnstile_ != nullptr) {
        turnstile_->disconnect(this);
    }
}

AccountLoginView::Content AccountLoginView::content() const {
    if (account_.deletionAwaitingConfirmation() || account_.deletionAccepted()) {
        return Content::DeletionOnly;
    }
    if (account_.deletionNeedsReauthentication() && account_.needsRecovery()) {
        return Content::Reauthentication;
    }
    if (account_.needsRecovery()) {
        return Content::Recovery;
    }
    if (account_.challenge()) {
        return Content::CodeEntry;
    }
    return Content::Choice;
}

QString AccountLoginView::resendTitle(qint64 remaining) {
    if (remaining < 1) {
        return Localizer::tr("Resend code");
    }
    return Localizer::tr("Resend in %llds", remaining);
}

qint64 AccountLoginView::secondsUntil(const QDateTime& now, const QDateTime& resendAt) {
    const double milliseconds = static_cast<double>(now.msecsTo(resendAt));
    return static_cast<qint64>(std::ceil(milliseconds / 1000.0));
}

QString AccountLoginView::filteredCode(const QString& text) {
    QString digits;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            digits.append(c);
            if (digits.size() == 6) {
                break;
            }
        }
    }
    return digits;
}

// ---- Building ----

void AccountLoginView::build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);

    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("account-login-page"));
    // The window's colour without a style sheet, which would take the shared button look away
    // from every button below.
    page->setAutoFillBackground(true);
    auto* centring = new QHBoxLayout(page);
    centring->addStretch(1);
    auto* column = new QWidget(page);
    column->setMaximumWidth(380 + 2 * 28);
    // Nothing but the column above and below: its padding is all the room there is to give.
    const QMargins sides = centring->contentsMargins();
    centring->setContentsMargins(sides.left(), 0, sides.right(), 0);
    auto* items = new QVBoxLayout(column);
    items->setContentsMargins(28, kColumnPadding, 28, kColumnPadding);
    items->setSpacing(32);
    centring->addWidget(column, 100);
    centring->addStretch(1);
    scroll->setWidget(page);
    column_ = column;
    scroll_ = scroll;
    scroll->viewport()->installEventFilter(this);
    column->installEventFilter(this);

    items->addStretch(1);

    auto* header = new QVBoxLayout;
    header->setSpacing(20);
    auto* logo = new QLabel(column);
    logo->setObjectName(QStringLiteral("account-logo"));
    logo->setFixedSize(68, 68);
    logo->setStyleSheet(QStringLiteral("QLabel { background: #0152EA; border-radius: 16px; }"));
    header->addWidget(logo, 0, Qt::AlignHCenter);
    title_ = wrappedLabel(column, 28);
    QFont titleFont = title_->font();
    titleFont.setBold(true);
    title_->setFont(titleFont);
    header->addWidget(title_);
    subtitle_ = wrappedLabel(column, 15);
    subtitle_->setObjectName(QStringLiteral("account-subtitle"));
    header->addWidget(subtitle_);
    items->addLayout(header);

    signInArea_ = new QWidget(column);
    auto* area = new QVBoxLayout(signInArea_);
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(24);
    deletionStatus_ = new AccountDeletionStatusView(account_, signInArea_);
    area->addWidget(deletionStatus_);
    pages_ = new QWidget(signInArea_);
    auto* pageColumn = new QVBoxLayout(pages_);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    emptyPage_ = new QWidget(pages_);
    reauthenticationPage_ = buildReauthentication();
    recoveryPage_ = buildRecovery();
    codePage_ = buildCodeEntry();
    choicePage_ = buildChoice();
    for (QWidget* content : {emptyPage_, reauthenticationPage_, recoveryPage_, codePage_, choicePage_}) {
        pageColumn->addWidget(content);
        content->hide();
    }
    area->addWidget(pages_);
    items->addWidget(signInArea_);

    // The busy row and the failure's sentence share one slot below the form whose room is kept
    // while neither shows: the column is centred on its whole height, so a line coming or going
    // there would move every control above it, the one just clicked too.
    messages_ = new QWidget(column);
    messages_->setObjectName(QStringLiteral("account-messages"));
    auto* messages = new QVBoxLayout(messages_);
    messages->setContentsMargins(0, 0, 0, 0);
    messages->setSpacing(items->spacing());

    // Outside the area that a running operation disables, so "Cancel" stays usable.
    busyRow_ = new QWidget(messages_);
    auto* busy = new QHBoxLayout(busyRow_);
    busy->setContentsMargins(0, 0, 0, 0);
    busy->setSpacing(12);
    busy->addStretch(1);
    auto* spinner = new QProgressBar(busyRow_);
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(48, 8);
    busy->addWidget(spinner);
    busyText_ = new QLabel(busyRow_);
    busyText_->setObjectName(QStringLiteral("account-busy"));
    busy->addWidget(busyText_);
    cancel_ = plainButton(busyRow_, kAccent);
    cancel_->setObjectName(QStringLiteral("account-cancel"));
    connect(cancel_, &QPushButton::clicked, this, [this] { account_.cancelSignIn(); });
    busy->addWidget(cancel_);
    busy->addStretch(1);
    messages->addWidget(busyRow_);

    error_ = wrappedLabel(messages_);
    error_->setObjectName(QStringLiteral("account-error"));
    // Read out as it shows, as a notification is: a screen reader reads no label nobody moved to,
    // and the keyboard stays in the field the failure is about.
    readInRole(error_, QAccessible::Notification);
    error_->setStyleSheet(QStringLiteral("QLabel { color: #D70015; }"));
    messages->addWidget(error_);
    messages->addStretch(1);
    items->addWidget(messages_);

    auto* legal = new QHBoxLayout;
    legal->setSpacing(12);
    legal->addStretch(1);
    privacy_ = plainButton(column, "palette(mid)");
    privacy_->setObjectName(QStringLiteral("account-privacy"));
    connect(privacy_, &QPushButton::clicked, this, [this] { options_.openUrl(privacyPageUrl()); });
    legal->addWidget(privacy_);
    legal->addWidget(new QLabel(QStringLiteral("·"), column));
    terms_ = plainButton(column, "palette(mid)");
    terms_->setObjectName(QStringLiteral("account-terms"));
    connect(terms_, &QPushButton::clicked, this, [this] { options_.openUrl(termsPageUrl()); });
    legal->addWidget(terms_);
    legal->addStretch(1);
    items->addLayout(legal);
    applySecondaryColor();

    items->addStretch(1);
}

bool AccountLoginView::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == column_ && event->type() == QEvent::LayoutRequest) ||
        (scroll_ != nullptr && watched == scroll_->viewport() && event->type() == QEvent::Resize)) {
        fitColumnPadding();
    }
    return QWidget::eventFilter(watched, event);
}

// The room above and below the column's items is there to breathe, not to be scrolled to: it gives
// way before a scroll bar comes, which then only ever scrolls to lines that did not fit.
void AccountLoginView::fitColumnPadding() {
    QLayout* items = column_->layout();
    const QMargins margins = items->contentsMargins();
    const int lines = items->totalHeightForWidth(column_->width()) - margins.top() - margins.bottom();
    const int padding = std::clamp((scroll_->viewport()->height() - lines) / 2, 0, kColumnPadding);
    if (padding != margins.top() || padding != margins.bottom()) {
        items->setContentsMargins(margins.left(), padding, margins.right(), padding);
    }
}

// Room for two lines of the sentence in either script (a line with Chinese in it may be taller),
// or for the busy row with "Cancel" if that is taller. Only a longer sentence takes more.
void AccountLoginView::reserveMessageRoom() {
    const QString twoLines = QStringLiteral("Ag\u6C49\nAg\u6C49");
    const int sentence =
        error_->fontMetrics()
            .boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignCenter | Qt::TextWordWrap, twoLines)
            .height();
    // Measured as the row's layout will measure them, with their style sheets.
    int busy = 0;
    for (QWidget* part : {static_cast<QWidget*>(busyText_), static_cast<QWidget*>(cancel_)}) {
        part->ensurePolished();
        busy = std::max(busy, part->sizeHint().expandedTo(part->minimumSizeHint()).height());
    }
    messages_->setMinimumHeight(std::max(sentence, busy));
}

QWidget* AccountLoginView::buildReauthentication() {
    auto* page = new QWidget(pages_);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    reauthenticationText_ = wrappedLabel(page);
    layout->addWidget(reauthenticationText_);
    signInAgain_ = actionButton(page, "account-sign-in-again");
    connect(signInAgain_, &QPushButton::clicked, this, [this] { run(account_.restartDeletionWithSignIn()); });
    layout->addWidget(signInAgain_);
    return page;
}

QWidget* AccountLoginView::buildRecovery() {
    auto* page = new QWidget(pages_);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    recoveryText_ = wrappedLabel(page);
    recoveryText_->setObjectName(QStringLiteral("account-recovery-text"));
    layout->addWidget(recoveryText_);
    retry_ = actionButton(page, "account-retry-recovery");
    connect(retry_, &QPushButton::clicked, this, [this] { run(account_.recoverSession(true)); });
    layout->addWidget(retry_);
    // No look of its own: the shared one every gated window's buttons have.
    changeAccount_ = new TolmButton(QString(), false, page);
    changeAccount_->setObjectName(QStringLiteral("account-change-recovery-account"));
    connect(changeAccount_, &QPushButton::clicked, this, [this] { run(account_.signOut()); });
    layout->addWidget(changeAccount_, 0, Qt::AlignHCenter);
    return page;
}

QWidget* AccountLoginView::buildChoice() {
    auto* page = new QWidget(pages_);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    sameAccountLine_ = wrappedLabel(page);
    layout->addWidget(sameAccountLine_);

    apple_ = new QPushButton(page);
    apple_->setObjectName(QStringLiteral("account-apple"));
    apple_->setMinimumHeight(52);
    apple_->setStyleSheet(
        QStringLiteral("QPushButton { background: white; color: black; border: 1px solid black;"
                       " border-radius: 10px; font-size: 17px; font-weight: 500; }"));
    connect(apple_, &QPushButton::clicked, this, [this] { run(account_.signInWithApple()); });
    layout->addWidget(apple_);

    google_ = new QPushButton(page);
    google_->setObjectName(QStringLiteral("account-google"));
    google_->setMinimumHeight(52);
    google_->setStyleSheet(
        QStringLiteral("QPushButton { background: white; color: black; border: 1px solid #D0D0D0;"
                       " border-radius: 10px; font-size: 17px; font-weight: 500; }"));
    connect(google_, &QPushButton::clicked, this, [this] { run(account_.signInWithGoogle()); });
    layout->addWidget(google_);

    emailToggle_ = plainButton(page, kAccent);
    // The chevron after the words.
    emailToggle_->setLayoutDirection(Qt::RightToLeft);
    emailToggle_->setIconSize(QSize(qRound(kToggleIconSize), qRound(kToggleIconSize)));
    emailToggle_->setObjectName(QStringLiteral("account-email-toggle"));
    connect(emailToggle_, &QPushButton::clicked, this, &AccountLoginView::toggleEmail);
    layout->addWidget(emailToggle_, 0, Qt::AlignHCenter);

    form_ = buildEmailForm();
    form_->setParent(page);
    layout->addWidget(form_);
    return page;
}

QWidget* AccountLoginView::buildEmailForm() {
    auto* form = new QWidget;
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    emailLabel_ = new QLabel(form);
    emailLabel_->setObjectName(QStringLiteral("account-email-label"));
    layout->addWidget(emailLabel_);

    auto* field = new EmailField(form);
    emailField_ = field;
    emailField_->setObjectName(QStringLiteral("account-email"));
    // The label above names the field for assistive tools.
    emailLabel_->setBuddy(emailField_);
    emailField_->setMinimumHeight(48);
    // A sample that can belong to nobody.
    emailField_->setPlaceholderText(QStringLiteral("name@example.com"));
    emailField_->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoPredictiveText);
    field->focusChanged = [this] { refreshForm(); };
    connect(emailField_, &QLineEdit::textEdited, this, [this](const QString& text) {
        email_ = text;
        // An address changed after Return is not the one Return was for.
        sendWhenVerified_.reset();
        refreshForm();
    });
    connect(emailField_, &QLineEdit::returnPressed, this, [this] { requestCode(email_); });
    layout->addWidget(emailField_);

    suggestions_ = new QScrollArea(form);
    suggestions_->setObjectName(QStringLiteral("account-email-suggestions"));
    suggestions_->setFrameShape(QFrame::NoFrame);
    suggestions_->setWidgetResizable(true);
    suggestions_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    suggestions_->setFixedHeight(40);
    auto* row = new QWidget;
    suggestionRow_ = new QHBoxLayout(row);
    suggestionRow_->setContentsMargins(0, 0, 0, 4);
    suggestionRow_->setSpacing(8);
    suggestions_->setWidget(row);
    layout->addWidget(suggestions_);

    invalidHint_ = new QLabel(form);
    invalidHint_->setObjectName(QStringLiteral("account-email-hint"));
    invalidHint_->setStyleSheet(QStringLiteral("QLabel { color: #D70015; font-size: 13px; }"));
    layout->addWidget(invalidHint_);

    formTurnstileSlot_ = new QVBoxLayout;
    formTurnstileSlot_->setContentsMargins(0, 4, 0, 0);
    layout->addLayout(formTurnstileSlot_);

    sendCode_ = actionButton(form, "account-send-code");
    connect(sendCode_, &QPushButton::clicked, this, [this] { requestCode(email_); });
    layout->addWidget(sendCode_);
    return form;
}

QWidget* AccountLoginView::buildCodeEntry() {
    auto* page = new QWidget(pages_);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    codeTitle_ = wrappedLabel(page, 20);
    QFont font = codeTitle_->font();
    font.setBold(true);
    codeTitle_->setFont(font);
    layout->addWidget(codeTitle_);
    codeText_ = wrappedLabel(page);
    layout->addWidget(codeText_);

    codeField_ = new QLineEdit(page);
    codeField_->setObjectName(QStringLiteral("account-code"));
    codeField_->setAlignment(Qt::AlignCenter);
    codeField_->setMinimumHeight(52);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(22);
    codeField_->setFont(mono);
    codeField_->setInputMethodHints(Qt::ImhDigitsOnly);
    connect(codeField_, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString digits = filteredCode(text);
        code_ = digits;
        if (digits != text) {
            const QSignalBlocker blocker(codeField_);
            codeField_->setText(digits);
        }
        verify_->setEnabled(code_.size() == 6);
    });
    connect(codeField_, &QLineEdit::returnPressed, this, &AccountLoginView::verify);
    layout->addWidget(codeField_);

    verify_ = actionButton(page, "account-verify");
    connect(verify_, &QPushButton::clicked, this, &AccountLoginView::verify);
    layout->addWidget(verify_);

    codeTurnstileSlot_ = new QVBoxLayout;
    layout->addLayout(codeTurnstileSlot_);

    resend_ = plainButton(page, kAccent);
    resend_->setObjectName(QStringLiteral("account-resend"));
    connect(resend_, &QPushButton::clicked, this, &AccountLoginView::resend);
    layout->addWidget(resend_, 0, Qt::AlignHCenter);

    anotherEmail_ = plainButton(page, "palette(mid)");
    anotherEmail_->setObjectName(QStringLiteral("account-use-another-email"));
    connect(anotherEmail_, &QPushButton::clicked, this, &AccountLoginView::useAnotherEmail);
    layout->addWidget(anotherEmail_, 0, Qt::AlignHCenter);
    return page;
}

void AccountLoginView::retranslate() {
    title_->setText(Localizer::tr("Sign in to Brimvale"));
    subtitle_->setText(Localizer::tr("Use the same email on every device."));
    reauthenticationText_->setText(Localizer::tr("Sign in again to restore your session."));
    signInAgain_->setText(Localizer::tr("Sign in again"));
    recoveryText_->setText(Localizer::tr("Connect to restore your session or finish signing out."));
    retry_->setText(Localizer::tr("Retry"));
    changeAccount_->setText(Localizer::tr("Use a different account"));
    sameAccountLine_->setText(Localizer::tr("Sign in to the same account to restore your session."));
    apple_->setText(Localizer::tr("Continue with Apple"));
    google_->setText(Localizer::tr("Continue with Google"));
    emailLabel_->setText(Localizer::tr("Email address"));
    invalidHint_->setText(Localizer::tr("Enter a valid email address."));
    sendCode_->setText(Localizer::tr("Send code"));
    codeTitle_->setText(Localizer::tr("Check your email"));
    codeField_->setPlaceholderText(Localizer::tr("6-digit code"));
    // A placeholder is no name for assistive tools; the field's name is what it asks for.
    codeField_->setAccessibleName(codeField_->placeholderText());
    verify_->setText(Localizer::tr("Sign in"));
    anotherEmail_->setText(Localizer::tr("Use another email"));
    busyText_->setText(Localizer::tr("Signing in…"));
    cancel_->setText(Localizer::tr("Cancel"));
    privacy_->setText(Localizer::tr("Privacy Policy"));
    terms_->setText(Localizer::tr("Terms of Service"));
    reserveMessageRoom();
    refresh();
}

QIcon AccountLoginView::emailToggleIcon(bool expanded, qreal devicePixelRatio) {
    const int side = static_cast<int>(std::ceil(kToggleIconSize * devicePixelRatio));
    QPixmap pixmap(side, side);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paintTolmIcon(painter, expanded ? u"chevron.up" : u"chevron.down",
                  QRectF(0, 0, kToggleIconSize, kToggleIconSize), QColor(QLatin1String(kAccent)),
                  kToggleIconSize);
    painter.end();
    return QIcon(pixmap);
}

void AccountLoginView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && title_ != nullptr) {
        retranslate();
    }
    if (event->type() == QEvent::PaletteChange && subtitle_ != nullptr) {
        applySecondaryColor();
    }
    if (event->type() == QEvent::FontChange && messages_ != nullptr) {
        reserveMessageRoom();
    }
}

void AccountLoginView::applySecondaryColor() {
    // The secondary texts (what a line or field is about) are read, not disabled: the theme's secondary
    // colour keeps them at 4.5:1 where the palette's disabled and mid greys fall near 2:1.
    const QString colour = AppTheme::secondaryText.resolved().name();
    for (QLabel* label : {subtitle_, sameAccountLine_, emailLabel_, codeText_}) {
        label->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(colour));
    }
    for (QPushButton* link : {privacy_, terms_, anotherEmail_}) {
        link->setStyleSheet(QString::fromLatin1(kPlainLink).arg(colour));
    }
}

// ---- What is shown ----

void AccountLoginView::refresh() {
    const bool busy = account_.busy();
    if (busy && signInArea_->isEnabled()) {
        QWidget* focused = QApplication::focusWidget();
        focusTakenByBusy_ = focused != nullptr && signInArea_->isAncestorOf(focused);
    }
    signInArea_->setEnabled(!busy);
    cancel_->setVisible(busy && account_.canCancelSignIn());

    const bool showDeletion =
        account_.deletionAwaitingConfirmation() || account_.deletionReceipt().has_value();
    deletionStatus_->setVisible(showDeletion);

    const Content shown = content();
    // The session's sentence is itself the key, so a translated sentence shows translated. A store
    // that cannot be used is explained by the recovery page in its own words: once is enough.
    const std::optional<QString>& message = account_.message();
    const bool storeExplained = shown == Content::Recovery &&
                                message == AccountAPIError::sentence(QStringLiteral("storage_unavailable"));
    error_->setText(message ? localizedStringForAppLanguage(*message) : QString());
    if (error_->accessibleName() != error_->text()) {
        error_->setAccessibleName(error_->text());
    }
    // The busy row and the sentence take turns in their room: while work runs its row stands
    // there, and a sentence waits for the work to end (a new try drops the last one as it starts,
    // a failure sets its own as it ends). The one going hides before the other shows, so no
    // layout ever holds both and pushes the form up.
    const bool showError = !busy && message.has_value() && !storeExplained;
    if (busy) {
        error_->hide();
        busyRow_->show();
    } else {
        busyRow_->hide();
        // Another failure's sentence where one showed is read out as it comes; the same one in
        // another language is not read again.
        if (!showError || message != shownError_) {
            error_->hide();
        }
    }

    QWidget* shownPage = emptyPage_;
    switch (shown) {
        case Content::DeletionOnly:
            shownPage = emptyPage_;
            break;
        case Content::Reauthentication:
            shownPage = reauthenticationPage_;
            break;
        case Content::Recovery:
            shownPage = recoveryPage_;
            // A store that cannot be used is no connection problem: say what to do about it.
            recoveryText_->setText(
                storeExplained
                    ? Localizer::tr(
                          "Brimvale keeps your session in the desktop's password store, which is not "
                          "available. Start or unlock it (for example GNOME Keyring or KWallet), "
                          "then choose Retry.")
                    : Localizer::tr("Connect to restore your session or finish signing out."));
            changeAccount_->setVisible(account_.canRestoreSession());
            break;
        case Content::CodeEntry:
            shownPage = codePage_;
            codeText_->setText(
                Localizer::tr("Enter the 6-digit code sent to %@.", account_.challenge()->email));
            verify_->setEnabled(code_.size() == 6);
            break;
        case Content::Choice:
            shownPage = choicePage_;
            sameAccountLine_->setVisible(account_.deletionNeedsReauthentication());
            emailToggle_->setText(Localizer::tr("Sign in with email"));
            emailToggle_->setIcon(emailToggleIcon(emailExpanded_, emailToggle_->devicePixelRatioF()));
            form_->setVisible(emailExpanded_);
            break;
    }
    // Shown before the others hide, so the keys never pass to a widget outside the page.
    shownPage->show();
    if (focusEmailWhenShown_ && shown == Content::Choice && emailField_->isVisible()) {
        focusEmailWhenShown_ = false;
        giveKeyboardTo(emailField_);
    }
    for (QWidget* page : {emptyPage_, reauthenticationPage_, recoveryPage_, codePage_, choicePage_}) {
        if (page != shownPage) {
            page->hide();
        }
    }
    if (shown != lastShown_) {
        // The field a person must fill next takes the keys: the code once it was sent.
        focusCodeWhenEnabled_ = shown == Content::CodeEntry;
        lastShown_ = shown;
    }
    if (focusCodeWhenEnabled_ && codeField_->isEnabled()) {
        focusCodeWhenEnabled_ = false;
        focusTakenByBusy_ = false;
        giveKeyboardTo(codeField_);
    }
    if (focusTakenByBusy_ && !busy) {
        focusTakenByBusy_ = false;
        // A code that was refused stays for correction, selected, so typing replaces it.
        QWidget* focused = QApplication::focusWidget();
        const bool placed = focused != nullptr && focused->isVisible() && signInArea_->isAncestorOf(focused);
        if (shown == Content::CodeEntry && !placed) {
            giveKeyboardTo(codeField_);
            codeField_->selectAll();
        }
    }
    // Shown once the keyboard is back where it goes, so that a screen reader reads the field and
    // then the sentence, which the field's own reading would otherwise cut short.
    if (showError) {
        error_->show();
    }
    shownError_ = showError ? message : std::nullopt;
    if (shown == Content::CodeEntry) {
        if (!countdown_.isActive()) {
            countdown_.start();
        }
    } else {
        countdown_.stop();
    }
    placeTurnstile();
    refreshForm();
    refreshResend();
    // Laid out at once, from the page up, rather than at the posted requests: until then the
    // controls keep the places of the moment the new page showed beside the old one, and
    // whatever reads where a control is (a click aimed at it, an assistive tool) meets a place
    // it is not drawn at.
    fitColumnPadding();
    for (QWidget* level : {pages_, signInArea_, column_}) {
        level->layout()->activate();
    }
}

void AccountLoginView::refreshForm() {
    const QStringList suggestions = emailDomainSuggestions(email_);
    if (suggestions != shownSuggestions_) {
        shownSuggestions_ = suggestions;
        while (QLayoutItem* item = suggestionRow_->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        for (const QString& domain : suggestions) {
            // The domain as it is: never looked up as a text key.
            auto* button = new QPushButton(QLatin1Char('@') + domain, suggestions_->widget());
            button->setObjectName(QStringLiteral("account-email-domain-") + domain);
            button->setStyleSheet(
                QStringLiteral("QPushButton { border: 1px solid palette(mid); border-radius: 12px;"
                               " padding: 4px 10px; }"));
            connect(button, &QPushButton::clicked, this, [this, domain] { applySuggestion(domain); });
            suggestionRow_->addWidget(button);
        }
        suggestionRow_->addStretch(1);
    }
    suggestions_->setVisible(!suggestions.isEmpty());
    const bool valid = isValidEmailAddress(email_);
    const bool hint = suggestions.isEmpty() && !email_.isEmpty() && !emailField_->hasFocus() && !valid;
    invalidHint_->setVisible(hint);
    emailField_->setStyleSheet(
        hint ? QStringLiteral("QLineEdit { border: 1px solid #D70015; border-radius: 10px;"
                              " padding: 0 14px; font-size: 16px; }")
             : QStringLiteral("QLineEdit { border: 1px solid rgba(128, 128, 128, 0.2);"
                              " border-radius: 10px; padding: 0 14px; font-size: 16px; }"));
    sendCode_->setEnabled(valid && !turnstileToken_.isEmpty());
    // The verification page's verdict shows once there is an address it stands for.
    if (turnstile_ != nullptr && formTurnstileSlot_->indexOf(turnstile_) >= 0) {
        turnstile_->setVeiled(email_.trimmed().isEmpty());
    }
}

void AccountLoginView::refreshResend() {
    const std::optional<AccountSession::EmailChallenge>& challenge = account_.challenge();
    if (!challenge) {
        return;
    }
    const qint64 remaining = secondsUntil(options_.now(), challenge->resendAt);
    resend_->setText(resendTitle(remaining));
    resend_->setEnabled(remaining < 1 && !(resending_ && turnstileToken_.isEmpty()));
}

// The field a person fills next takes the keyboard where it shows: the step, the busy row and the
// failure's sentence that came or went around it are placed only as the event loop turns, and a
// screen reader asking at once read out the place the step before had left it at.
void AccountLoginView::giveKeyboardTo(QWidget* field) {
    layOutNow(field);
    field->setFocus(Qt::OtherFocusReason);
}

// The one verification page: in the open form, or in the code entry while a new code is being
// asked for. A new verification id, or a move between the two, loads a fresh page.
void AccountLoginView::placeTurnstile() {
    const Content shown = content();
    QVBoxLayout* slot = nullptr;
    if (shown == Content::Choice && emailExpanded_) {
        slot = formTurnstileSlot_;
    } else if (shown == Content::CodeEntry && resending_) {
        slot = codeTurnstileSlot_;
    }
    const bool current = turnstile_ != nullptr && slot != nullptr &&
                         shownVerificationID_ == verificationID_ && slot->indexOf(turnstile_) >= 0;
    if (current) {
        return;
    }
    if (turnstile_ != nullptr) {
        turnstile_->disconnect(this);
        delete turnstile_.data();
        setTurnstileToken(QString());
    }
    if (slot == nullptr) {
        return;
    }
    auto* turnstile = new AccountTurnstile(account_.environment(), options_.turnstile, slot->parentWidget());
    turnstile->setObjectName(QStringLiteral("account-turnstile-view"));
    connect(turnstile, &AccountTurnstile::tokenChanged, this, &AccountLoginView::setTurnstileToken);
    turnstile->setVeiled(slot == formTurnstileSlot_ && email_.trimmed().isEmpty());
    slot->addWidget(turnstile);
    turnstile_ = turnstile;
    shownVerificationID_ = verificationID_;
}

void AccountLoginView::renewVerification() {
    verificationID_ = QUuid::createUuid();
}

void AccountLoginView::setTurnstileToken(const QString& token) {
    if (turnstileToken_ == token) {
        return;
    }
    turnstileToken_ = token;
    if (!token.isEmpty() && sendWhenVerified_) {
        const QString address = *std::exchange(sendWhenVerified_, std::nullopt);
        requestCode(address);
        return;
    }
    refreshForm();
    refreshResend();
}

// ---- Actions ----

void AccountLoginView::toggleEmail() {
    emailExpanded_ = !emailExpanded_;
    sendWhenVerified_.reset();
    setTurnstileToken(QString());
    renewVerification();
    refresh();
    if (emailExpanded_) {
        giveKeyboardTo(emailField_);
    }
}

void AccountLoginView::applySuggestion(const QString& domain) {
    email_ = applyEmailDomainSuggestion(email_, domain);
    emailField_->setText(email_);
    refreshForm();
}

void AccountLoginView::requestCode(const QString& address) {
    if (!isValidEmailAddress(address) || account_.busy()) {
        return;
    }
    // Return typed at once after the address, before the verification page has handed over its
    // token: sent as the token comes, never dropped (the code typed next went onto the address).
    if (turnstileToken_.isEmpty()) {
        sendWhenVerified_ = address;
        return;
    }
    sendWhenVerified_.reset();
    const QString token = turnstileToken_;
    setTurnstileToken(QString());
    if (emailField_->hasFocus()) {
        emailField_->clearFocus();
    }
    const QPointer<AccountLoginView> self(this);
    run([](QPointer<AccountLoginView> view, AccountSession& account, QString email,
           QString verification) -> QCoro::Task<> {
        co_await account.requestEmailCode(email, verification);
        if (view == nullptr) {
            co_return;
        }
        // The spent verification gives way to a fresh page.
        view->renewVerification();
        if (!account.message()) {
            view->code_.clear();
            view->codeField_->clear();
            view->resending_ = false;
        }
        view->refresh();
    }(self, account_, address, token));
}

void AccountLoginView::verify() {
    run(account_.verifyEmailCode(code_));
}

void AccountLoginView::resend() {
    if (!resending_) {
        resending_ = true;
        setTurnstileToken(QString());
        renewVerification();
        refresh();
        return;
    }
    if (const auto& challenge = account_.challenge()) {
        requestCode(challenge->email);
    }
}

void AccountLoginView::useAnotherEmail() {
    sendWhenVerified_.reset();
    code_.clear();
    codeField_->clear();
    // The form open and its address back before the challenge goes, as the page it ends shows it.
    emailExpanded_ = true;
    resending_ = false;
    emailField_->setText(email_);
    focusEmailWhenShown_ = true;
    account_.cancelEmailChallenge();
    setTurnstileToken(QString());
    renewVerification();
    refresh();
    focusEmailWhenShown_ = false;
    giveKeyboardTo(emailField_);
}

}  // namespace brimvale
