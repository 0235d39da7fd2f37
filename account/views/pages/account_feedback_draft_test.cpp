/*
 * Checks a feedback draft on its own, with no page or service behind it. Images come from small
 * coroutines that finish or throw at once; they are handed to importImage() as loaders, and the
 * tests wait for importing() to turn false before they look at the result. The tests cover the
 * length count and readiness to submit, the renewal of the submission id, the image limit and
 * order, and the error line for a failed submission.
 */
#include "account/views/pages/account_feedback_draft.h"

#include "account/api/account_api_error.h"
#include "testing/support/wait_until.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Taking the image by value puts it in the coroutine's own frame, so it does not depend on the
// caller's temporary.
QCoro::Task<FeedbackImage> loaded(FeedbackImage image) {
    co_return image;
}

// The co_return after the throw is not reached, but it makes this function a coroutine. Without it
// the exception would leave the call itself instead of being carried by the task to whoever awaits
// it.
QCoro::Task<FeedbackImage> refused() {
    throw FeedbackImage::Invalid();
    co_return FeedbackImage{};
}

// Each call makes a new id, so images attached in a row can be told apart. A failed ASSERT here
// ends this helper and not the test that called it.
void attach(AccountFeedbackDraft& draft) {
    draft.importImage([] { return loaded(FeedbackImage{QUuid::createUuid(), QStringLiteral("AAAA")}); });
    ASSERT_TRUE(testing::waitUntil([&] { return !draft.importing(); }));
}

TEST(AccountFeedbackDraft, CountsScalarsAndSendsOnlyWhatHasContentWithinTheLimit) {
    struct Case {
        QString message;
        bool withImage;
        int length;
        bool canSubmit;
        const char* why;
    };
    // One visible letter made of two scalars, e and U+0301, so 1,000 repeats give a length of
    // 2,000, which is still allowed.
    const QString accented = QStringLiteral("e\u0301");
    // The emoji is two UTF-16 units in a QString but one scalar, so a count taken from
    // QString::size() would give 2 and fail its row. White space counts towards the length, yet
    // needs an image beside it before it can be sent.
    const Case cases[] = {
        {QString(2000, QLatin1Char('a')), false, 2000, true, "2,000 scalars"},
        {QString(2001, QLatin1Char('a')), false, 2001, false, "2,001 scalars"},
        {accented.repeated(1000), false, 2000, true, "letter plus combining accent counts 2"},
        {QString::fromUtf8("\xF0\x9F\x98\x80"), false, 1, true, "an emoji outside the BMP counts 1"},
        {QStringLiteral(" \n\t "), false, 4, false, "white space alone"},
        {QStringLiteral(" \n\t "), true, 4, true, "white space with an image"},
        {QString(), true, 0, true, "an image alone"},
        {QString(), false, 0, false, "nothing"},
    };
    for (const auto& c : cases) {
        AccountFeedbackDraft draft;
        draft.setMessage(c.message);
        if (c.withImage) {
            attach(draft);
        }
        EXPECT_EQ(draft.messageLength(), c.length) << c.why;
        EXPECT_EQ(draft.canSubmit(), c.canSubmit) << c.why;
    }
}

TEST(AccountFeedbackDraft, EveryChangeOfContentGivesANewSubmissionIdAndNothingElseDoes) {
    AccountFeedbackDraft draft;
    QUuid last = draft.submissionID();
    // Compares with the id seen at the previous call and then moves on to the current one, so each
    // call answers for the step just before it. A step without a call would be blamed on the next
    // one.
    const auto renewed = [&] {
        const bool changed = draft.submissionID() != last;
        last = draft.submissionID();
        return changed;
    };
    draft.setMessage(QStringLiteral("Hello"));
    EXPECT_TRUE(renewed()) << "typing";
    draft.setMessage(QStringLiteral("Hello"));
    EXPECT_FALSE(renewed()) << "the same text again";
    attach(draft);
    EXPECT_TRUE(renewed()) << "an attachment";
    draft.importImage([] { return refused(); });
    ASSERT_TRUE(testing::waitUntil([&] { return !draft.importing(); }));
    EXPECT_FALSE(renewed()) << "a refused attachment";
    EXPECT_EQ(draft.error(), QStringLiteral("Choose a supported image no larger than 3 MB."));
    // A fresh id matches no attached image, yet the removal still renews the submission id and
    // clears the error left by the refused import.
    draft.removeImage(QUuid::createUuid());
    EXPECT_TRUE(renewed()) << "a removal, even of nothing";
    EXPECT_FALSE(draft.error().has_value());
    draft.startNewMessage();
    EXPECT_TRUE(renewed()) << "a new message";
}

TEST(AccountFeedbackDraft, TakesThreeImagesAndRemovesByIdKeepingTheOrder) {
    AccountFeedbackDraft draft;
    for (int i = 0; i < 3; ++i) {
        attach(draft);
    }
    EXPECT_FALSE(draft.canAddImages());
    // The ids are copied before the removal, because the positions shift down by one after it.
    const QUuid second = draft.images()[1].id;
    const QUuid third = draft.images()[2].id;
    draft.removeImage(draft.images()[0].id);
    ASSERT_EQ(draft.images().size(), 2u);
    EXPECT_EQ(draft.images()[0].id, second);
    EXPECT_EQ(draft.images()[1].id, third);
    EXPECT_TRUE(draft.canAddImages());
}

TEST(AccountFeedbackDraft, SubmissionFailuresMapToTheirLines) {
    struct Case {
        std::exception_ptr failure;
        // No value means that no error line is shown, as for a cancelled submission.
        std::optional<QString> line;
    };
    const QString generic = QStringLiteral("Couldn\u2019t submit feedback. Please try again.");
    const Case cases[] = {
        {std::make_exception_ptr(AccountAPIError(QStringLiteral("rate_limited"), 429)),
         QStringLiteral("Too many feedback submissions. Please try again later.")},
        {std::make_exception_ptr(AccountAPIError(QStringLiteral("invalid_feedback_image"), 400)),
         QStringLiteral("Choose a supported image no larger than 3 MB.")},
        {std::make_exception_ptr(AccountAPIError(QStringLiteral("feedback_delivery_unknown"), 502)),
         QStringLiteral("We couldn\u2019t confirm whether your feedback was submitted.")},
        {std::make_exception_ptr(CancellationError()), std::nullopt},
        {std::make_exception_ptr(AccountAPIError(QStringLiteral("invalid_response"))), generic},
        {std::make_exception_ptr(AccountAPIError(QStringLiteral("unauthorized"), 401)), generic},
        {std::make_exception_ptr(std::runtime_error("network")), generic},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AccountFeedbackDraft::errorForSubmissionFailure(c.failure), c.line);
    }
}

}  // namespace
}  // namespace brimvale
