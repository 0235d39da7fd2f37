#include "platform/auth/password_check.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <future>

namespace brimvale {
namespace {

void write(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A PAM service of our own through pam_start_confdir: pam_exec hands the typed password to a
// checker script on its standard input (expose_authtok), which accepts exactly one password.
TEST(PamPasswordCheckTest, TheServiceRefusesAWrongPasswordAndAcceptsTheRightOne) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString checker = folder.filePath(QStringLiteral("checker"));
    write(checker, "#!/bin/sh\nread -r typed\n[ \"$typed\" = 'correct horse' ]\n");
    ASSERT_TRUE(QFile::setPermissions(checker, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString pam = folder.filePath(QStringLiteral("pam.d"));
    ASSERT_TRUE(QDir().mkpath(pam));
    write(pam + QStringLiteral("/brimvale-unlock-test"),
          "auth required pam_exec.so quiet expose_authtok " + checker.toUtf8() +
              "\naccount required pam_permit.so\n");

    PamPasswordCheck check(QStringLiteral("brimvale-unlock-test"), pam);
    const QString user = qEnvironmentVariable("USER", QStringLiteral("root"));
    struct Case {
        QByteArray password;
        bool accepted;
    };
    const Case cases[] = {
        {"correct horse", true},
        {"correct hors", false},
        {"", false},
        {QByteArray("correct horse\0x", 15), false},
    };
    for (const Case& c : cases) {
        // As the privacy screen does: off the main thread.
        auto result = std::async(std::launch::async, [&] { return check.check(user, c.password); });
        EXPECT_EQ(result.get(), c.accepted) << c.password.toStdString();
    }
    // A service that does not exist, or a user that does not, is a refusal.
    EXPECT_FALSE(PamPasswordCheck(QStringLiteral("brimvale-no-such-service"), pam).check(user, "correct horse"));
}

TEST(UnlockBackoffTest, FiveFreeFailuresThenSixtySecondsDoublingUntilASuccess) {
    UnlockBackoff backoff;
    const int expected[] = {0, 0, 0, 0, 0, 60, 120, 240, 480};
    for (int seconds : expected) {
        EXPECT_EQ(backoff.waitBeforeNextCheck().count(), seconds) << backoff.failures();
        backoff.recordFailure();
    }
    for (int i = 0; i < 40; ++i) {
        backoff.recordFailure();
    }
    EXPECT_EQ(backoff.waitBeforeNextCheck(), UnlockBackoff::kLongestWait);
    backoff.recordSuccess();
    EXPECT_EQ(backoff.waitBeforeNextCheck().count(), 0);
}

}  // namespace
}  // namespace brimvale
