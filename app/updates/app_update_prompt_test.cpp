/*
 * Drives the prompt with a real window and a real update service whose outside contacts are
 * replaced: the network answers with one fixed release, the package is ready at once and
 * installing it fails. One test follows the offer through accepting it to the failure alert, the
 * other postpones it and checks that activation brings nothing back. Shared counters show how
 * often the network and the installer were really reached. Waiting runs the event loop, since the
 * service works in coroutines.
 */
#include "app/updates/app_update_prompt.h"

#include "app/updates/app_update_service.h"
#include "app/updates/update_error.h"
#include "core/run_sync.h"
#include "core/user_defaults.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace brimvale {
namespace {

// In the service's own form, with snake_case keys inside a data envelope. The address and the
// digest satisfy AppRelease::isValid, so the release is not refused for its form.
const QByteArray kReply =
    R"({"data":{"release":{"platform":"linux","latest_version":"2.5","download_url":"https://d.example/b.AppImage",)"
    R"("sha256":"0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef","release_notes":"Faster."}}})";

// Held through a shared pointer, so a coroutine still under way keeps the counts alive whatever
// happens to the fixture.
struct Counters {
    int requests = 0;
    int installs = 0;
};

// Takes its arguments by value, because a coroutine's frame keeps copies of values but would only
// refer to what a reference names.
QCoro::Task<AccountHttpReply> answer(std::shared_ptr<Counters> counters, AccountHttpRequest request) {
    ++counters->requests;
    AccountHttpReply reply;
    reply.status = 200;
    reply.body = kReply;
    reply.url = request.url;
    co_return reply;
}

QCoro::Task<QString> ready() {
    co_return QStringLiteral("/nowhere/package.appimage");
}

QCoro::Task<> nothing() {
    co_return;
}

// The co_return after the throw is never reached, but it is what makes this a coroutine. The
// exception is therefore kept in the task and reaches whoever awaits it, instead of leaving the
// call itself.
QCoro::Task<> failingInstall(std::shared_ptr<Counters> counters) {
    ++counters->installs;
    throw UpdateError(QStringLiteral("The installer checksum has changed."));
    co_return;
}

// The order of the members matters. The settings file lies in the temporary home, so the home
// comes first; the window comes last and so goes first, taking its child prompt with it while the
// service still exists.
class AppUpdatePromptTest : public ::testing::Test {
protected:
    testing::TemporaryHome home;
    UserDefaults defaults{home.path() + QStringLiteral("/settings.ini")};
    std::shared_ptr<Counters> counters = std::make_shared<Counters>();
    std::unique_ptr<AppUpdateService> updates;
    QWidget window;

    void SetUp() override {
        // The lambdas here call free coroutines and are not coroutines themselves. A coroutine
        // lambda would reach its captures through the lambda object, which may be gone by the time
        // it resumes.
        const auto send = [counters = counters](AccountHttpRequest request, CancellationToken) {
            return answer(counters, std::move(request));
        };
        AppUpdateService::Dependencies dependencies;
        dependencies.defaults = &defaults;
        dependencies.api = AccountAPI(
            AccountEnvironment{QStringLiteral("production"), QUrl(QStringLiteral("https://api.example"))},
            send, send);
        // {2, 4, 0, 0} is below the reply's {2, 5, 0, 0}, so there is something newer to offer.
        dependencies.installed = QStringLiteral("2.4");
        dependencies.now = [] { return QDateTime::currentDateTimeUtc(); };
        dependencies.timeZone = [] { return QTimeZone::utc(); };
        dependencies.canPresent = [] { return true; };
        dependencies.preparePackage = [](AppRelease, QString) { return ready(); };
        dependencies.removePackages = [](QString) { return nothing(); };
        dependencies.installPackage = [counters = counters](QString, AppRelease) {
            return failingInstall(counters);
        };
        updates = std::make_unique<AppUpdateService>(std::move(dependencies));
        window.resize(400, 300);
    }

    // Finds a button by its exact visible text, as a user would. Null when none matches, so the
    // first test asserts on the result before it clicks.
    static QAbstractButton* button(QMessageBox* alert, const QString& text) {
        for (QAbstractButton* candidate : alert->buttons()) {
            if (candidate->text() == text) {
                return candidate;
            }
        }
        return nullptr;
    }
};

TEST_F(AppUpdatePromptTest, TheFirstShowingChecksAndOffersTheReadyRelease) {
    // Made with new and never deleted here, because the window is its parent and owns it.
    auto* prompt = new AppUpdatePrompt(window, *updates);
    window.show();
    // The offer opens only after the request and the package preparation have finished, so the
    // loop has to run until then.
    ASSERT_TRUE(testing::waitUntil([&] { return prompt->offerAlert() != nullptr; }));
    QMessageBox* offer = prompt->offerAlert();
    EXPECT_EQ(offer->text(), QStringLiteral("Update Brimvale"));
    EXPECT_EQ(
        offer->informativeText(),
        QStringLiteral("Version 2.5 is available.\n\nFaster.\n\nThe installer is ready. Updating will close "
                       "Brimvale and end current connections."));
    ASSERT_NE(button(offer, QStringLiteral("Update now")), nullptr);
    ASSERT_NE(button(offer, QStringLiteral("Remind me tomorrow")), nullptr);
    EXPECT_TRUE(updates->isLoopRunning());

    // The click finishes the alert within the call, so the prompt's handler has already asked for
    // the install when the next line finds the offer gone.
    button(offer, QStringLiteral("Update now"))->click();
    EXPECT_FALSE(updates->offered());
    ASSERT_TRUE(testing::waitUntil([&] { return prompt->failureAlert() != nullptr; }));
    EXPECT_EQ(prompt->offerAlert(), nullptr);
    // Exactly one attempt: the failure does not set off another install by itself.
    EXPECT_EQ(counters->installs, 1);
    EXPECT_FALSE(updates->installing());
    QMessageBox* failure = prompt->failureAlert();
    EXPECT_EQ(failure->text(), QStringLiteral("Update could not start"));
    // The message thrown by the installer stands in the middle, between the service's own opening
    // and closing sentences.
    EXPECT_EQ(failure->informativeText(),
              QStringLiteral("Could not start the update. The installer checksum has changed. The downloaded "
                             "installer has been kept for the next attempt."));
    // Here too the handler runs within the click, so the failure and the alert are both gone
    // without waiting.
    button(failure, QStringLiteral("OK"))->click();
    EXPECT_FALSE(updates->failure());
    EXPECT_EQ(prompt->failureAlert(), nullptr);
}

TEST_F(AppUpdatePromptTest, AfterRemindMeTomorrowActivationShowsNoOfferThatDay) {
    auto* prompt = new AppUpdatePrompt(window, *updates);
    window.show();
    ASSERT_TRUE(testing::waitUntil([&] { return prompt->offerAlert() != nullptr; }));
    // Ends the alert without any button, so clickedButton is null and the prompt treats it as a
    // postponement.
    prompt->offerAlert()->reject();
    EXPECT_FALSE(updates->offered());

    QEvent activate(QEvent::WindowActivate);
    // sendEvent delivers at once and passes through the window's event filters, so the prompt has
    // asked for its check when this returns. No real focus is needed.
    QApplication::sendEvent(&window, &activate);
    // A second check, run to its end, gives a wrongly repeated offer time to appear; processEvents
    // then handles whatever is still queued before the alert is looked for.
    runSync(updates->check());
    QApplication::processEvents();
    EXPECT_EQ(prompt->offerAlert(), nullptr);
    EXPECT_FALSE(updates->offered());
    // The one request belongs to the first showing. Neither the activation nor the direct check
    // went to the network after the postponement.
    EXPECT_EQ(counters->requests, 1);
    EXPECT_EQ(counters->installs, 0);
}

}  // namespace
}  // namespace brimvale
