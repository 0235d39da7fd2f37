/*
 * Holds feedback between typing and sending, and runs image imports and submissions as coroutines
 * that may outlast it. The setters and both coroutines end in changed(), from which views can read
 * the state again. The flags importing_, submitting_ and submitted_ decide what is allowed next. A
 * coroutine reaches the draft through a QPointer and checks it after its wait, because a session
 * reset may have deleted the draft meanwhile.
 */
#include "account/views/pages/account_feedback_draft.h"

#include "account/api/account_api_error.h"
#include "account/session/account_session.h"
#include "core/launch.h"

#include <QPointer>

namespace brimvale {
namespace {

// Marks the current draft among the session's children; a draft without this name is no longer
// found.
const QString kCurrentDraftName = QStringLiteral("brimvale.feedbackDraft");
const QString kImageError =
    QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Choose a supported image no larger than 3 MB."));

}  // namespace

AccountFeedbackDraft::AccountFeedbackDraft(QObject* parent)
    : QObject(parent), submissionID_(QUuid::createUuid()) {}

AccountFeedbackDraft::~AccountFeedbackDraft() = default;

AccountFeedbackDraft* AccountFeedbackDraft::forSession(AccountSession& session) {
    auto* draft = session.findChild<AccountFeedbackDraft*>(kCurrentDraftName, Qt::FindDirectChildrenOnly);
    if (draft != nullptr) {
        return draft;
    }
    draft = new AccountFeedbackDraft(&session);
    draft->setObjectName(kCurrentDraftName);
    QObject::connect(&session, &AccountSession::feedbackDraftReset, draft, [draft] {
        // deleteLater leaves the old draft a child of the session until the event loop runs.
        // Clearing the name first lets a forSession call made from a draftReplaced handler create
        // a new draft instead of finding this one.
        draft->setObjectName(QString());
        draft->cancelSubmission();
        Q_EMIT draft->draftReplaced();
        draft->deleteLater();
    });
    return draft;
}

int AccountFeedbackDraft::messageLength() const {
    // UTF-16 stores an emoji such as U+1F600 as two units; converted to UCS-4 it counts as one.
    return static_cast<int>(message_.toUcs4().size());
}

bool AccountFeedbackDraft::canAddImages() const {
    return !importing_ && !submitting_ && !submitted_ && images_.size() < kMaxImages;
}

bool AccountFeedbackDraft::canSubmit() const {
    if (submitting_ || importing_ || submitted_ || messageLength() > kMaxMessageLength) {
        return false;
    }
    // Spaces alone are no message, but one image is enough without text.
    return !message_.trimmed().isEmpty() || !images_.empty();
}

void AccountFeedbackDraft::renewSubmissionID() {
    submissionID_ = QUuid::createUuid();
}

void AccountFeedbackDraft::setError(std::optional<QString> error) {
    error_ = std::move(error);
}

void AccountFeedbackDraft::setMessage(const QString& message) {
    // The same text again keeps the submission id and the error line, and emits nothing.
    if (message.toUtf8() == message_.toUtf8()) {
        return;
    }
    message_ = message;
    renewSubmissionID();
    setError(std::nullopt);
    Q_EMIT changed();
}

void AccountFeedbackDraft::startNewMessage() {
    renewSubmissionID();
    setError(std::nullopt);
    submitted_ = false;
    Q_EMIT changed();
}

void AccountFeedbackDraft::removeImage(const QUuid& id) {
    if (submitting_) {
        return;
    }
    std::erase_if(images_, [&id](const FeedbackImage& image) { return image.id == id; });
    renewSubmissionID();
    setError(std::nullopt);
    Q_EMIT changed();
}

void AccountFeedbackDraft::importImage(Loader loader) {
    if (!canAddImages()) {
        return;
    }
    // Set before the coroutine starts, so a second import is refused while this one runs.
    importing_ = true;
    Q_EMIT changed();
    launch(runImport(QPointer<AccountFeedbackDraft>(this), std::move(loader)), [](std::exception_ptr) {});
}

QCoro::Task<> AccountFeedbackDraft::runImport(QPointer<AccountFeedbackDraft> self, Loader loader) {
    std::optional<FeedbackImage> image;
    try {
        // A loader that throws ends like one without an image: the draft shows kImageError and
        // keeps its other images.
        image = co_await loader();
    } catch (...) {
        image.reset();
    }
    if (self.isNull()) {
        co_return;
    }
    if (image) {
        self->images_.push_back(std::move(*image));
        self->renewSubmissionID();
        self->setError(std::nullopt);
    } else {
        self->setError(kImageError);
    }
    self->importing_ = false;
    Q_EMIT self->changed();
}

void AccountFeedbackDraft::submit(AccountSession& account, const QString& owner, const QString& login) {
    // A draft that a reset has replaced is no longer the session's own and must not send.
    if (forSession(account) != this || !canSubmit()) {
        return;
    }
    QStringList images;
    for (const auto& image : images_) {
        images << image.encoded;
    }
    setError(std::nullopt);
    submitting_ = true;
    // Each submission gets its own flag, so cancelling one cannot touch a later one.
    submissionCancelled_ = std::make_shared<bool>(false);
    Q_EMIT changed();
    launch(runSubmission(QPointer<AccountFeedbackDraft>(this), QPointer<AccountSession>(&account),
                         submissionCancelled_, submissionID_, message_, images, owner, login),
           [](std::exception_ptr) {});
}

void AccountFeedbackDraft::cancelSubmission() {
    if (submissionCancelled_) {
        *submissionCancelled_ = true;
    }
}

QCoro::Task<> AccountFeedbackDraft::runSubmission(QPointer<AccountFeedbackDraft> self,
                                                  QPointer<AccountSession> account,
                                                  std::shared_ptr<bool> cancelled, QUuid id, QString message,
                                                  QStringList images, QString owner, QString login) {
    std::exception_ptr failure;
    try {
        if (account.isNull() || *cancelled) {
            throw CancellationError();
        }
        // The session checks that it is still signed in as `owner` with `login`, before sending
        // and after the reply, and signs out on a refused token.
        co_await account->submitFeedback(id, message, images, owner, login);
        // A reply that arrives after cancelling counts as cancelled even if it succeeded: the text
        // and images stay and submitted_ remains false.
        if (*cancelled) {
            throw CancellationError();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (self.isNull()) {
        co_return;
    }
    if (!failure) {
        // A non-empty text makes setMessage emit changed() here already, while submitting_ is
        // still true; the emit at the end reports the finished state.
        self->setMessage(QString());
        self->images_.clear();
        self->submitted_ = true;
    } else {
        self->setError(errorForSubmissionFailure(failure));
    }
    self->submitting_ = false;
    if (self->submissionCancelled_ == cancelled) {
        self->submissionCancelled_.reset();
    }
    Q_EMIT self->changed();
}

// Needs a non-null exception. Cancelling gives no error line; codes not named here and other
// exceptions fall through to the general text at the end.
std::optional<QString> AccountFeedbackDraft::errorForSubmissionFailure(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const CancellationError&) {
        return std::nullopt;
    } catch (const AccountAPIError& error) {
        if (error.code() == u"rate_limited") {
            return QStringLiteral(
                QT_TRANSLATE_NOOP("Localizable", "Too many feedback submissions. Please try again later."));
        }
        if (error.code() == u"invalid_feedback_image") {
            return kImageError;
        }
        if (error.code() == u"feedback_delivery_unknown") {
            return QStringLiteral(QT_TRANSLATE_NOOP(
                "Localizable", "We couldn\u2019t confirm whether your feedback was submitted."));
        }
    } catch (...) {
    }
    return QStringLiteral("Couldn\u2019t submit feedback. Please try again.");
}

}  // namespace brimvale
