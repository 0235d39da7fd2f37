#include "account/views/signin/account_login_view.h"

#include "account/session/session_against_service.h"
#include "account/views/pages/account_deletion_status_view.h"
#include "account/views/signin/account_turnstile.h"
#include "core/run_sync.h"
#include "foundation/controls/tolm_button_style.h"
#include "foundation/controls/tolm_icon.h"
#include "foundation/localization/app_language.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"
#include "platform/browser/browser_opener.h"
#include "testing/support/control_places.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/refused_port.h"
#include "testing/support/test_languages.h"
#include "testing/support/wait_until.h"

#include <QApplication>
#include <QBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace brimvale {
namespace {

using session_test::Computer;
using session_test::SessionAgainstService;
using testing::waitUntil;

template <typename T>
T* find(QWidget& root, const QString& name) {
    return root.findChild<T*>(name);
}

TEST(AccountLoginView, KeepsOnlyTheFirstSixAsciiDigitsOfTheCode) {
    struct Case {
        QString typed;
        QString kept;
    };
    const Case cases[] = {
        {"123 456", "123456"}, {"12-34-56", "123456"}, {"1234567", "123456"},
        {"abcdef", ""},        {"١٢٣456\n", "456"},  // digits of another script are dropped
        {"  9 8\t7 ", "987"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AccountLoginView::filteredCode(c.typed), c.kept) << c.typed.toStdString();
    }
}

TEST(AccountLoginView, CountsTheResendWaitUpInWholeSeconds) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    struct Case {
        qint64 millisecondsLeft;
        QString title;
    };
    const Case cases[] = {
        {30'000, "Resend in 30s"}, {29'001, "Resend in 30s"}, {1'000, "Resend in 1s"},
        {400, "Resend in 1s"},     {0, "Resend code"},        {-5'000, "Resend code"},
    };
    for (const Case& c : cases) {
        const qint64 remaining = AccountLoginView::secondsUntil(now, now.addMSecs(c.millisecondsLeft));
        EXPECT_EQ(AccountLoginView::resendTitle(remaining), c.title) << c.millisecondsLeft;
    }
}

class AccountLoginViewTest : public SessionAgainstService {
protected:
    void SetUp() override {
        SessionAgainstService::SetUp();
        session_ = start(computer_, &browser_);
    }

    Computer computer_;
    AccountBrowserLogin browser_{QStringLiteral("google"), [](const QUrl&) { return true; }};
    std::unique_ptr<AccountSession> session_;
};

TEST_F(AccountLoginViewTest, SuggestsDomainsAndFlagsAnInvalidAddressOnceTheFieldIsLeft) {
    AccountLoginView view(*session_);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view)) << "the focus rules need an active window";
    find<QPushButton>(view, "account-email-toggle")->click();
    auto* field = find<QLineEdit>(view, "account-email");
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("  ada@g"));
    auto* gmail = find<QPushButton>(view, "account-email-domain-gmail.com");
    ASSERT_NE(gmail, nullptr);
    EXPECT_EQ(gmail->text(), QStringLiteral("@gmail.com"));
    EXPECT_NE(find<QPushButton>(view, "account-email-domain-gmx.com"), nullptr);
    EXPECT_EQ(find<QPushButton>(view, "account-email-domain-outlook.com"), nullptr);
    gmail->click();
    EXPECT_EQ(view.email(), QStringLiteral("ada@gmail.com"));
    EXPECT_EQ(field->text(), QStringLiteral("ada@gmail.com"));
    EXPECT_FALSE(find<QWidget>(view, "account-email-suggestions")->isVisible());

    auto* hint = find<QLabel>(view, "account-email-hint");
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("ada@localhost"));
    find<QPushButton>(view, "account-send-code")->setFocus();
    EXPECT_TRUE(hint->isVisible());
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("ada@local.host"));
    find<QPushButton>(view, "account-send-code")->setFocus();
    EXPECT_FALSE(hint->isVisible());
}

// The verification page verifies at once, but its verdict ("Verified." on the service's page)
// shows only once an address is typed: never under an empty field, as if it had been checked.
TEST_F(AccountLoginViewTest, TheVerificationsVerdictShowsOnlyOnceAnAddressIsTyped) {
    AccountLoginView view(*session_);
    view.resize(420, 640);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    find<QPushButton>(view, "account-email-toggle")->click();
    ASSERT_NE(view.turnstile(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return !view.turnstileToken().isEmpty(); }, std::chrono::seconds(30)))
        << "the page delivered no token";
    QWidget* page = view.turnstile()->webView();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->isVisible()) << "a verdict under the empty field";
    auto* field = find<QLineEdit>(view, "account-email");
    const int below = view.turnstile()->mapTo(&view, QPoint(0, 0)).y();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A);
    EXPECT_TRUE(page->isVisible()) << "typed, the verification shows";
    EXPECT_EQ(view.turnstile()->mapTo(&view, QPoint(0, 0)).y(), below) << "the form kept its place";
    EXPECT_FALSE(view.turnstileToken().isEmpty()) << "the token outlives the reveal";
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_FALSE(page->isVisible()) << "the field is empty again";
    testing::keepScreenshot(view.grab().toImage(), QStringLiteral("sign-in-email-form-empty"));
}

TEST_F(AccountLoginViewTest, OpeningTheFormAgainKeepsTheAddressButStartsANewVerification) {
    AccountLoginView view(*session_);
    view.show();
    auto* toggle = find<QPushButton>(view, "account-email-toggle");
    toggle->click();
    QTest::keyClicks(find<QLineEdit>(view, "account-email"), QStringLiteral("ada@example.com"));
    ASSERT_NE(view.turnstile(), nullptr);
    const QUuid first = view.verificationID();
    toggle->click();
    EXPECT_FALSE(view.emailExpanded());
    EXPECT_TRUE(view.turnstileToken().isEmpty());
    EXPECT_EQ(view.turnstile(), nullptr);
    toggle->click();
    EXPECT_EQ(view.email(), QStringLiteral("ada@example.com"));
    EXPECT_NE(view.verificationID(), first);
    ASSERT_NE(view.turnstile(), nullptr);
    EXPECT_TRUE(view.turnstileToken().isEmpty());
}

TEST_F(AccountLoginViewTest, TheCodeEntryOffersResendOnlyAfterTheWaitAndThenAsksForANewVerification) {
    QDateTime now = QDateTime::currentDateTimeUtc();
    AccountLoginView::Options options;
    options.now = [&] { return now; };
    AccountLoginView view(*session_, options);
    view.show();
    runSync(
        session_->requestEmailCode(QStringLiteral("ada@example.com"), service_->issueVerificationToken()));
    ASSERT_TRUE(session_->challenge().has_value());
    ASSERT_EQ(view.content(), AccountLoginView::Content::CodeEntry);
    auto* resend = find<QPushButton>(view, "account-resend");
    now = session_->challenge()->resendAt.addSecs(-30);
    ASSERT_TRUE(waitUntil([&] { return resend->text() == QStringLiteral("Resend in 30s"); }));
    EXPECT_FALSE(resend->isEnabled());
    // The line is redrawn each second from the clock.
    now = session_->challenge()->resendAt.addMSecs(-400);
    ASSERT_TRUE(waitUntil([&] { return resend->text() == QStringLiteral("Resend in 1s"); }));
    EXPECT_FALSE(resend->isEnabled());
    now = session_->challenge()->resendAt;
    ASSERT_TRUE(waitUntil([&] { return resend->text() == QStringLiteral("Resend code"); }));
    ASSERT_TRUE(resend->isEnabled());

    QTest::keyClicks(find<QLineEdit>(view, "account-code"), QStringLiteral("12"));
    resend->click();
    EXPECT_TRUE(view.resending());
    ASSERT_NE(view.turnstile(), nullptr) << "the verification page comes back";
    EXPECT_FALSE(resend->isEnabled()) << "until the page hands over a token";
    EXPECT_EQ(view.code(), QStringLiteral("12"));
}

TEST_F(AccountLoginViewTest, UseAnotherEmailReopensTheFormWithTheTypedAddress) {
    AccountLoginView view(*session_);
    view.show();
    find<QPushButton>(view, "account-email-toggle")->click();
    QTest::keyClicks(find<QLineEdit>(view, "account-email"), QStringLiteral("ada@example.com"));
    runSync(
        session_->requestEmailCode(QStringLiteral("ada@example.com"), service_->issueVerificationToken()));
    ASSERT_EQ(view.content(), AccountLoginView::Content::CodeEntry);
    find<QPushButton>(view, "account-use-another-email")->click();
    EXPECT_FALSE(session_->challenge().has_value());
    EXPECT_EQ(view.content(), AccountLoginView::Content::Choice);
    EXPECT_TRUE(view.emailExpanded());
    EXPECT_EQ(find<QLineEdit>(view, "account-email")->text(), QStringLiteral("ada@example.com"));
    EXPECT_TRUE(view.turnstileToken().isEmpty());
    EXPECT_NE(view.turnstile(), nullptr);
}

// Once the code is sent the keys go to the code field, and back to the address when the person
// chooses another one: typing works without a click first. The window's focus widget is where
// its keys go (the verification page's web view may hold the application's activation).
TEST_F(AccountLoginViewTest, TheFieldToFillNextHasTheFocus) {
    AccountLoginView view(*session_);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view)) << "the focus rules need an active window";
    find<QPushButton>(view, "account-email-toggle")->click();
    auto* email = find<QLineEdit>(view, "account-email");
    EXPECT_EQ(view.focusWidget(), email);
    QTest::keyClicks(email, QStringLiteral("ada@example.com"));
    // Sending the code takes the focus from the address, as the button does.
    email->clearFocus();
    runSync(
        session_->requestEmailCode(QStringLiteral("ada@example.com"), service_->issueVerificationToken()));
    ASSERT_EQ(view.content(), AccountLoginView::Content::CodeEntry);
    auto* code = find<QLineEdit>(view, "account-code");
    ASSERT_TRUE(waitUntil([&] { return view.focusWidget() == code; }));
    QTest::keyClicks(view.focusWidget(), QStringLiteral("123456"));
    EXPECT_EQ(view.code(), QStringLiteral("123456"));

    // From the button itself, as Tab reaches it: the keyboard goes straight to the address.
    auto* another = find<QPushButton>(view, "account-use-another-email");
    another->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(view.focusWidget(), another);
    QStringList passedThrough;
    QObject watcher;
    QObject::connect(qApp, &QApplication::focusChanged, &watcher, [&](QWidget*, QWidget* now) {
        passedThrough << (now != nullptr ? now->objectName() : QStringLiteral("nothing"));
    });
    another->click();
    QApplication::processEvents();
    EXPECT_EQ(view.focusWidget(), email);
    EXPECT_EQ(passedThrough.join(u' ').toStdString(), "account-email");
}

// A refused code stays in its field for correction, selected, with the keys still there: typing
// replaces it and Tab goes on to a control the person can see. Keys go through the window as the
// window system hands them over.
TEST_F(AccountLoginViewTest, AWrongCodeKeepsTheKeysInTheCodeFieldWithTheCodeSelected) {
    AccountLoginView view(*session_);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view)) << "the focus rules need an active window";
    runSync(
        session_->requestEmailCode(QStringLiteral("ada@example.com"), service_->issueVerificationToken()));
    ASSERT_EQ(view.content(), AccountLoginView::Content::CodeEntry);
    auto* code = find<QLineEdit>(view, "account-code");
    ASSERT_TRUE(waitUntil([&] { return view.focusWidget() == code; }));
    const QString wrong =
        service_->lastCode(QStringLiteral("ada@example.com")).value_or(QString()) == "000000"
            ? QStringLiteral("111111")
            : QStringLiteral("000000");
    for (const QChar digit : wrong) {
        QTest::keyClick(view.windowHandle(), digit.toLatin1());
    }
    QTest::keyClick(view.windowHandle(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return session_->message().has_value() && !session_->busy(); }));
    EXPECT_EQ(*session_->message(), QStringLiteral("The code is incorrect or expired. Please try again."));
    EXPECT_EQ(QApplication::focusWidget(), code) << "the keys went nowhere";
    EXPECT_EQ(code->selectedText(), wrong);
    QTest::keyClick(view.windowHandle(), Qt::Key_1);
    EXPECT_EQ(view.code(), QStringLiteral("1")) << "typing replaces the refused code";
    QTest::keyClick(view.windowHandle(), Qt::Key_Tab);
    QWidget* next = QApplication::focusWidget();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, code);
    EXPECT_TRUE(next->isVisible()) << next->metaObject()->className();
}

// Where each control stood as it took the keyboard: an assistive tool told of it asks at once
// where it is (a screen reader's frame, a magnifier following the keyboard).
class FramesOnTakingTheKeyboard : public QObject {
public:
    FramesOnTakingTheKeyboard() { qApp->installEventFilter(this); }
    ~FramesOnTakingTheKeyboard() override { qApp->removeEventFilter(this); }
    FramesOnTakingTheKeyboard(const FramesOnTakingTheKeyboard&) = delete;
    FramesOnTakingTheKeyboard& operator=(const FramesOnTakingTheKeyboard&) = delete;

    // Where `widget` last took the keyboard since the last call, against where it shows once the
    // event loop has turned a few times; empty when they agree.
    std::string tookItElsewhere(QWidget* widget) {
        for (int turn = 0; turn < 8; ++turn) {
            QApplication::processEvents();
        }
        const QRect shown = frameOf(widget);
        std::optional<QRect> last;
        for (const auto& [control, frame] : frames_) {
            if (control == widget) {
                last = frame;
            }
        }
        frames_.clear();
        if (!last) {
            return "it never took the keyboard";
        }
        return *last == shown ? std::string() : "took it at " + describe(*last) + ", shows at " + describe(shown);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            frames_.push_back({widget, frameOf(widget)});
        }
        return false;
    }

private:
    static QRect frameOf(const QWidget* widget) { return {widget->mapToGlobal(QPoint(0, 0)), widget->size()}; }
    static std::string describe(const QRect& frame) {
        return std::to_string(frame.x()) + "," + std::to_string(frame.y()) + " " + std::to_string(frame.width()) +
               "x" + std::to_string(frame.height());
    }

    std::vector<std::pair<QPointer<QWidget>, QRect>> frames_;
};

// The code field takes the keyboard where it shows: as the code is sent (the busy row and the form
// went), and again as a wrong one is refused (its sentence came). Placed only as the event loop
// turned, it took it where the step before had left it, and a screen reader read that out.
TEST_F(AccountLoginViewTest, TheFieldToFillNextTakesTheKeyboardWhereItShows) {
    AccountLoginView view(*session_);
    view.resize(880, 620);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view)) << "the focus rules need an active window";
    FramesOnTakingTheKeyboard frames;
    auto* email = find<QLineEdit>(view, "account-email");
    auto* code = find<QLineEdit>(view, "account-code");

    QTest::mouseClick(find<QPushButton>(view, "account-email-toggle"), Qt::LeftButton);
    ASSERT_EQ(view.focusWidget(), email);
    QTest::keyClicks(email, QStringLiteral("ada@example.com"));
    frames.tookItElsewhere(email);

    runSync(
        session_->requestEmailCode(QStringLiteral("ada@example.com"), service_->issueVerificationToken()));
    ASSERT_TRUE(waitUntil([&] { return view.focusWidget() == code; }));
    EXPECT_EQ(frames.tookItElsewhere(code), "") << "the code as it is sent";

    const QString wrong =
        service_->lastCode(QStringLiteral("ada@example.com")).value_or(QString()) == "000000"
            ? QStringLiteral("111111")
            : QStringLiteral("000000");
    for (const QChar digit : wrong) {
        QTest::keyClick(view.windowHandle(), digit.toLatin1());
    }
    QTest::keyClick(view.windowHandle(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return session_->message().has_value() && !session_->busy(); }));
    ASSERT_TRUE(waitUntil([&] { return view.focusWidget() == code; }));
    EXPECT_EQ(frames.tookItElsewhere(code), "") << "the code as a wrong one is refused";
}

TEST_F(AccountLoginViewTest, ABrowserSignInShowsCancelWhichEndsItQuietly) {
    AccountLoginView view(*session_);
    view.show();
    find<QPushButton>(view, "account-google")->click();
    ASSERT_TRUE(waitUntil([&] { return browser_.isWaiting(); }));
    auto* cancel = find<QPushButton>(view, "account-cancel");
    EXPECT_TRUE(cancel->isVisible());
    EXPECT_TRUE(find<QWidget>(view, "account-busy")->isVisible());
    EXPECT_FALSE(find<QPushButton>(view, "account-apple")->isEnabled());
    cancel->click();
    EXPECT_FALSE(session_->busy());
    EXPECT_FALSE(find<QWidget>(view, "account-busy")->isVisible());
    EXPECT_TRUE(find<QPushButton>(view, "account-apple")->isEnabled());
    EXPECT_FALSE(find<QLabel>(view, "account-error")->isVisible());
}

// After the deletion of the account ended here, its receipt is kept: the screen shows where the
// deletion stands, in the account pages' own view, above the ways in.
TEST_F(AccountLoginViewTest, AFinishedDeletionShowsTheSharedDeletionStatusAboveTheWaysIn) {
    signIn(*session_);
    const testing::StandInService::DeletionPreview made = service_->prepareDeletion(userOf(*session_));
    AccountDeletionPreview preview;
    preview.requestId = made.requestId;
    preview.summaryHash = made.summaryHash;
    preview.operationProof = made.operationProof;
    preview.proofExpiresAt = made.proofExpiresAt;
    preview.receiptExpiresAt = made.receiptExpiresAt;
    preview.account = {userOf(*session_), session_->email()};
    preview.personalDataDeleteWithinHours = 720;
    ASSERT_TRUE(session_->prepareDeletion(preview));
    runSync(session_->submitDeletion());
    ASSERT_FALSE(session_->isSignedIn());
    ASSERT_TRUE(session_->deletionReceipt().has_value());

    AccountLoginView view(*session_);
    view.show();
    EXPECT_EQ(view.content(), AccountLoginView::Content::Choice);
    auto* status = view.findChild<AccountDeletionStatusView*>();
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->texts().title, QStringLiteral("Account deletion accepted"));
    EXPECT_TRUE(status->button()->isVisible());
    EXPECT_TRUE(hasTolmButtonStyle(status->button()));
    EXPECT_TRUE(find<QPushButton>(view, "account-apple")->isVisible());
    EXPECT_EQ(view.findChildren<QLabel*>(QStringLiteral("account-deletion-status")).size(), 1)
        << "one deletion status, the shared one";
}

// The line under the title and the legal links are read before anything else on a first start:
// they stand at least 4.5:1 from the page on the screenshot.
TEST_F(AccountLoginViewTest, TheSecondaryTextsReadClearlyOnThePage) {
    AccountLoginView view(*session_);
    view.resize(900, 700);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    find<QPushButton>(view, "account-email-toggle")->click();
    QApplication::processEvents();
    const QImage shot = view.grab().toImage();
    for (const char* name : {"account-subtitle", "account-privacy", "account-terms", "account-email-label"}) {
        auto* widget = find<QWidget>(view, name);
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_TRUE(widget->isEnabled()) << name << " is read, not disabled";
        const QRect area(widget->mapTo(&view, QPoint(0, 0)), widget->size());
        EXPECT_GE(testing::areaContrast(shot, area).ratio, 4.5) << name;
    }
    runSync(
        session_->requestEmailCode(QStringLiteral("ada@example.com"), service_->issueVerificationToken()));
    ASSERT_EQ(view.content(), AccountLoginView::Content::CodeEntry);
    QApplication::processEvents();
    const QImage entry = view.grab().toImage();
    for (const char* name : {"account-resend", "account-use-another-email"}) {
        auto* widget = find<QWidget>(view, name);
        ASSERT_NE(widget, nullptr) << name;
        const QRect area(widget->mapTo(&view, QPoint(0, 0)), widget->size());
        EXPECT_GE(testing::areaContrast(entry, area).ratio, 4.5) << name;
    }
}

// The stack of ways in is as tall as its tallest page (the open e-mail form); a shorter page
// shown in it must keep its lines together, not spread them over that height.
TEST_F(AccountLoginViewTest, AShorterPageKeepsItsLinesTogether) {
    AccountLoginView view(*session_);
    view.resize(1040, 720);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // What keeps a page's lines apart, if anything. A page switch settles through posted layout
    // requests, which a loaded machine may not have worked through after one pass of events.
    const auto spread = [](const QWidget& page) {
        const auto* layout = qobject_cast<const QBoxLayout*>(page.layout());
        if (layout == nullptr) {
            return QStringLiteral("no box layout");
        }
        QString faults;
        const QWidget* above = nullptr;
        for (int i = 0; i < layout->count(); ++i) {
            const QWidget* widget = layout->itemAt(i)->widget();
            if (widget == nullptr || !widget->isVisible()) {
                continue;
            }
            if (const auto* label = qobject_cast<const QLabel*>(widget); label != nullptr && label->wordWrap()) {
                if (label->height() > label->heightForWidth(label->width()) + 1) {
                    faults += QStringLiteral("\"%1\" is %2 px high for %3 px of lines; ")
                                  .arg(label->text())
                                  .arg(label->height())
                                  .arg(label->heightForWidth(label->width()));
                }
            }
            if (above != nullptr && widget->y() - (above->geometry().bottom() + 1) > layout->spacing() + 1) {
                faults += QStringLiteral("a gap above %1; ").arg(widget->objectName());
            }
            above = widget;
        }
        return faults;
    };
    const auto expectTogether = [&](const QWidget& page, const char* which) {
        waitUntil([&] { return spread(page).isEmpty(); }, std::chrono::seconds(5));
        EXPECT_EQ(spread(page).toStdString(), "") << which;
    };
    auto* apple = find<QPushButton>(view, "account-apple");
    expectTogether(*apple->parentWidget(), "the ways in, the form closed");

    // The code is asked for from the open form, the tallest page.
    find<QPushButton>(view, "account-email-toggle")->click();
    QApplication::processEvents();
    runSync(
        session_->requestEmailCode(QStringLiteral("ada@example.com"), service_->issueVerificationToken()));
    ASSERT_EQ(view.content(), AccountLoginView::Content::CodeEntry);
    expectTogether(*find<QLineEdit>(view, "account-code")->parentWidget(), "the code entry");
}

TEST_F(AccountLoginViewTest, AButtonWithoutALookOfItsOwnHasTheSharedPlainOne) {
    AccountLoginView view(*session_);
    auto* changeAccount = find<QPushButton>(view, "account-change-recovery-account");
    EXPECT_TRUE(hasTolmButtonStyle(changeAccount));
    EXPECT_FALSE(isTolmButtonPrimary(changeAccount));
}

TEST_F(AccountLoginViewTest, TheEmailToggleShowsTheSharedChevronOfItsState) {
    AccountLoginView view(*session_);
    view.show();
    auto* toggle = find<QPushButton>(view, "account-email-toggle");
    EXPECT_EQ(toggle->text(), QStringLiteral("Sign in with email"));
    const auto shown = [&] { return toggle->icon().pixmap(toggle->iconSize()).toImage(); };
    const auto chevron = [&](const char* name) {
        QImage image(toggle->iconSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paintTolmIcon(painter, QString::fromLatin1(name), QRectF(QPointF(), QSizeF(toggle->iconSize())),
                      QColor(QStringLiteral("#0152EA")), 11);
        return image;
    };
    EXPECT_EQ(shown().convertToFormat(QImage::Format_ARGB32_Premultiplied), chevron("chevron.down"));
    toggle->click();
    EXPECT_EQ(shown().convertToFormat(QImage::Format_ARGB32_Premultiplied), chevron("chevron.up"));
}


// The sign-in steps at the main window's smallest room and at a common one, in both languages:
// a scroll bar stands beside them only when their lines do not fit (the room above and below them
// gives way first), and then it reaches every line.
TEST_F(AccountLoginViewTest, AScrollBarStandsBesideTheStepsOnlyWhenTheirLinesDoNotFit) {
    testing::TestLanguages language;
    for (const AppLanguage shown : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        language.use(shown);
        for (const QSize size : {QSize(880, 620), QSize(1024, 700)}) {
            auto view = std::make_unique<AccountLoginView>(*session_);
            view->resize(size);
            view->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
            auto* scroll = view->findChild<QScrollArea*>();
            ASSERT_NE(scroll, nullptr);
            const auto look = [&](const char* step) {
                const std::string where = std::string(step) + " at " + std::to_string(size.width()) + " in " +
                                          AppLanguage(shown).rawValue().toStdString();
                // From the logo's top to the legal links' bottom, in the scrolled page.
                const auto lines = [&] {
                    const QWidget* page = scroll->widget();
                    const QWidget* logo = find<QWidget>(*view, "account-logo");
                    const QWidget* terms = find<QWidget>(*view, "account-terms");
                    return QRect(logo->mapTo(page, QPoint(0, 0)),
                                 terms->mapTo(page, QPoint(0, terms->height())));
                };
                // Settled: the page as tall as the view or as its lines need at its width, whichever
                // is more.
                const auto needed = [&] {
                    const QWidget* page = scroll->widget();
                    return std::max(scroll->viewport()->height(), page->layout()->totalHeightForWidth(page->width()));
                };
                ASSERT_TRUE(waitUntil([&] { return scroll->widget()->height() == needed(); }))
                    << where << ": " << scroll->widget()->height() << " for " << needed();
                const QRect shownLines = lines();
                if (shownLines.height() <= scroll->viewport()->height()) {
                    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible())
                        << where << ": " << shownLines.height() << " of lines in " << scroll->viewport()->height();
                } else {
                    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible()) << where;
                    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
                    EXPECT_LE(shownLines.bottom() - scroll->verticalScrollBar()->value(), scroll->viewport()->height())
                        << where << ": the last line is out of reach";
                    scroll->verticalScrollBar()->setValue(0);
                }
                testing::keepScreenshot(view->grab().toImage(),
                                        QStringLiteral("sign-in-%1-%2-%3")
                                            .arg(QString::fromLatin1(step), AppLanguage(shown).rawValue())
                                            .arg(size.width()));
            };
            look("choice");
            find<QPushButton>(*view, "account-email-toggle")->click();
            look("email");
            runSync(session_->requestEmailCode(QStringLiteral("ada@example.com"),
                                               service_->issueVerificationToken()));
            ASSERT_EQ(view->content(), AccountLoginView::Content::CodeEntry);
            look("code");
            find<QPushButton>(*view, "account-use-another-email")->click();
            ASSERT_TRUE(waitUntil([&] { return !session_->challenge().has_value(); }));
        }
    }
}

// "Sign in with email" with the service out of reach (no network): the verification's place says
// there is no connection and what to do, with Retry, in the app's language and again after a live
// switch, whole at both sizes; Retry tries again and says the same; the web engine's error page
// never shows.
TEST_F(AccountLoginViewTest, WithoutAConnectionTheVerificationSaysSoInItsPlace) {
    const ::brimvale::testing::RefusedPort refused;
    QUrl closed(QStringLiteral("https://127.0.0.1"));
    closed.setPort(refused.port());
    environment_ = AccountEnvironment{QStringLiteral("local"), closed};
    Computer offline;
    const std::unique_ptr<AccountSession> session = start(offline, &browser_);
    const char* const sentence =
        "There is no connection to the sign-in service. Check that this computer is online, then retry.";
    testing::TestLanguages languages;
    for (const AppLanguage shown : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        for (const QSize size : {QSize(880, 620), QSize(1024, 700)}) {
            languages.use(shown);
            const QString where =
                AppLanguage(shown).rawValue() + QStringLiteral("-") + QString::number(size.width());
            SCOPED_TRACE(where.toStdString());
            AccountLoginView view(*session);
            view.resize(size);
            view.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
            QTest::mouseClick(find<QPushButton>(view, "account-email-toggle"), Qt::LeftButton);
            ASSERT_NE(view.turnstile(), nullptr);
            AccountTurnstile& turnstile = *view.turnstile();
            QLabel* said = turnstile.failureSentence();
            for (int attempt = 0; attempt < 2; ++attempt) {
                ASSERT_TRUE(waitUntil([&] { return turnstile.failed() && said->text() != QString(); },
                                      std::chrono::seconds(30)));
                ASSERT_TRUE(waitUntil([&] { return said->text() == Localizer::tr(sentence); }))
                    << said->text().toStdString();
                EXPECT_TRUE(said->isVisible());
                EXPECT_TRUE(turnstile.retryButton()->isVisible());
                EXPECT_FALSE(turnstile.webView()->isVisible()) << "the web engine's error page shows";
                EXPECT_GE(said->height(), said->heightForWidth(said->width())) << "the sentence is cut";
                const QRect inView(said->mapTo(&view, QPoint()), said->size());
                EXPECT_TRUE(view.rect().contains(inView));
                if (attempt == 0) {
                    testing::keepScreenshot(view.grab().toImage(),
                                            QStringLiteral("sign-in-offline-") + where);
                    QTest::mouseClick(turnstile.retryButton(), Qt::LeftButton);
                }
            }
            // Said again in the other language, in place.
            const AppLanguage other =
                shown == AppLanguage::english ? AppLanguage::simplifiedChinese : AppLanguage::english;
            languages.use(other);
            const QString again =
                localizedStringForLocale(QString::fromUtf8(sentence), QLocale(AppLanguage(other).rawValue()));
            EXPECT_TRUE(waitUntil([&] { return said->text() == again; })) << said->text().toStdString();
            EXPECT_EQ(
                turnstile.retryButton()->text(),
                localizedStringForLocale(QStringLiteral("Retry"), QLocale(AppLanguage(other).rawValue())));
        }
    }
}

// Sign in with Google when the browser gives up as it starts (a real program ending with the
// desktop opener's failure status, as xdg-open does when chromium will not run as root): the
// screen says so and what to do, in the app's language, and gives the sign-in back at once,
// rather than "Signing in…" until the attempt's time-out. In a window of the main window's
// smallest size nothing of the form moves as the sentence comes, nor as a second try takes it
// away and brings it back: the sentence is whole, below the form and in view.
TEST_F(AccountLoginViewTest, ABrowserThatCannotStartIsSaidAndTheSignInIsGivenBack) {
    DesktopBrowserOpener failing(QStringLiteral("sh"),
                                 {QStringLiteral("-c"), QStringLiteral("exit 4"), QStringLiteral("browser")});
    browser_.setOpener([&failing](const QUrl& url, BrowserOpener::Failed failed) {
        return failing.open(url, std::move(failed));
    });
    testing::TestLanguages languages;
    for (const AppLanguage shown : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        languages.use(shown);
        SCOPED_TRACE(AppLanguage(shown).rawValue().toStdString());
        // A session of its own, with no sentence left from the last language's attempt.
        Computer computer;
        const std::unique_ptr<AccountSession> session = start(computer, &browser_);
        AccountLoginView view(*session);
        view.resize(880, 620);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        auto* google = find<QPushButton>(view, "account-google");
        auto* busy = find<QWidget>(view, "account-busy");
        auto* error = find<QLabel>(view, "account-error");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        ASSERT_FALSE(error->isVisible());
        std::vector<QWidget*> form{
            find<QWidget>(view, "account-logo"),         find<QWidget>(view, "account-subtitle"),
            find<QWidget>(view, "account-apple"),        google,
            find<QWidget>(view, "account-email-toggle"), find<QWidget>(view, "account-privacy")};
        const testing::ControlPlaces places(form);
        const QString sentence = localizedStringForLocale(
            QStringLiteral("Could not open your browser. Check your default browser and try again."),
            QLocale(AppLanguage(shown).rawValue()));
        for (int attempt = 0; attempt < 2; ++attempt) {
            QTest::mouseClick(google, Qt::LeftButton);
            ASSERT_TRUE(waitUntil([&] { return !session->busy() && session->message().has_value(); },
                                  std::chrono::seconds(30)))
                << "still signing in";
            EXPECT_EQ(error->text(), sentence);
            EXPECT_TRUE(waitUntil([&] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                return error->isVisible() && !busy->isVisible();
            }));
        }
        EXPECT_EQ(places.moves().toStdString(), "") << "the form moved as the sentence came or went";
        const QPoint errorAt = error->mapTo(&view, QPoint(0, 0));
        EXPECT_GT(errorAt.y(), google->mapTo(&view, QPoint(0, google->height())).y())
            << "the sentence is above the form";
        EXPECT_TRUE(view.rect().contains(QRect(errorAt, error->size()))) << "the sentence is out of view";
        EXPECT_GE(error->height(), error->heightForWidth(error->width())) << "the sentence is cut";
        testing::keepScreenshot(view.grab().toImage(),
                                QStringLiteral("sign-in-browser-failed-") + AppLanguage(shown).rawValue());
        EXPECT_TRUE(google->isEnabled()) << "the sign-in is not given back";
        EXPECT_TRUE(find<QPushButton>(view, "account-apple")->isEnabled());
        EXPECT_FALSE(browser_.isWaiting());
    }
}

}  // namespace
}  // namespace brimvale
