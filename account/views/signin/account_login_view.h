#pragma once

#include "account/views/signin/account_turnstile.h"

#include <QDateTime>
#include <QIcon>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <QWidget>

#include <optional>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace brimvale {

class AccountDeletionStatusView;
class AccountSession;

// The screen shown in place of a window's content while nobody is signed in: Apple and Google in
// the browser, or a code sent by e-mail after the human verification; and the session's states
// that stand in the way (a restoration to finish, an account deletion), its progress with a way
// to cancel a browser sign-in, and its last error. Every action is one operation of the session;
// what the screen shows besides its own fields follows the session's published state.
class AccountLoginView : public QWidget {
    Q_OBJECT

public:
    enum class Content { DeletionOnly, Reauthentication, Recovery, CodeEntry, Choice };

    struct Options {
        AccountTurnstile::Options turnstile;
        // Opens a web page in the user's browser (the legal pages).
        std::function<void(const QUrl&)> openUrl;
        // What the clock says now; the resend countdown reads it each second.
        std::function<QDateTime()> now;
    };

    static QUrl privacyPageUrl();
    static QUrl termsPageUrl();

    explicit AccountLoginView(AccountSession& account, QWidget* parent = nullptr);
    AccountLoginView(AccountSession& account, Options options, QWidget* parent = nullptr);
    ~AccountLoginView() override;

    // Which content the sign-in area shows, by the session's state.
    Content content() const;

    // View state, for the gate and tests.
    const QString& email() const { return email_; }
    const QString& code() const { return code_; }
    bool emailExpanded() const { return emailExpanded_; }
    const QString& turnstileToken() const { return turnstileToken_; }
    QUuid verificationID() const { return verificationID_; }
    bool resending() const { return resending_; }
    // The verification page on screen, if any.
    AccountTurnstile* turnstile() const { return turnstile_; }

    // The resend button's text for `remaining` whole seconds (rounded up) until a new code may be
    // asked for; and the rounding itself.
    static QString resendTitle(qint64 remaining);
    static qint64 secondsUntil(const QDateTime& now, const QDateTime& resendAt);

    // The digits of `text`, at most six.
    static QString filteredCode(const QString& text);

    // The e-mail toggle's chevron: the shared icon for "chevron.up" while the form is open,
    // "chevron.down" while it is closed, 11 points square.
    static QIcon emailToggleIcon(bool expanded, qreal devicePixelRatio);

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void fitColumnPadding();
    void reserveMessageRoom();
    QWidget* buildChoice();
    QWidget* buildEmailForm();
    QWidget* buildCodeEntry();
    QWidget* buildRecovery();
    QWidget* buildReauthentication();
    void retranslate();
    void applySecondaryColor();
    void refresh();
    void refreshForm();
    void refreshResend();
    void placeTurnstile();
    void giveKeyboardTo(QWidget* field);
    void renewVerification();
    void setTurnstileToken(const QString& token);

    void toggleEmail();
    void requestCode(const QString& address);
    void verify();
    void resend();
    void useAnotherEmail();
    void applySuggestion(const QString& domain);

    AccountSession& account_;
    Options options_;

    QString email_;
    QString code_;
    bool emailExpanded_ = false;
    QString turnstileToken_;
    QUuid verificationID_ = QUuid::createUuid();
    QUuid shownVerificationID_;
    bool resending_ = false;
    // The content shown last, and whether the code field still waits to take the focus: the
    // code entry may appear while the sign-in area is still disabled by the request.
    std::optional<Content> lastShown_;
    bool focusCodeWhenEnabled_ = false;
    // "Use another email" was pressed: the address field takes the keyboard as the form shows,
    // before the code page hides, so the keyboard passes through no control on its way.
    bool focusEmailWhenShown_ = false;
    // The keyboard was in the sign-in area when a request disabled it: Qt let the focus go, so
    // it is given back when the area is enabled again.
    bool focusTakenByBusy_ = false;
    // The session's sentence the error line shows, as the session wrote it (before translation).
    std::optional<QString> shownError_;
    // The address Return was pressed for before the verification's token came: sent as it comes.
    std::optional<QString> sendWhenVerified_;

    QPointer<AccountTurnstile> turnstile_;
    QTimer countdown_;

    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
    QWidget* signInArea_ = nullptr;
    AccountDeletionStatusView* deletionStatus_ = nullptr;
    // The state's content: one page shown, the others hidden. Not a stacked widget, whose height
    // for a width is its tallest page's, shown or not: a short step got the scroll bar of a long one.
    QWidget* pages_ = nullptr;
    QWidget* column_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* emptyPage_ = nullptr;
    QWidget* reauthenticationPage_ = nullptr;
    QWidget* recoveryPage_ = nullptr;
    QWidget* codePage_ = nullptr;
    QWidget* choicePage_ = nullptr;
    QLabel* reauthenticationText_ = nullptr;
    QPushButton* signInAgain_ = nullptr;
    QLabel* recoveryText_ = nullptr;
    QPushButton* retry_ = nullptr;
    QPushButton* changeAccount_ = nullptr;
    QLabel* sameAccountLine_ = nullptr;
    QPushButton* apple_ = nullptr;
    QPushButton* google_ = nullptr;
    QPushButton* emailToggle_ = nullptr;
    QWidget* form_ = nullptr;
    QLabel* emailLabel_ = nullptr;
    QLineEdit* emailField_ = nullptr;
    QScrollArea* suggestions_ = nullptr;
    QHBoxLayout* suggestionRow_ = nullptr;
    QStringList shownSuggestions_;
    QLabel* invalidHint_ = nullptr;
    QVBoxLayout* formTurnstileSlot_ = nullptr;
    QPushButton* sendCode_ = nullptr;
    QLabel* codeTitle_ = nullptr;
    QLabel* codeText_ = nullptr;
    QLineEdit* codeField_ = nullptr;
    QPushButton* verify_ = nullptr;
    QVBoxLayout* codeTurnstileSlot_ = nullptr;
    QPushButton* resend_ = nullptr;
    QPushButton* anotherEmail_ = nullptr;
    // The busy row and the error line, in room kept for them while neither shows.
    QWidget* messages_ = nullptr;
    QWidget* busyRow_ = nullptr;
    QLabel* busyText_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QLabel* error_ = nullptr;
    QPushButton* privacy_ = nullptr;
    QPushButton* terms_ = nullptr;
};

}  // namespace brimvale
