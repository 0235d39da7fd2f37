/*
 * Builds the feedback page once and brings it up to date whenever the draft reports a change. The
 * controls do not update one another: an edit or a click calls a method of the draft, the draft's
 * changed signal runs refresh(), and refresh() sets the texts, visibility and enabled states.
 * Message, images and error live in the draft, so a new page over the same draft shows the same
 * content. The draft is held through a QPointer, which turns null if the draft is destroyed.
 */
#include "account/views/pages/account_feedback_view.h"

#include "account/session/account_session.h"
#include "account/views/pages/account_feedback_draft.h"
#include "account/views/style/account_colors.h"
#include "account/views/style/account_font.h"
#include "foundation/controls/file_dialog_folder.h"
#include "foundation/controls/tolm_button_style.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace brimvale {
namespace {

// An upper bound: a narrower window shrinks the column, and a wider one leaves it centred with
// room at both sides.
constexpr int kFeedbackColumnWidth = 640;

// The text wraps, so a long translation grows downwards and does not widen the column.
QLabel* secondary(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    label->setFont(accountFont(11));
    return label;
}

}  // namespace

// build() reads the draft's message, so draft_ has to be set before it runs. refresh() uses the
// widgets that build() makes, so it follows, and this first call sets the state that later changes
// keep up to date.
AccountFeedbackView::AccountFeedbackView(AccountSession& account, AccountFeedbackDraft& draft, QString owner,
                                         QString login, QWidget* parent)
    : QScrollArea(parent),
      account_(account),
      draft_(&draft),
      owner_(std::move(owner)),
      login_(std::move(login)) {
    setObjectName(QStringLiteral("account-feedback-page"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    // The default way to choose a file; setChooseFile() replaces it, so the page can be driven
    // without a dialog. A cancelled dialog gives an empty string, which addImage() takes as no
    // choice.
    chooseFile_ = [](QWidget* parentWidget) {
        const QString tool = QStringLiteral("account.feedbackImage");
        const QString chosen = QFileDialog::getOpenFileName(parentWidget, Localizer::tr("Add image"),
                                                            startFolderForFileDialog(tool), imageFilter());
        rememberFileDialogChoice(tool, chosen);
        return chosen;
    };
    build();
    connect(&draft, &AccountFeedbackDraft::changed, this, &AccountFeedbackView::refresh);
    refresh();
}

// Extensions are listed in lower and upper case, so that a name such as TRIP.JPG is also offered
// where patterns are matched by exact case.
QString AccountFeedbackView::imageFilter() {
    return QStringLiteral("Images (*.png *.jpg *.jpeg *.webp *.PNG *.JPG *.JPEG *.WEBP)");
}

// Makes the thank-you panel and the form side by side in one column. Both stay alive for the life
// of the page, and refresh() shows one of them at a time.
void AccountFeedbackView::build() {
    // Has no parent yet: setWidget() at the end hands it to the scroll area, which then owns it
    // with everything inside.
    auto* page = new QWidget;
    auto* outer = new QHBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* column = new QWidget(page);
    column->setMaximumWidth(kFeedbackColumnWidth);
    outer->addWidget(column, 1, Qt::AlignTop | Qt::AlignHCenter);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(18);

    thanks_ = new QWidget(column);
    auto* thanks = new QVBoxLayout(thanks_);
    thanks->setContentsMargins(0, 0, 0, 0);
    auto* submitted = new QLabel(Localizer::tr("Feedback submitted"), thanks_);
    submitted->setObjectName(QStringLiteral("feedback-submitted"));
    submitted->setFont(accountFont(13, QFont::DemiBold));
    thanks->addWidget(submitted);
    thanks->addWidget(
        secondary(Localizer::tr("Thank you for your feedback. We\u2019ll follow up by email."), thanks_));
    auto* again = new QPushButton(Localizer::tr("Send Feedback"), thanks_);
    again->setObjectName(QStringLiteral("feedback-new-message"));
    // Nothing is switched here. The draft leaves its submitted state, and its change signal brings
    // the form back through refresh().
    connect(again, &QPushButton::clicked, this, [this] {
        if (draft_) {
            draft_->startNewMessage();
        }
    });
    thanks->addWidget(again, 0, Qt::AlignLeft);
    layout->addWidget(thanks_);

    form_ = new QWidget(column);
    auto* form = new QVBoxLayout(form_);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(14);
    form->addWidget(new QLabel(Localizer::tr("Share a suggestion or tell us about a problem."), form_));
    auto* heading = new QLabel(Localizer::tr("Feedback"), form_);
    heading->setFont(accountFont(13, QFont::DemiBold));
    form->addWidget(heading);
    editor_ = new QPlainTextEdit(form_);
    editor_->setObjectName(QStringLiteral("feedback-message"));
    editor_->setAccessibleName(Localizer::tr("Feedback"));
    editor_->setMinimumHeight(140);
    editor_->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: %1; border: none; border-radius: 10px; "
                       "padding: 8px; }")
            .arg(AccountColors::cardBackground.resolved().name()));
    // The text is put in before textChanged is connected, so filling the editor from the draft is
    // not reported to the draft as an edit.
    editor_->setPlainText(draft_->message());
    // The draft's answer to an edit runs refresh(), which finds the two texts equal and leaves the
    // editor alone, so the text cursor stays where the user is typing.
    connect(editor_, &QPlainTextEdit::textChanged, this, [this] {
        if (draft_) {
            draft_->setMessage(editor_->toPlainText());
        }
    });
    form->addWidget(editor_);
    counter_ = new QLabel(form_);
    counter_->setFont(accountFont(11));
    counter_->setAlignment(Qt::AlignRight);
    form->addWidget(counter_);
    addImage_ = new QPushButton(Localizer::tr("Add image"), form_);
    addImage_->setObjectName(QStringLiteral("feedback-add-image"));
    connect(addImage_, &QPushButton::clicked, this, &AccountFeedbackView::addImage);
    form->addWidget(addImage_, 0, Qt::AlignLeft);
    form->addWidget(secondary(Localizer::tr("Up to 3 images, 3 MB each. PNG, JPEG, WebP or HEIC."), form_));
    // Starts empty; refresh() fills it with one row per image.
    imageRows_ = new QVBoxLayout;
    form->addLayout(imageRows_);
    importing_ = new QLabel(Localizer::tr("Reading image\u2026"), form_);
    form->addWidget(importing_);
    form->addWidget(secondary(Localizer::tr("We\u2019ll reply to your account email."), form_));
    error_ = new QLabel(form_);
    error_->setObjectName(QStringLiteral("feedback-error"));
    error_->setWordWrap(true);
    error_->setStyleSheet(QStringLiteral("color: #FF3B30;"));
    form->addWidget(error_);
    submit_ = new TolmButton(Localizer::tr("Submit feedback"), true, form_);
    submit_->setObjectName(QStringLiteral("feedback-submit"));
    // The result does not come back here. The draft reports the start and the end of the
    // submission through its changes.
    connect(submit_, &QPushButton::clicked, this, [this] {
        if (draft_) {
            draft_->submit(account_, owner_, login_);
        }
    });
    form->addWidget(submit_, 0, Qt::AlignLeft);
    layout->addWidget(form_);
    // Takes up the spare height, so the visible panel stays at the top.
    layout->addStretch(1);
    setWidget(page);
}

// Sets everything from the draft's present state and not from what changed, so it can run at any
// time and as often as needed.
void AccountFeedbackView::refresh() {
    if (!draft_) {
        return;
    }
    AccountFeedbackDraft& draft = *draft_;
    thanks_->setVisible(draft.submitted());
    form_->setVisible(!draft.submitted());
    // setPlainText() resets the cursor and the undo history, so it runs just when the draft's text
    // differs from the editor's, for example when a new message starts empty.
    if (editor_->toPlainText() != draft.message()) {
        // Keeps textChanged from sending the draft's own text back to it as an edit.
        const QSignalBlocker blocker(editor_);
        editor_->setPlainText(draft.message());
    }
    // The message is locked while it is being sent, so what is on screen stays what was submitted.
    editor_->setReadOnly(draft.submitting());
    editor_->setEnabled(!draft.submitting());
    const int length = draft.messageLength();
    counter_->setText(Localizer::tr("%lld / 2,000", length));
    // The limit itself is still allowed: 2,000 keeps the normal colour and 2,001 turns red.
    counter_->setStyleSheet(
        length > AccountFeedbackDraft::kMaxMessageLength ? QStringLiteral("color: #FF3B30;") : QString());
    addImage_->setEnabled(draft.canAddImages());
    // Takes the first item until none is left. A layout item does not own its widget, so the row
    // and the item are deleted separately.
    while (QLayoutItem* item = imageRows_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Rows are numbered from 1 on each pass, so after the first of three images is removed the old
    // second becomes "Image 1". The number is also part of the button's object name.
    int position = 0;
    for (const auto& image : draft.images()) {
        ++position;
        auto* row = new QWidget(form_);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->addWidget(new QLabel(Localizer::tr("Image %lld", position), row));
        rowLayout->addStretch(1);
        auto* remove = new QToolButton(row);
        remove->setObjectName(QStringLiteral("feedback-remove-image-%1").arg(position));
        remove->setText(QStringLiteral("\u2715"));
        remove->setToolTip(Localizer::tr("Remove image"));
        remove->setAccessibleName(Localizer::tr("Remove image"));
        remove->setEnabled(!draft.submitting());
        // Captures the image's id by value: the loop's reference does not outlive this pass, and a
        // position would point at another image after a removal.
        connect(remove, &QToolButton::clicked, this, [this, id = image.id] {
            if (draft_) {
                draft_->removeImage(id);
            }
        });
        rowLayout->addWidget(remove);
        imageRows_->addWidget(row);
    }
    importing_->setVisible(draft.importing());
    // The draft holds the English line, which serves as the key; it is translated here, at
    // display.
    error_->setText(draft.error() ? localizedStringForAppLanguage(*draft.error()) : QString());
    error_->setVisible(draft.error().has_value());
    submit_->setText(draft.submitting() ? Localizer::tr("Submitting\u2026")
                                        : Localizer::tr("Submit feedback"));
    submit_->setEnabled(draft.canSubmit());
}

// The limit is checked before the dialog opens, so the user is not asked for a file that could not
// be added.
void AccountFeedbackView::addImage() {
    if (!draft_ || !draft_->canAddImages()) {
        return;
    }
    const QString path = chooseFile_ ? chooseFile_(this) : QString();
    if (path.isEmpty()) {
        return;
    }
    // The path is captured by value, since the loader may run after this method has returned.
    draft_->importImage([path] { return FeedbackImage::load(path); });
}

QString AccountFeedbackView::counterText() const {
    return counter_->text();
}

// Asks isHidden() and not isVisible(): a label is also not visible when its page has not been
// shown, and the error would then be missed.
QString AccountFeedbackView::errorText() const {
    return error_->isHidden() ? QString() : error_->text();
}

}  // namespace brimvale
