// The desktop's browser opener, run as a real program: its failure status is heard, its success
// and a program that cannot start are not, and each process is let go once it has ended.
#include "platform/browser/browser_opener.h"

#include "testing/support/wait_until.h"

#include <QCoreApplication>
#include <QEvent>
#include <QProcess>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::waitUntil;

// Whether every process the opener started has ended and been let go.
bool allLetGo(const DesktopBrowserOpener& opener) {
    return waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return opener.findChildren<QProcess*>().isEmpty();
    });
}

const QUrl kAddress(QStringLiteral("https://accounts.example.test/o/oauth2/v2/auth?state=a%20b"));

TEST(DesktopBrowserOpener, HearsTheOpenersFailureStatusAndNothingElse) {
    struct Case {
        const char* why;
        const char* script;
        bool fails;
    };
    const Case cases[] = {
        {"handed to a running browser", "exit 0", false},
        {"no browser would start (xdg-open's status 4)", "exit 4", true},
        {"no method found (status 3)", "exit 3", true},
        {"ended by a signal", "kill -KILL $$", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        DesktopBrowserOpener opener(
            QStringLiteral("sh"),
            {QStringLiteral("-c"), QString::fromLatin1(c.script), QStringLiteral("browser")});
        int failures = 0;
        ASSERT_TRUE(opener.open(kAddress, [&failures] { ++failures; }));
        ASSERT_TRUE(allLetGo(opener)) << "the process was not let go";
        EXPECT_EQ(failures, c.fails ? 1 : 0);
    }
}

TEST(DesktopBrowserOpener, PassesTheAddressWholeAsItsLastArgument) {
    DesktopBrowserOpener opener(QStringLiteral("sh"),
                                {QStringLiteral("-c"), QStringLiteral("test \"$1\" = \"$2\""),
                                 QStringLiteral("browser"), QString::fromUtf8(kAddress.toEncoded())});
    int failures = 0;
    ASSERT_TRUE(opener.open(kAddress, [&failures] { ++failures; }));
    ASSERT_TRUE(allLetGo(opener));
    EXPECT_EQ(failures, 0) << "the address reached the opener changed";
}

TEST(DesktopBrowserOpener, AnOpenerThatCannotStartIsRefusedAtOnceAndNeverLater) {
    DesktopBrowserOpener opener(QStringLiteral("/nonexistent/xdg-open"));
    int failures = 0;
    EXPECT_FALSE(opener.open(kAddress, [&failures] { ++failures; }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(opener.findChildren<QProcess*>().isEmpty());
}

}  // namespace
}  // namespace brimvale
