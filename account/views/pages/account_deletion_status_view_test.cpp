/*
 * Checks AccountDeletionStatusTexts::make on its own, with no widget and no session: a table of
 * deletion states goes in, and the title, body lines and button that come out are compared with
 * fixed English text. Locale and time zone are passed in, so the removal date does not depend on
 * the machine's own settings.
 */
#include "account/views/pages/account_deletion_status_view.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

AccountDeletionReceipt receipt(bool removed) {
    AccountDeletionReceipt made;
    made.requestId = QStringLiteral("8B8F1D5E-0000-4000-8000-000000000001");
    made.status = QStringLiteral("accepted");
    made.accessRevoked = false;  // the revoked sentence shows whatever this says
    made.personalDataRemoved = removed;
    // Must stay the same instant as the QDateTime that the expected sentence is built from in the
    // test below, or the scheduled case fails.
    made.personalDataDeleteBy = 1'767'225'600;  // 2026-01-01 00:00:00 UTC
    return made;
}

TEST(AccountDeletionStatusTexts, FollowTheDeletionState) {
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    const QTimeZone utc = QTimeZone::utc();
    const QString revoked = QStringLiteral("Account access and device permissions have been revoked.");
    const QString scheduled =
        QStringLiteral("Personal account and device data are scheduled for removal by ") +
        locale.toString(QDateTime(QDate(2026, 1, 1), QTime(0, 0), utc), QLocale::ShortFormat) +
        QStringLiteral(".");
    struct Case {
        bool awaiting;
        std::optional<AccountDeletionReceipt> receipt;
        bool accepted;
        QString title;
        QStringList body;
        QString button;
    };
    // The three inputs act separately: awaiting picks the title, the receipt picks the body and
    // accepted picks the button. The last row shows it, with the waiting title over a receipt's
    // two sentences and the clean-up button.
    const Case cases[] = {
        {true,
         std::nullopt,
         false,
         QStringLiteral("Awaiting confirmation"),
         {QStringLiteral("Connections on this device are closed. The service has not yet confirmed the "
                         "deletion result.")},
         QStringLiteral("Check deletion status")},
        {false,
         receipt(false),
         true,
         QStringLiteral("Account deletion accepted"),
         {revoked, scheduled},
         QStringLiteral("Finish local cleanup")},
        {false,
         receipt(true),
         false,
         QStringLiteral("Account deletion accepted"),
         {revoked, QStringLiteral("Personal account and device data have been removed.")},
         QStringLiteral("Check deletion status")},
        {true,
         receipt(true),
         true,
         QStringLiteral("Awaiting confirmation"),
         {revoked, QStringLiteral("Personal account and device data have been removed.")},
         QStringLiteral("Finish local cleanup")},
    };
    for (const auto& c : cases) {
        const auto texts =
            AccountDeletionStatusTexts::make(c.awaiting, c.receipt, std::nullopt, c.accepted, locale, utc);
        EXPECT_EQ(texts.title, c.title);
        EXPECT_EQ(texts.body, c.body);
        EXPECT_EQ(texts.button, c.button);
        EXPECT_FALSE(texts.message.has_value());
    }
    // With seconds, midnight would read 12:00:00 and contain the searched text; the short form has
    // a single ":00".
    EXPECT_FALSE(scheduled.contains(QStringLiteral(":00:00"))) << "no seconds";
    const QString failure =
        QStringLiteral("Deletion was accepted. Could not refresh the cleanup status. Try again.");
    EXPECT_EQ(AccountDeletionStatusTexts::make(false, receipt(true), failure, false, locale, utc).message,
              failure);
}

}  // namespace
}  // namespace brimvale
