#pragma once

#include "account/views/pages/feedback_image.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace brimvale {

class AccountSession;

// The feedback composer's state: the message, up to three images, the flags of a running import
// or submission, the thank-you state and the one error line. It belongs to the session, not to
// the page (see forSession), so leaving the page keeps it. Main thread only.
//
// The submission id stays the same across retries of unchanged content, so the service can tell
// a repetition; every change of the content gives a new one.
class AccountFeedbackDraft : public QObject {
    Q_OBJECT

public:
    static constexpr int kMaxMessageLength = 2000;
    static constexpr int kMaxImages = 3;

    using Loader = std::function<QCoro::Task<FeedbackImage>()>;

    explicit AccountFeedbackDraft(QObject* parent = nullptr);
    ~AccountFeedbackDraft() override;

    // The session's current draft, made on first use. When the session starts its draft over
    // (sign-out, another account) the old draft's submission is cancelled, the draft is released
    // and the next call makes a new one; `draftReplaced` of the session's draft tells views.
    static AccountFeedbackDraft* forSession(AccountSession& session);

    const QString& message() const { return message_; }
    const std::vector<FeedbackImage>& images() const { return images_; }
    bool importing() const { return importing_; }
    bool submitting() const { return submitting_; }
    bool submitted() const { return submitted_; }
    // A localisation key (its English text).
    const std::optional<QString>& error() const { return error_; }
    const QUuid& submissionID() const { return submissionID_; }

    // Unicode scalars of the message as typed.
    int messageLength() const;
    bool canAddImages() const;
    bool canSubmit() const;

    void setMessage(const QString& message);
    void startNewMessage();
    void removeImage(const QUuid& id);
    void importImage(Loader loader);
    void submit(AccountSession& account, const QString& owner, const QString& login);
    // Ends a running submission quietly: whatever it brings back changes nothing.
    void cancelSubmission();

    // The error line for a failed submission.
    static std::optional<QString> errorForSubmissionFailure(std::exception_ptr failure);

Q_SIGNALS:
    void changed();
    // The session started its draft over; this draft is about to be released.
    void draftReplaced();

private:
    static QCoro::Task<> runImport(QPointer<AccountFeedbackDraft> self, Loader loader);
    static QCoro::Task<> runSubmission(QPointer<AccountFeedbackDraft> self, QPointer<AccountSession> account,
                                       std::shared_ptr<bool> cancelled, QUuid id, QString message,
                                       QStringList images, QString owner, QString login);
    void renewSubmissionID();
    void setError(std::optional<QString> error);

    QString message_;
    std::vector<FeedbackImage> images_;
    bool importing_ = false;
    bool submitting_ = false;
    bool submitted_ = false;
    std::optional<QString> error_;
    QUuid submissionID_;
    std::shared_ptr<bool> submissionCancelled_;
};

}  // namespace brimvale
