/*
 * Builds a window-modal dialog that takes a branch name and hands it to a coroutine the caller
 * supplied. Typing, a model error and a repository change all lead to update(), which sets the
 * subtitle, error line and create button from the model and two flags. create() raises both flags,
 * refreshes, then starts the coroutine; when that returns, busy_ drops and the widgets refresh
 * again.
 */
#include "git/views/git_branch_prompt.h"

#include "core/launch.h"
#include "foundation/localization/localized_string.h"
#include "foundation/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace brimvale {

// The model is held by reference, so it must outlive the dialog; the callback and locale are the
// dialog's own copies.
GitBranchPrompt::GitBranchPrompt(GitWorkspaceModel& model, Submit submit, const QLocale& locale,
                                 QWidget* parent)
    : QDialog(parent), model_(model), submit_(std::move(submit)), locale_(locale) {
    setObjectName(QStringLiteral("gitBranchPrompt"));
    setWindowModality(Qt::WindowModal);
    setWindowTitle(lookup(QT_TRANSLATE_NOOP("Localizable", "New branch")));
    setFixedWidth(440);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);

    auto* title = new QLabel(lookup(QT_TRANSLATE_NOOP("Localizable", "Create and switch branch")));
    QFont titleFont = title->font();
    titleFont.setPixelSize(17);
    titleFont.setBold(true);
    title->setFont(titleFont);
    column->addWidget(title);

    subtitle_ = new QLabel;
    // Computer and repository names are data: plain text keeps one such as "<b>x</b>" from being
    // rendered as markup.
    subtitle_->setTextFormat(Qt::PlainText);
    subtitle_->setWordWrap(true);
    QPalette secondary = subtitle_->palette();
    secondary.setColor(QPalette::WindowText, AppTheme::secondaryText.resolved());
    subtitle_->setPalette(secondary);
    column->addWidget(subtitle_);

    name_ = new QLineEdit;
    name_->setObjectName(QStringLiteral("gitBranchName"));
    name_->setPlaceholderText(QStringLiteral("feature/my-branch"));
    name_->setAccessibleName(lookup(QT_TRANSLATE_NOOP("Localizable", "Branch name")));
    column->addWidget(name_);

    error_ = new QLabel;
    error_->setObjectName(QStringLiteral("gitBranchPromptError"));
    error_->setTextFormat(Qt::PlainText);
    error_->setWordWrap(true);
    error_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette red = error_->palette();
    red.setColor(QPalette::WindowText, QColor(196, 20, 27));
    error_->setPalette(red);
    column->addWidget(error_);

    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(lookup(QT_TRANSLATE_NOOP("Localizable", "Cancel")));
    cancel->setObjectName(QStringLiteral("gitCancelBranch"));
    // In a dialog, an auto-default button becomes the default when focused; without this, Enter on
    // Cancel would reject instead of create.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    create_ = new QPushButton(lookup(QT_TRANSLATE_NOOP("Localizable", "Create and switch")));
    create_->setObjectName(QStringLiteral("gitCreateBranch"));
    create_->setDefault(true);
    connect(create_, &QPushButton::clicked, this, [this] { create(); });
    buttons->addWidget(create_);
    column->addLayout(buttons);

    connect(name_, &QLineEdit::textChanged, this, [this] { update(); });
    connect(&model_, &GitWorkspaceModel::errorChanged, this, [this] { update(); });
    connect(&model_, &GitWorkspaceModel::repositoryChanged, this, [this] { update(); });
    // Must come after the widgets exist, since update() dereferences all four widget members.
    update();
}

// Keys are the English texts themselves; QT_TRANSLATE_NOOP only marks them for extraction and
// returns them unchanged.
QString GitBranchPrompt::lookup(const char* key) const {
    return localizedStringForLocale(QString::fromUtf8(key), locale_);
}

// Hides QWidget::update(): a plain update() call in this class refreshes the contents and doesn't
// itself schedule a repaint.
void GitBranchPrompt::update() {
    const QString kind = model_.remote() ? lookup(QT_TRANSLATE_NOOP("Localizable", "Remote computer"))
                                         : lookup(QT_TRANSLATE_NOOP("Localizable", "This computer"));
    // Names joined by the separator; nothing in it to translate.
    subtitle_->setText(kind + QStringLiteral(" \u00b7 ") + model_.computerName() +
                       QStringLiteral(" \u00b7 ") +
                       (model_.repository() ? model_.repository()->name : QString()));
    // Only what went wrong with this sheet's own request: an error the workspace showed before
    // it opened is not this sheet's.
    const std::optional<QString> error = submitted_ ? model_.error() : std::nullopt;
    error_->setVisible(error.has_value());
    error_->setText(error ? model_.errorText([this](const QString& line) {
        return localizedStringForLocale(line, locale_);
    })
                          : QString());
    create_->setEnabled(!name_->text().isEmpty() && !busy_);
}

void GitBranchPrompt::create() {
    // Calling an empty std::function would throw, hence the check on submit_ beside the two
    // conditions that also disable the button.
    if (busy_ || name_->text().isEmpty() || !submit_) {
        return;
    }
    // Raised before the launch: a submit that finishes without suspending clears it at once, and
    // setting it afterwards would leave the dialog busy.
    busy_ = true;
    submitted_ = true;
    update();
    // The creation runs on when the sheet closes meanwhile; only its flag dies with the sheet.
    launch(
        [](Submit submit, QString name, QPointer<GitBranchPrompt> prompt) -> QCoro::Task<> {
            // The lambda captures nothing and takes everything as parameters, because those are
            // kept in the coroutine frame, while captures would die with the temporary lambda at
            // the first suspension.
            co_await submit(std::move(name));
            // The QPointer turns null if the dialog was deleted during the wait.
            if (prompt) {
                prompt->busy_ = false;
                prompt->update();
            }
        }(submit_, name_->text(), QPointer<GitBranchPrompt>(this)),
        [](std::exception_ptr) {});
}

}  // namespace brimvale
