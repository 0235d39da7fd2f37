/*
 * Builds a window-modal Qt dialog that collects an address and a parent folder and hands both to
 * the workspace model as a clone operation. Input handlers and model signals lead to update(),
 * which recomputes texts, visibility and enabled states from the model, the typed address, the
 * parent path and two work-in-progress flags. Folder choice and cloning finish through callbacks
 * that can arrive after the dialog is gone, so they test a liveness flag or a QPointer before
 * touching it. A successful clone accepts the dialog; a failed one leaves it open with the model's
 * error.
 */
#include "git/views/git_clone_sheet.h"

#include "core/launch.h"
#include "foundation/localization/localized_format.h"
#include "foundation/localization/localized_string.h"
#include "foundation/theme/app_theme.h"
#include "git/model/git_clone_location.h"
#include "git/views/git_authentication_prompt.h"
#include "git/views/git_folder_chooser.h"
#include "git/views/git_folder_picker.h"
#include "git/views/git_symbol_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace brimvale {
namespace {

// Works on a copy of the base font, so family and style carry over and the caller's font keeps its
// size. The size is in pixels, like the fixed spacings of the layout.
QFont cloneFont(const QFont& base, int pixels, QFont::Weight weight = QFont::Normal) {
    QFont font = base;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// QLabel draws its text with the WindowText role. This setColor overload covers every color group,
// so a label colored here keeps its color while the form is disabled instead of turning grey.
void cloneTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

}  // namespace

// Creates the widgets first, then the connections and the prompt, and calls update() last, because
// update() dereferences nearly all the widget pointers. The model is held by reference and has to
// outlive the sheet.
GitCloneSheet::GitCloneSheet(GitWorkspaceModel& model, std::shared_ptr<GitFolderChooser> chooser, const QLocale& locale,
                             QWidget* parent)
    : QDialog(parent), model_(model), chooser_(std::move(chooser)), locale_(locale) {
    setObjectName(QStringLiteral("gitCloneSheet"));
    setWindowModality(Qt::WindowModal);
    setWindowTitle(lookup(QT_TRANSLATE_NOOP("Localizable", "Clone repository")));
    // With margins of 24 on both sides, 560 leaves 512 pixels for the content; long texts wrap, so
    // the sheet grows in height rather than width.
    setFixedWidth(560);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->setSpacing(20);
    // Header, address, folder and error share this one container, so a single setEnabled() call
    // locks them together. The button row sits outside it because its buttons follow conditions of
    // their own.
    form_ = new QWidget;
    auto* column = new QVBoxLayout(form_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    outer->addWidget(form_);

    auto* header = new QVBoxLayout;
    header->setSpacing(6);
    auto* title = new QLabel(lookup(QT_TRANSLATE_NOOP("Localizable", "Clone repository")));
    title->setFont(cloneFont(font(), 17, QFont::Bold));
    header->addWidget(title);
    auto* targetRow = new QHBoxLayout;
    targetRow->setSpacing(6);
    auto* targetIcon = new QLabel;
    targetIcon->setPixmap(gitSymbolIcon(model_.remote() ? QStringLiteral("desktopcomputer") : QStringLiteral("laptopcomputer"),
                                        AppTheme::secondaryText.resolved(), 14)
                              .pixmap(14, 14));
    targetRow->addWidget(targetIcon);
    target_ = new QLabel;
    target_->setObjectName(QStringLiteral("gitCloneTarget"));
    target_->setFont(cloneFont(font(), 12));
    cloneTextColor(target_, AppTheme::secondaryText.resolved());
    targetRow->addWidget(target_, 1);
    header->addLayout(targetRow);
    column->addLayout(header);

    auto* urlSection = new QVBoxLayout;
    urlSection->setSpacing(8);
    auto* urlTitle = new QLabel(lookup(QT_TRANSLATE_NOOP("Localizable", "Repository URL")));
    urlTitle->setFont(cloneFont(font(), 13, QFont::DemiBold));
    urlSection->addWidget(urlTitle);
    url_ = new QLineEdit;
    url_->setObjectName(QStringLiteral("gitCloneURL"));
    // The title above names the field for assistive tools.
    urlTitle->setBuddy(url_);
    url_->setPlaceholderText(QStringLiteral("https://codeberg.org/owner/repository.git"));
    urlSection->addWidget(url_);
    auto* hint = new QLabel(formatLocalized(lookup(QT_TRANSLATE_NOOP("Localizable", "HTTPS or SSH, including %@")),
                                            {LocalizedArgument(QStringLiteral("git@codeberg.org:owner/repository.git"))}));
    hint->setFont(cloneFont(font(), 11));
    cloneTextColor(hint, AppTheme::secondaryText.resolved());
    urlSection->addWidget(hint);
    validation_ = new QLabel;
    validation_->setObjectName(QStringLiteral("gitCloneValidation"));
    // Plain text stops Qt from guessing at rich text, so angle brackets in a message appear as
    // typed.
    validation_->setTextFormat(Qt::PlainText);
    validation_->setWordWrap(true);
    validation_->setFont(cloneFont(font(), 11));
    // A deeper orange than the platform's, so the caption reads on the sheet.
    cloneTextColor(validation_, QColor(0xA6, 0x4B, 0x00));
    urlSection->addWidget(validation_);
    column->addLayout(urlSection);

    auto* parentSection = new QVBoxLayout;
    parentSection->setSpacing(8);
    auto* parentTitle = new QLabel(lookup(QT_TRANSLATE_NOOP("Localizable", "Parent folder")));
    parentTitle->setFont(cloneFont(font(), 13, QFont::DemiBold));
    parentSection->addWidget(parentTitle);
    auto* parentRow = new QHBoxLayout;
    parentLabel_ = new QLabel;
    parentLabel_->setObjectName(QStringLiteral("gitCloneParentPath"));
    parentLabel_->setTextFormat(Qt::PlainText);
    parentLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    parentLabel_->setMinimumWidth(0);
    parentRow->addWidget(parentLabel_, 1);
    choose_ = new QPushButton(lookup(QT_TRANSLATE_NOOP("Localizable", "Choose\u2026")));
    choose_->setObjectName(QStringLiteral("gitCloneChooseFolder"));
    // Push buttons inside a dialog are auto-default unless told otherwise and would take Enter
    // when focused. Turning that off here and on Cancel leaves Enter to Clone, the default button.
    choose_->setAutoDefault(false);
    connect(choose_, &QPushButton::clicked, this, [this] { chooseParentFolder(); });
    parentRow->addWidget(choose_);
    parentSection->addLayout(parentRow);
    column->addLayout(parentSection);

    // Long git output scrolls inside at most 100 pixels instead of stretching the sheet. The
    // resizable setting makes the label follow the viewport's width, which word wrap needs.
    errorArea_ = new QScrollArea;
    errorArea_->setWidgetResizable(true);
    errorArea_->setFrameShape(QFrame::NoFrame);
    errorArea_->setMaximumHeight(100);
    error_ = new QLabel;
    error_->setObjectName(QStringLiteral("gitCloneError"));
    error_->setTextFormat(Qt::PlainText);
    error_->setWordWrap(true);
    error_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    error_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    error_->setFont(cloneFont(font(), 12));
    cloneTextColor(error_, QColor(0xC4, 0x14, 0x1B));
    errorArea_->setWidget(error_);
    column->addWidget(errorArea_);

    auto* actions = new QHBoxLayout;
    cancel_ = new QPushButton(lookup(QT_TRANSLATE_NOOP("Localizable", "Cancel")));
    cancel_->setObjectName(QStringLiteral("gitCloneCancel"));
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
    actions->addWidget(cancel_);
    actions->addStretch(1);
    progress_ = new QWidget;
    auto* progressRow = new QHBoxLayout(progress_);
    progressRow->setContentsMargins(0, 0, 0, 0);
    auto* spinner = new QProgressBar;
    // A range of 0 to 0 puts QProgressBar in its busy state, which shows activity without a
    // percentage.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedWidth(60);
    progressRow->addWidget(spinner);
    auto* cloningText = new QLabel(lookup(QT_TRANSLATE_NOOP("Localizable", "Cloning repository\u2026")));
    cloningText->setFont(cloneFont(font(), 12));
    cloneTextColor(cloningText, AppTheme::secondaryText.resolved());
    progressRow->addWidget(cloningText);
    actions->addWidget(progress_);
    clone_ = new QPushButton(lookup(QT_TRANSLATE_NOOP("Localizable", "Clone")));
    clone_->setObjectName(QStringLiteral("gitCloneConfirm"));
    clone_->setDefault(true);
    connect(clone_, &QPushButton::clicked, this, [this] { clone(); });
    actions->addWidget(clone_);
    outer->addLayout(actions);

    // Editing the address drops the last failure, since that message was about the earlier input.
    connect(url_, &QLineEdit::textChanged, this, [this] {
        model_.clearError();
        update();
    });
    // The braced list compiles only while the three signals have the same signature; one with
    // different parameters would need its own connect call.
    for (auto signal : {&GitWorkspaceModel::busyChanged, &GitWorkspaceModel::errorChanged, &GitWorkspaceModel::remoteChanged}) {
        connect(&model_, signal, this, [this] { update(); });
    }
    // A prompt the clone raises shows over this sheet.
    prompt_ = new GitAuthenticationPrompt(model_.authentication(), this, [this] { return targetDescription(); }, locale_);
    update();
    // Focus waits for the event loop, after the constructor has returned. With the field as
    // context object, Qt drops the call if the field is destroyed first.
    QTimer::singleShot(0, url_, [field = url_] { field->setFocus(); });
}

// Folder callbacks hold their own shared copy of this flag, so they can still read it after the
// sheet's members are gone.
GitCloneSheet::~GitCloneSheet() {
    *alive_ = false;
}

// Defined here rather than in the header because reading a QPointer needs the complete
// GitFolderPicker type, which the header only declares.
GitFolderPicker* GitCloneSheet::folderPicker() const {
    return folderPicker_;
}

// Keys are decoded as UTF-8 because some contain non-ASCII characters, such as the ellipsis in
// "Choose…".
QString GitCloneSheet::lookup(const char* key) const {
    return localizedStringForLocale(QString::fromUtf8(key), locale_);
}

// Joins the kind of computer and its name, as in "This computer · desk". The prompt gets this as a
// callback, so it reads the model at the time of asking.
QString GitCloneSheet::targetDescription() const {
    return (model_.remote() ? lookup(QT_TRANSLATE_NOOP("Localizable", "Remote computer"))
                            : lookup(QT_TRANSLATE_NOOP("Localizable", "This computer"))) +
           QStringLiteral(" \u00b7 ") + model_.computerName();
}

// Returns the untranslated source string, which update() translates; comparing or storing the
// result therefore doesn't depend on the locale. The checked address itself is discarded, as only
// the exception matters here.
std::optional<QString> GitCloneSheet::validationMessage(const QString& url) {
    try {
        GitCloneLocation::validatedRemoteURL(url);
    } catch (const GitCloneLocation::ValidationError& refused) {
        return refused.message();
    }
    if (GitCloneLocation::defaultDirectoryName(url).isEmpty()) {
        return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Enter a Git URL that includes a repository name."));
    }
    return std::nullopt;
}

// Hides QWidget::update(), so an unqualified call in this class refreshes the contents rather than
// scheduling a repaint. It derives its results from current state, so several calls in a row do no
// harm.
void GitCloneSheet::update() {
    target_->setText(targetDescription());
    const QString url = url_->text();
    const std::optional<QString> message = validationMessage(url);
    // An untouched field shows no complaint, though a message would still block Clone below. Three
    // spaces are not empty, so they do show one.
    validation_->setVisible(!url.isEmpty() && message.has_value());
    validation_->setText(message ? localizedStringForLocale(*message, locale_) : QString());
    parentLabel_->setText(parentPath_.isEmpty() ? lookup(QT_TRANSLATE_NOOP("Localizable", "Select where to clone the repository"))
                                                : parentPath_);
    // The normal color comes from the dialog's palette, because the label's own palette still
    // holds whatever color was set on it last.
    cloneTextColor(parentLabel_, parentPath_.isEmpty() ? AppTheme::secondaryText.resolved() : palette().color(QPalette::WindowText));
    const std::optional<QString>& error = model_.error();
    errorArea_->setVisible(error.has_value());
    error_->setText(
        model_.errorText([this](const QString& line) { return localizedStringForLocale(line, locale_); }));
    const bool working = cloning_ || choosingLocalFolder_;
    form_->setEnabled(!working);
    cancel_->setEnabled(!working);
    progress_->setVisible(cloning_);
    // Remote availability counts only for a remote workspace; a local one can browse without it.
    choose_->setEnabled(!working && (!model_.remote() || model_.remoteAvailable()));
    clone_->setEnabled(!model_.busy() && !working && !parentPath_.isEmpty() && !message && model_.supportsClone());
}

void GitCloneSheet::reject() {
    // Escape and the close button wait while git runs or the folder dialog is open.
    if (cloning_ || choosingLocalFolder_) {
        return;
    }
    QDialog::reject();
}

void GitCloneSheet::chooseParentFolder() {
    // The remote branch leaves choosingLocalFolder_ alone; a non-null folderPicker_ is what
    // prevents a second picker.
    if (model_.remote()) {
        // A folder of the connected computer, listed by its Git service.
        if (!model_.remoteAvailable() || folderPicker_) {
            return;
        }
        // The scope key is remembered at opening and compared when the answer comes, so a path
        // picked on one computer can't become the parent folder on another.
        const QString scope = model_.scopeKey();
        auto* picker = new GitFolderPicker(
            model_, parentPath_.isEmpty() ? QStringLiteral("~") : parentPath_,
            [this, alive = alive_, scope](QString folder) {
                if (*alive && model_.scopeKey() == scope) {
                    parentPath_ = std::move(folder);
                    model_.clearError();
                    update();
                }
            },
            locale_, this);
        // Deleting on close also clears the QPointer, which lets the next click open a new picker.
        picker->setAttribute(Qt::WA_DeleteOnClose);
        folderPicker_ = picker;
        picker->open();
        return;
    }
    if (!chooser_) {
        return;
    }
    const QString scope = model_.scopeKey();
    // Set before the call because a chooser may answer before chooseFolder() returns. Set
    // afterwards, the flag would stay true and the sheet would remain locked.
    choosingLocalFolder_ = true;
    update();
    chooser_->chooseFolder(this, lookup(QT_TRANSLATE_NOOP("Localizable", "Choose parent folder")),
                           lookup(QT_TRANSLATE_NOOP("Localizable", "The repository will be cloned into a new folder inside this directory.")),
                           [this, alive = alive_, scope](std::optional<QString> folder) {
                               if (!*alive) {
                                   return;
                               }
                               // Cleared for a missing folder or a changed scope too, otherwise
                               // the form would stay disabled. Without a folder the earlier parent
                               // path is kept.
                               choosingLocalFolder_ = false;
                               // A folder chosen after the workspace moved elsewhere is ignored.
                               if (folder && model_.scopeKey() == scope) {
                                   parentPath_ = *folder;
                                   model_.clearError();
                               }
                               update();
                           });
}

void GitCloneSheet::clone() {
    // The button's enabled state doubles as the precondition, so the conditions are written once,
    // in update().
    if (!clone_->isEnabled()) {
        return;
    }
    cloning_ = true;
    update();
    GitWorkspaceModel::Operation operation{QStringLiteral("clone")};
    operation.path = parentPath_;
    operation.remoteURL = url_->text();
    // The lambda captures nothing and takes its data as parameters: those live in the coroutine
    // frame, while captures would vanish with the temporary lambda at the first suspension.
    launch(
        [](GitWorkspaceModel& model, GitWorkspaceModel::Operation op, QPointer<GitCloneSheet> sheet) -> QCoro::Task<> {
            QCoro::Task<bool> cloning = model.perform(std::move(op));
            const bool cloned = co_await std::move(cloning);
            if (!sheet) {
                co_return;
            }
            // Cleared before update(), which would otherwise leave the spinner visible and the
            // form locked after a failure.
            sheet->cloning_ = false;
            if (cloned) {
                sheet->accept();
            } else {
                sheet->update();
            }
        }(model_, std::move(operation), QPointer<GitCloneSheet>(this)),
        [](std::exception_ptr) {});
}

}  // namespace brimvale
