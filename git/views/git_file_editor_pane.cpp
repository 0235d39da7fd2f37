/*
 * Shows the file held by an editor model, with its save, reload and window controls, either inside
 * the workspace or in a window of its own. User actions go to the model, and the model's signals
 * lead back to update(), which sets the widgets from the model's present state. The text view
 * itself is a single surface passed in from outside; the pane whose detached_ equals
 * editor_.detached() takes it into its own layout. Button, shortcut and event filter all save
 * through save_, so one set of conditions covers them.
 */
#include "git/views/git_file_editor_pane.h"

#include "core/launch.h"
#include "core/path_bytes.h"
#include "foundation/controls/safe_answer.h"
#include "foundation/controls/tolm_icon.h"
#include "foundation/localization/app_language.h"
#include "foundation/localization/localized_format.h"
#include "foundation/localization/localized_string.h"
#include "foundation/theme/app_theme.h"
#include "git/views/git_file_editor_surface.h"
#include "git/workspace/git_file_editor_model.h"
#include "git/workspace/git_workspace_model.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace brimvale {

namespace {

const QColor kPaneOrange(201, 52, 0);
const QColor kPaneGreen(36, 138, 61);

// Sets both colour roles, so that the same helper serves labels and frames, which draw with
// WindowText, and buttons, which use ButtonText.
void paneTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

// A plain frame line is drawn in the WindowText colour, which is why the border colour goes in
// through the palette.
QFrame* paneDivider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    paneTextColor(line, AppTheme::border.resolved());
    return line;
}

QWidget* paneBusy(QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* column = new QVBoxLayout(holder);
    column->addStretch(1);
    auto* bar = new QProgressBar(holder);
    // An empty range makes the bar a busy indicator without a percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setMaximumWidth(160);
    column->addWidget(bar, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return holder;
}

// Hands the two labels back through the reference parameters, without text, for update() to fill
// in the current language. They belong to the returned holder. The stretches above and below keep
// the group centred vertically.
QWidget* paneUnavailable(QWidget* parent, const QString& symbol, QLabel*& title, QLabel*& description) {
    auto* holder = new QWidget(parent);
    auto* column = new QVBoxLayout(holder);
    column->addStretch(1);
    auto* icon = new TolmIcon(symbol, 36, holder);
    paneTextColor(icon, AppTheme::secondaryText.resolved());
    column->addWidget(icon, 0, Qt::AlignHCenter);
    title = new QLabel(holder);
    QFont bold = title->font();
    bold.setPixelSize(18);
    bold.setBold(true);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    description = new QLabel(holder);
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignCenter);
    paneTextColor(description, AppTheme::secondaryText.resolved());
    column->addWidget(description);
    column->addStretch(1);
    return holder;
}

// The editor model's messages, shown through the translator with the message as key.
[[maybe_unused]] const char* const kEditorMessages[] = {
    QT_TRANSLATE_NOOP("Localizable", "Update Brimvale on both computers to edit repository files."),
    QT_TRANSLATE_NOOP("Localizable", "The file is no longer editable. Your draft is still available."),
    QT_TRANSLATE_NOOP("Localizable", "Repository files are limited to 48 KiB of UTF-8 text."),
    QT_TRANSLATE_NOOP("Localizable", "The file or branch changed on disk. Your draft is still available."),
};

}  // namespace

// Returns a key for the translator, not the text to show: QT_TRANSLATE_NOOP only marks a literal
// for extraction and leaves it as it is. update() does the lookup with locale_. A reason not
// listed here, the empty one included, gets the general message at the end.
QString GitFileEditorPane::reasonKey(const QString& issue) {
    if (issue == QLatin1String("ignored")) {
        return QString::fromUtf8(
            QT_TRANSLATE_NOOP("Localizable", "Ignored files are available as file information only."));
    }
    if (issue == QLatin1String("large")) {
        return QString::fromUtf8(
            QT_TRANSLATE_NOOP("Localizable", "This file exceeds the 48 KiB editor limit."));
    }
    if (issue == QLatin1String("link")) {
        return QString::fromUtf8(
            QT_TRANSLATE_NOOP("Localizable", "Symbolic links cannot be opened in the file editor."));
    }
    if (issue == QLatin1String("repository")) {
        return QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "Open this nested repository separately."));
    }
    if (issue == QLatin1String("format")) {
        return QString::fromUtf8(
            QT_TRANSLATE_NOOP("Localizable", "Only UTF-8 text with consistent line endings can be edited."));
    }
    return QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "This file cannot be opened in the editor."));
}

// For example, bom = false with crlf = true gives "UTF-8 · CRLF".
QString GitFileEditorPane::encodingLabel(bool bom, bool crlf) {
    return (bom ? QStringLiteral("UTF-8 BOM") : QStringLiteral("UTF-8")) +
           (crlf ? QStringLiteral(" \u00b7 CRLF") : QStringLiteral(" \u00b7 LF"));
}

// The editor and the surface are held by reference and have to outlive their use here. The
// constructor builds every widget before its closing update(), since that call writes to all of
// them; a new widget that update() touches must be created above it.
GitFileEditorPane::GitFileEditorPane(GitFileEditorModel& editor, GitFileEditorSurface& surface, bool detached,
                                     QWidget* parent)
    : QWidget(parent),
      editor_(editor),
      surface_(surface),
      detached_(detached),
      locale_(AppLanguage::current().locale()) {
    setObjectName(detached ? QStringLiteral("gitFileEditorWindowPane") : QStringLiteral("gitFileEditorPane"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    top_ = new QStackedWidget(this);
    outer->addWidget(top_);

    // update() picks these pages by number, so the order of the addWidget() calls matters: 0 is
    // the prompt to choose a file, 1 the busy page and 2 the editor page, which is added last.
    top_->addWidget(paneUnavailable(top_, QStringLiteral("doc.text"), chooseTitle_, chooseDescription_));
    top_->addWidget(paneBusy(top_));

    auto* editorPage = new QWidget(top_);
    auto* column = new QVBoxLayout(editorPage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(10, 10, 10, 10);
    header->setSpacing(8);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(3);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(5);
    auto* docIcon = new TolmIcon(QStringLiteral("doc.text"), 14, editorPage);
    nameRow->addWidget(docIcon);
    name_ = new QLabel(editorPage);
    name_->setObjectName(QStringLiteral("gitFileName"));
    QFont headline = name_->font();
    headline.setBold(true);
    name_->setFont(headline);
    nameRow->addWidget(name_);
    dirtyDot_ = new QLabel(QStringLiteral("\u25cf"), editorPage);
    paneTextColor(dirtyDot_, kPaneOrange);
    nameRow->addWidget(dirtyDot_);
    nameRow->addStretch(1);
    titles->addLayout(nameRow);
    subtitle_ = new QLabel(editorPage);
    subtitle_->setObjectName(QStringLiteral("gitFileLocation"));
    subtitle_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The smaller font is also used for the issue, status and encoding labels in the footer.
    QFont caption = subtitle_->font();
    caption.setPointSizeF(caption.pointSizeF() * 0.9);
    subtitle_->setFont(caption);
    paneTextColor(subtitle_, AppTheme::secondaryText.resolved());
    // With its width hint ignored, a long path cannot force the pane to grow wider.
    subtitle_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titles->addWidget(subtitle_);
    header->addLayout(titles, 1);
    toggle_ = new QPushButton(editorPage);
    toggle_->setObjectName(QStringLiteral("gitFileToggleWindow"));
    // One button serves both directions, depending on which kind of pane this is; update() gives
    // it the matching caption.
    connect(toggle_, &QPushButton::clicked, this, [this] {
        if (detached_) {
            editor_.returnToWorkspace(true);
        } else {
            editor_.popOut();
        }
    });
    header->addWidget(toggle_);
    save_ = new QPushButton(editorPage);
    save_->setObjectName(QStringLiteral("gitFileSave"));
    save_->setDefault(true);
    connect(save_, &QPushButton::clicked, this, [this] {
        // Asks the model again at the moment of the click, because the button's enabled state
        // dates from the last update(). The handler given to launch() ignores its exception;
        // messages reach the user through editor_.issue().
        if (!editor_.leaving() && editor_.canSave()) {
            launch(editor_.save(false), [](std::exception_ptr) {});
        }
    });
    auto* saveShortcut = new QShortcut(QKeySequence::Save, this);
    // Limits the shortcut to focus within this pane, so that it does not fire for a key pressed in
    // another part of the same window.
    saveShortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(saveShortcut, &QShortcut::activated, save_, [this] {
        if (save_->isVisible() && save_->isEnabled()) {
            save_->click();
        }
    });
    header->addWidget(save_);
    // Ctrl+S typed in the text view saves even where no window manager makes the window active.
    surface_.installEventFilter(this);
    column->addLayout(header);
    column->addWidget(paneDivider(editorPage));

    content_ = new QStackedWidget(editorPage);
    // Also picked by number in update(): 0 while a file is opening, 1 for the text and 2 for the
    // file information.
    content_->addWidget(paneBusy(content_));
    // Stays empty until adoptSurface() moves the shared text view into it.
    textHolder_ = new QWidget(content_);
    textLayout_ = new QVBoxLayout(textHolder_);
    textLayout_->setContentsMargins(0, 0, 0, 0);
    content_->addWidget(textHolder_);
    content_->addWidget(paneUnavailable(content_, QStringLiteral("doc"), infoTitle_, infoReason_));
    infoTitle_->setObjectName(QStringLiteral("gitFileInfoTitle"));
    infoReason_->setObjectName(QStringLiteral("gitFileInfoReason"));
    column->addWidget(content_, 1);
    column->addWidget(paneDivider(editorPage));

    auto* footer = new QVBoxLayout;
    footer->setContentsMargins(10, 7, 10, 7);
    footer->setSpacing(6);
    issue_ = new QLabel(editorPage);
    issue_->setObjectName(QStringLiteral("gitFileIssue"));
    issue_->setWordWrap(true);
    issue_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    issue_->setFont(caption);
    paneTextColor(issue_, kPaneOrange);
    footer->addWidget(issue_);
    // Groups the two buttons in one widget, so that update() can show or hide them together.
    conflictRow_ = new QWidget(editorPage);
    auto* conflictLayout = new QHBoxLayout(conflictRow_);
    conflictLayout->setContentsMargins(0, 0, 0, 0);
    copyDraft_ = new QPushButton(conflictRow_);
    copyDraft_->setObjectName(QStringLiteral("gitFileCopyDraft"));
    connect(copyDraft_, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(editor_.copyDraft()); });
    reload_ = new QPushButton(conflictRow_);
    reload_->setObjectName(QStringLiteral("gitFileReload"));
    // Reloading goes through a question first, since it replaces the draft.
    connect(reload_, &QPushButton::clicked, this, &GitFileEditorPane::confirmReload);
    conflictLayout->addWidget(copyDraft_);
    conflictLayout->addWidget(reload_);
    conflictLayout->addStretch(1);
    footer->addWidget(conflictRow_);
    auto* statusRow = new QHBoxLayout;
    status_ = new QLabel(editorPage);
    status_->setObjectName(QStringLiteral("gitFileStatus"));
    status_->setFont(caption);
    statusRow->addWidget(status_, 1);
    encoding_ = new QLabel(editorPage);
    encoding_->setObjectName(QStringLiteral("gitFileEncoding"));
    encoding_->setFont(caption);
    paneTextColor(encoding_, AppTheme::secondaryText.resolved());
    statusRow->addWidget(encoding_);
    viewChanges_ = new QPushButton(editorPage);
    viewChanges_->setObjectName(QStringLiteral("gitFileViewChanges"));
    viewChanges_->setFlat(true);
    paneTextColor(viewChanges_, AppTheme::linkColor.resolved());
    connect(viewChanges_, &QPushButton::clicked, this,
            [this] { launch(editor_.viewChanges(), [](std::exception_ptr) {}); });
    statusRow->addWidget(viewChanges_);
    footer->addLayout(statusRow);
    column->addLayout(footer);
    top_->addWidget(editorPage);

    // The braced list needs all four signals to have the same signature; one with other parameters
    // has to be connected separately. Several signals for one change only repeat update(), which
    // does no harm because it sets the widgets from the present state.
    for (auto signal : {&GitFileEditorModel::documentChanged, &GitFileEditorModel::dirtyChanged,
                        &GitFileEditorModel::stateChanged, &GitFileEditorModel::issueChanged}) {
        connect(&editor_, signal, this, &GitFileEditorPane::update);
    }
    // The workspace counts too, because its busy() decides whether View Changes is enabled.
    connect(&editor_.workspace(), &GitWorkspaceModel::busyChanged, this, &GitFileEditorPane::update);
    connect(&editor_.workspace(), &GitWorkspaceModel::snapshotChanged, this, &GitFileEditorPane::update);
    update();
}

// Uses the stored locale_, so a change of language takes effect only once changeEvent() has
// replaced it.
QString GitFileEditorPane::lookup(const char* key) const {
    return localizedStringForLocale(QString::fromUtf8(key), locale_);
}

// Does nothing when the surface is already here, so repeated updates do not disturb it. Qt hides a
// widget when its parent changes, hence the show() after the move. From then on the surface is a
// child of textHolder_ and would be destroyed with it, so it needs another parent first if it is
// to live on. The assertion states that moving must leave the draft's text unchanged.
void GitFileEditorPane::adoptSurface() {
    if (surface_.parentWidget() != textHolder_) {
        const QString draftBefore = surface_.toPlainText();
        surface_.setParent(textHolder_);
        textLayout_->addWidget(&surface_);
        surface_.show();
        Q_ASSERT(surface_.toPlainText() == draftBefore);
    }
}

// Reads the state again on each showing, which also lets the pane take the surface if
// editor_.detached() matches it by now.
void GitFileEditorPane::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    update();
}

// More than one pane can filter the same surface, so the parent check lets only the one that holds
// it react. The save key is consumed even while saving is disabled, and so never reaches the text
// view.
bool GitFileEditorPane::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &surface_ && event->type() == QEvent::KeyPress && surface_.parentWidget() == textHolder_) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Save)) {
            if (save_->isVisible() && save_->isEnabled()) {
                save_->click();
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void GitFileEditorPane::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // Has to come before update(), whose lookups read locale_.
        locale_ = AppLanguage::current().locale();
        update();
    }
}

// Carries the model's state to the widgets and can be called at any time after construction. It
// hides QWidget::update(), so a plain update() in this class refreshes the contents instead of
// only asking for a repaint. The fixed captions come first, ahead of the early return, so that the
// prompt page is translated as well.
void GitFileEditorPane::update() {
    chooseTitle_->setText(lookup(QT_TRANSLATE_NOOP("Localizable", "Choose a file")));
    chooseDescription_->setText(
        lookup(QT_TRANSLATE_NOOP("Localizable", "Select a file in the working tree to view or edit it.")));
    infoTitle_->setText(lookup(QT_TRANSLATE_NOOP("Localizable", "File information")));
    copyDraft_->setText(lookup(QT_TRANSLATE_NOOP("Localizable", "Copy Draft")));
    reload_->setText(lookup(QT_TRANSLATE_NOOP("Localizable", "Reload from Disk")));
    viewChanges_->setText(lookup(QT_TRANSLATE_NOOP("Localizable", "View Changes")));
    save_->setText(lookup(QT_TRANSLATE_NOOP("Localizable", "Save")));
    toggle_->setText(detached_ ? lookup(QT_TRANSLATE_NOOP("Localizable", "Return to Git Workspace"))
                               : lookup(QT_TRANSLATE_NOOP("Localizable", "Pop Out")));

    const std::optional<GitFileEditorModel::Document>& document = editor_.document();
    // Without a document the editor page keeps its old contents, which is harmless as another page
    // covers it.
    if (!document) {
        top_->setCurrentIndex(editor_.opening() ? 1 : 0);
        return;
    }
    top_->setCurrentIndex(2);
    // A document with a version is treated as editable text; one without shows the information
    // page, and its save and window buttons are hidden.
    const bool editableText = document->version.has_value();
    name_->setText(visiblePath(document->displayName()));
    dirtyDot_->setVisible(editor_.dirty());
    subtitle_->setText(visiblePath(document->location()));
    toggle_->setVisible(editableText);
    toggle_->setEnabled(!editor_.opening());
    save_->setVisible(editableText);
    save_->setEnabled(!editor_.leaving() && editor_.canSave());
    // Tested before the kind of document, so while another file opens the header stays and only
    // the content area turns busy.
    if (editor_.opening()) {
        content_->setCurrentIndex(0);
    } else if (editableText) {
        // When editor_.detached() is true, the pane built with detached = true takes the surface
        // and the one in the workspace leaves it alone. Without this test the panes would pull it
        // from each other at every signal.
        if (editor_.detached() == detached_) {
            adoptSurface();
        }
        content_->setCurrentIndex(1);
    } else {
        infoReason_->setText(
            localizedStringForLocale(reasonKey(document->issue.value_or(QString())), locale_));
        content_->setCurrentIndex(2);
    }
    const std::optional<QString>& issue = editor_.issue();
    issue_->setVisible(issue.has_value());
    if (issue) {
        issue_->setText(GitWorkspaceModel::localizedMessage(
            *issue, [this](const QString& line) { return localizedStringForLocale(line, locale_); }));
    }
    // A conflict offers its two buttons only next to a message that explains it.
    conflictRow_->setVisible(issue.has_value() && editor_.conflict());
    copyDraft_->setEnabled(!editor_.opening());
    reload_->setEnabled(!editor_.opening());

    // The first matching state wins: if the file is both dirty() and saved(), the line reads
    // "Unsaved changes" and not "Saved to".
    if (editor_.saving()) {
        status_->setText(lookup(QT_TRANSLATE_NOOP("Localizable", "Saving\u2026")));
        paneTextColor(status_, AppTheme::secondaryText.resolved());
    } else if (editor_.dirty()) {
        status_->setText(lookup(QT_TRANSLATE_NOOP("Localizable", "Unsaved changes")));
        paneTextColor(status_, kPaneOrange);
    } else if (editor_.saved()) {
        status_->setText(
            formatLocalized(lookup(QT_TRANSLATE_NOOP("Localizable", "Saved to %@")), {document->target}));
        paneTextColor(status_, kPaneGreen);
    } else if (editableText) {
        status_->setText(lookup(QT_TRANSLATE_NOOP("Localizable", "Working tree file")));
        paneTextColor(status_, AppTheme::secondaryText.resolved());
    } else {
        status_->clear();
    }
    encoding_->setVisible(document->format.has_value());
    // The format is optional, and reading it without a value would be undefined behaviour, so the
    // hidden label just keeps its old text.
    if (document->format) {
        encoding_->setText(encodingLabel(document->format->bom, document->format->crlf));
    }
    const bool hasChange = editor_.currentChange().has_value();
    viewChanges_->setVisible(hasChange);
    viewChanges_->setEnabled(!editor_.saving() && !editor_.workspace().busy());
}

// The box lives on the heap because open() returns at once, before the user has answered;
// WA_DeleteOnClose frees it afterwards.
void GitFileEditorPane::confirmReload() {
    auto* box = new QMessageBox(QMessageBox::Warning, QString(),
                                lookup(QT_TRANSLATE_NOOP("Localizable", "Reload file from disk?")),
                                QMessageBox::NoButton, this);
    box->setInformativeText(lookup(QT_TRANSLATE_NOOP("Localizable",
                                                     "Reloading replaces this draft with the version currently "
                                                     "on disk. You can copy the draft before reloading.")));
    box->setObjectName(QStringLiteral("gitFileReloadConfirmation"));
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* cancel =
        box->addButton(lookup(QT_TRANSLATE_NOOP("Localizable", "Cancel")), QMessageBox::RejectRole);
    QPushButton* discard = box->addButton(
        lookup(QT_TRANSLATE_NOOP("Localizable", "Discard Draft and Reload")), QMessageBox::DestructiveRole);
    makeSafeAnswerTheDefault(*box, cancel, QT_TRANSLATE_NOOP("Localizable", "Reload File"));
    connect(box, &QMessageBox::buttonClicked, this, [this, discard](QAbstractButton* button) {
        // Only the discard button acts. Any other answer leaves the model and the draft as they
        // are.
        if (button == discard) {
            editor_.discardDraftAndReload();
        }
    });
    box->open();
}

}  // namespace brimvale
