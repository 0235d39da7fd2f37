#pragma once

#include "account/views/pages/account_feedback_draft.h"

#include <QPointer>
#include <QScrollArea>
#include <QString>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace brimvale {

class AccountSession;

// The "Send Feedback" page over the session's draft: the message editor with its counter, up to
// three images, the error line and the submit button; after a confirmed submission, a thank-you
// panel. A page belongs to one draft: when the session replaces its draft the host builds a new
// page.
class AccountFeedbackView : public QScrollArea {
    Q_OBJECT

public:
    // Asks the user for one image file; returns "" when nothing was chosen.
    using ChooseFile = std::function<QString(QWidget* parent)>;

    AccountFeedbackView(AccountSession& account, AccountFeedbackDraft& draft, QString owner, QString login,
                        QWidget* parent = nullptr);

    void setChooseFile(ChooseFile chooseFile) { chooseFile_ = std::move(chooseFile); }
    // The file picker's filter: PNG, JPEG and WebP. HEIC is not offered: its metadata cannot be
    // taken out here, and such files are refused rather than sent with it.
    static QString imageFilter();

    AccountFeedbackDraft* draft() const { return draft_; }
    QPlainTextEdit* editor() const { return editor_; }
    QPushButton* submitButton() const { return submit_; }
    QPushButton* addImageButton() const { return addImage_; }
    QString counterText() const;
    QString errorText() const;

private:
    void build();
    void refresh();
    void addImage();

    AccountSession& account_;
    QPointer<AccountFeedbackDraft> draft_;
    QString owner_;
    QString login_;
    ChooseFile chooseFile_;
    QWidget* form_ = nullptr;
    QWidget* thanks_ = nullptr;
    QPlainTextEdit* editor_ = nullptr;
    QLabel* counter_ = nullptr;
    QPushButton* addImage_ = nullptr;
    QVBoxLayout* imageRows_ = nullptr;
    QLabel* importing_ = nullptr;
    QLabel* error_ = nullptr;
    QPushButton* submit_ = nullptr;
};

}  // namespace brimvale
