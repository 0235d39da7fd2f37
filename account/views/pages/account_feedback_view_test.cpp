/*
 * Runs the feedback page and its draft through a real session against a test service. The first
 * test goes the user's way, from choosing a photo through a refused submission and a retry to a
 * new message, and then looks at what the service received. The second signs out while a
 * submission is under way and follows the old draft and the new one separately.
 */
#include "account/views/pages/account_feedback_view.h"

#include "account/session/session_against_service.h"
#include "account/views/pages/account_devices_view.h"
#include "account/views/pages/account_feedback_draft.h"
#include "account/views/pages/feedback_test_images.h"
#include "platform/crypto/base64.h"
#include "testing/support/wait_until.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using session_test::Computer;
using session_test::SessionAgainstService;

// Adds a folder for test files and a look at the raw requests to the session fixture.
class FeedbackAgainstService : public SessionAgainstService {
protected:
    // Returns the full path. A file that cannot be opened marks the test as failed but does not
    // stop it.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = files_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // The "submission_id" of every feedback request that reached the service.
    QStringList sentSubmissionIDs() const {
        QStringList ids;
        // Requests that were answered with an error are in this list too, so a retry shows up as a
        // second id.
        for (const auto& request : server_->requests()) {
            if (request.path == QStringLiteral("/v1/feedback")) {
                const auto body = nlohmann::json::parse(request.body.toStdString());
                ids << QString::fromStdString(body.at("submission_id").get<std::string>());
            }
        }
        return ids;
    }

    // Removes the folder and its files when the fixture is destroyed, so the paths hold for the
    // whole test.
    QTemporaryDir files_;
};

TEST_F(FeedbackAgainstService, SendsImagesWithoutTheirMetadataAndRetriesWithTheSameSubmissionId) {
    Computer computer;
    auto session = start(computer);
    signIn(*session);
    AccountDevicesView::Environment environment;
    AccountDevicesView section(*session, environment);
    section.resize(820, 640);
    section.show();
    ASSERT_TRUE(testing::waitUntil([&] { return !session->busy(); }));
    section.setPage(AccountDevicesView::Page::feedback);
    AccountFeedbackView* page = section.feedbackView();
    ASSERT_NE(page, nullptr);
    AccountFeedbackDraft* draft = page->draft();
    // The page has no draft of its own: it shows the one that belongs to the session, which is why
    // the content outlives the page.
    ASSERT_EQ(draft, AccountFeedbackDraft::forSession(*session));

    const QString photo = write(QStringLiteral("trip.jpg"), feedback_test::jpegWithGps());
    // Answers with the photo at once, so the click below opens no dialog.
    page->setChooseFile([photo](QWidget*) { return photo; });
    page->addImageButton()->click();
    ASSERT_TRUE(testing::waitUntil([&] { return !draft->importing(); }));
    ASSERT_EQ(draft->images().size(), 1u);
    // Setting the text fires textChanged just as typing does, so it reaches the draft. The
    // sentence has 21 characters, the full stop included.
    page->editor()->setPlainText(QStringLiteral("The sidebar flickers."));
    EXPECT_EQ(page->counterText(), QStringLiteral("21 / 2,000"));
    // Read after the last change of content, because the image and the text each renewed the id.
    const QUuid id = draft->submissionID();

    // The refusal meets the first submission; the second click below gets through with nothing
    // reset in between.
    service_->failPath(QStringLiteral("/v1/feedback"), 429, QStringLiteral("rate_limited"));
    ASSERT_TRUE(page->submitButton()->isEnabled());
    page->submitButton()->click();
    ASSERT_TRUE(testing::waitUntil([&] { return !draft->submitting(); }));
    EXPECT_EQ(page->errorText(), QStringLiteral("Too many feedback submissions. Please try again later."));
    // A failure leaves id and images as they were, so the retry is the same submission and not a
    // new one.
    EXPECT_EQ(draft->submissionID(), id);
    EXPECT_EQ(draft->images().size(), 1u);

    page->submitButton()->click();
    ASSERT_TRUE(testing::waitUntil([&] { return !draft->submitting(); }));
    EXPECT_TRUE(draft->submitted());
    // The id travels in upper case and without braces, while QUuid writes lower case.
    const QString sentID = id.toString(QUuid::WithoutBraces).toUpper();
    EXPECT_EQ(sentSubmissionIDs(), (QStringList{sentID, sentID}));

    const auto received = service_->feedback();
    // Two requests were sent but one feedback was taken, as the first was refused.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received.front().message, QStringLiteral("The sidebar flickers."));
    ASSERT_EQ(received.front().images.size(), 1);
    // If decoding failed, the empty array would pass both checks for missing metadata; the size
    // check after them would then fail, because an unreadable image has size 0 by 0.
    const QByteArray image = Base64::decodeUrl(received.front().images.front()).value_or(QByteArray());
    // The length is given because the marker ends in two zero bytes, which a plain C string would
    // cut off.
    EXPECT_FALSE(image.contains(QByteArray("Exif\0\0", 6)));
    EXPECT_FALSE(image.contains(feedback_test::gpsLatitudeBytes()));
    EXPECT_EQ(QImage::fromData(image).size(), QSize(8, 6));

    // The thank-you state outlives the page; a new message starts empty with a new id.
    section.setPage(AccountDevicesView::Page::overview);
    section.setPage(AccountDevicesView::Page::feedback);
    ASSERT_NE(section.feedbackView(), nullptr);
    EXPECT_TRUE(section.feedbackView()->draft()->submitted());
    section.feedbackView()->draft()->startNewMessage();
    EXPECT_FALSE(draft->submitted());
    EXPECT_TRUE(draft->message().isEmpty());
    EXPECT_NE(draft->submissionID(), id);
}

TEST_F(FeedbackAgainstService, SigningOutStartsTheDraftOverWithoutAnError) {
    Computer computer;
    auto session = start(computer);
    signIn(*session);
    AccountFeedbackDraft* draft = AccountFeedbackDraft::forSession(*session);
    // Turns null if the old draft is deleted, so the checks below can tell that from a draft that
    // is still there.
    QPointer<AccountFeedbackDraft> watched(draft);
    draft->setMessage(QStringLiteral("Half written"));
    // Holds the reply back for 200 ms, so that the sign-out falls in the middle of the submission.
    service_->delayPath(QStringLiteral("/v1/feedback"), std::chrono::milliseconds(200));
    draft->submit(*session, userOf(*session), session->record()->tokens.sessionId);
    ASSERT_TRUE(draft->submitting());
    session->clearLocalSession();
    AccountFeedbackDraft* fresh = AccountFeedbackDraft::forSession(*session);
    // The old draft is still alive at this point, as checked below, so different addresses do mean
    // different drafts.
    EXPECT_NE(fresh, draft);
    EXPECT_TRUE(fresh->message().isEmpty());
    EXPECT_FALSE(fresh->submitting());
    // The old draft's submission ends quietly, whatever the reply.
    ASSERT_FALSE(watched.isNull());
    // Ends in either of two ways: the old draft is gone, or it has stopped submitting.
    ASSERT_TRUE(testing::waitUntil([&] { return watched.isNull() || !watched->submitting(); }));
    if (!watched.isNull()) {
        EXPECT_FALSE(watched->error().has_value());
        EXPECT_FALSE(watched->submitted());
    }
    EXPECT_FALSE(fresh->error().has_value());
}

}  // namespace
}  // namespace brimvale
