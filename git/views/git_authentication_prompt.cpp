/*
 * Keeps a window-modal dialog in step with the model's pending prompt and carries the user's reply
 * back to the model. present() compares the prompt, the enabled flag and the host with what is on
 * screen, and creates, replaces or removes the dialog to match. dismiss() handles the user's
 * choice and ends in model_.finish(). alert_ and shownPromptID_ change together and say which
 * prompt is showing. The dialog's signals are disconnected before it is taken down, so that its
 * closing is not taken for a refusal.
 */
#include "git/views/git_authentication_prompt.h"

#include "foundation/localization/localized_string.h"
#include "git/workspace/git_authentication_model.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brimvale {

namespace {

// Counted in UTF-8 bytes, not characters. The message in refusal() spells the number out, so the
// two must change together.
constexpr qsizetype kLongestAnswerBytes = 8192;

}  // namespace

GitAuthenticationPrompt::GitAuthenticationPrompt(GitAuthenticationModel& model, QWidget* host,
                                                 std::function<QString()> target, const QLocale& locale)
    : QObject(host), model_(model), host_(host), target_(std::move(target)), locale_(locale) {
    connect(&model_, &GitAuthenticationModel::promptChanged, this, [this] { present(); });
    // A prompt may already be waiting when this object is made, and no promptChanged would
    // announce it.
    present();
}

GitAuthenticationPrompt::~GitAuthenticationPrompt() {
    if (alert_) {
        // Going away with the host is no answer; the prompt stays for another host or its deadline.
        alert_->disconnect(this);
        // alert_ is a QPointer: had the host destroyed the dialog first, it would be null and this
        // branch skipped.
        delete alert_;
    }
}

QString GitAuthenticationPrompt::lookup(const char* key) const {
    return localizedStringForLocale(QString::fromUtf8(key), locale_);
}

// Returns the untranslated key, which dismiss() looks up for the locale. Size is measured after
// encoding: 2,731 euro signs take three bytes each, 8,193 in all, and are refused.
std::optional<QString> GitAuthenticationPrompt::refusal(const QString& answer) {
    if (answer.toUtf8().size() > kLongestAnswerBytes) {
        return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "The answer is too long. Git accepts at most 8,192 bytes."));
    }
    if (answer.contains(QChar(0)) || answer.contains(QLatin1Char('\n')) || answer.contains(QLatin1Char('\r'))) {
        return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "The answer cannot contain line breaks or NUL characters."));
    }
    return std::nullopt;
}

void GitAuthenticationPrompt::setEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    present();
}

void GitAuthenticationPrompt::present() {
    const std::optional<GitWire>& prompt = model_.prompt();
    // host_ turns null when the host window is destroyed, which counts as nothing to show.
    const bool show = enabled_ && prompt.has_value() && host_;
    if (!show) {
        if (alert_) {
            // Hidden, not answered: the prompt may show again (or over another host).
            alert_->disconnect(this);
            alert_->deleteLater();
            alert_ = nullptr;
        }
        shownPromptID_.reset();
        return;
    }
    // The same prompt is already on screen; rebuilding the dialog would throw away what the user
    // has typed.
    if (alert_ && shownPromptID_ == prompt->promptID) {
        return;
    }
    // A different prompt has taken over. Without the disconnect, a late rejection from the old
    // dialog would refuse the new prompt.
    if (alert_) {
        alert_->disconnect(this);
        alert_->deleteLater();
    }
    shownPromptID_ = prompt->promptID;

    auto* alert = new QDialog(host_);
    alert->setObjectName(QStringLiteral("gitAuthenticationAlert"));
    alert->setWindowModality(Qt::WindowModal);
    alert->setWindowTitle(lookup(QT_TRANSLATE_NOOP("Localizable", "Git authentication")));
    alert->setMinimumWidth(420);
    auto* column = new QVBoxLayout(alert);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(12);
    auto* title = new QLabel(lookup(QT_TRANSLATE_NOOP("Localizable", "Git authentication")));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    column->addWidget(title);
    auto* message = new QLabel((target_ ? target_() : QString()) + QStringLiteral("\n\n") + prompt->prompt.value_or(QString()));
    message->setObjectName(QStringLiteral("gitAuthenticationMessage"));
    // The wording is not this program's own, so markup detection is off and a "<" shows as a plain
    // character.
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    column->addWidget(message);
    // Only a user name is shown as typed; whatever else git asks for is treated as a secret and
    // masked.
    const bool username = model_.isUsernamePrompt();
    field_ = new QLineEdit;
    field_->setObjectName(username ? QStringLiteral("gitAuthenticationUsername") : QStringLiteral("gitAuthenticationPassword"));
    field_->setPlaceholderText(username ? lookup(QT_TRANSLATE_NOOP("Localizable", "Username"))
                                        : lookup(QT_TRANSLATE_NOOP("Localizable", "Password, access token, or SSH key passphrase")));
    field_->setAccessibleName(field_->placeholderText());
    if (!username) {
        field_->setEchoMode(QLineEdit::Password);
    }
    column->addWidget(field_);
    refusal_ = new QLabel;
    refusal_->setObjectName(QStringLiteral("gitAuthenticationRefusal"));
    refusal_->setWordWrap(true);
    QPalette red = refusal_->palette();
    red.setColor(QPalette::WindowText, QColor(0xC4, 0x14, 0x1B));
    refusal_->setPalette(red);
    refusal_->hide();
    column->addWidget(refusal_);
    auto* buttons = new QDialogButtonBox;
    QPushButton* cancel = buttons->addButton(lookup(QT_TRANSLATE_NOOP("Localizable", "Cancel")), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("gitAuthenticationCancel"));
    QPushButton* answer = buttons->addButton(lookup(QT_TRANSLATE_NOOP("Localizable", "Continue")), QDialogButtonBox::AcceptRole);
    answer->setObjectName(QStringLiteral("gitAuthenticationContinue"));
    answer->setDefault(true);
    column->addWidget(buttons);
    // Continue goes to dismiss() and not to the dialog's accept(), so the dialog can stay open
    // when the answer is refused.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { dismiss(true); });
    // Cancel, Escape and the window's close button refuse the prompt.
    connect(alert, &QDialog::rejected, this, [this] { dismiss(false); });
    alert_ = alert;
    alert->open();
    field_->setFocus();
}

void GitAuthenticationPrompt::dismiss(bool answered) {
    if (!alert_) {
        return;
    }
    std::optional<QString> answer;
    if (answered) {
        const QString typed = field_->text();
        // A refused answer leaves the dialog, its text and the prompt ID as they are, so the user
        // can correct it and try again.
        if (const std::optional<QString> reason = refusal(typed)) {
            refusal_->setText(localizedStringForLocale(*reason, locale_));
            refusal_->show();
            return;
        }
        answer = typed;
    }
    // The typed text leaves the widget before the answer goes on.
    field_->clear();
    // The members are cleared before finish(), because the model may announce its next prompt from
    // inside that call; present() must then find no dialog and build a new one.
    QDialog* alert = alert_;
    alert_ = nullptr;
    shownPromptID_.reset();
    alert->disconnect(this);
    alert->hide();
    alert->deleteLater();
    // nullopt means refused, while an empty string is a real, empty answer.
    model_.finish(std::move(answer));
}

}  // namespace brimvale
