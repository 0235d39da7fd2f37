/*
 * Builds the widgets of the shared text page once and from then on redraws them from the session.
 * Button actions change the session or the view flags, and the session's changed signal leads back
 * to refresh(), which reads the state afresh, notices transitions by comparing with the previous
 * run, and finishes with updatePreview() and showPreviewState(). The preview is made on first use
 * and kept behind the editor, with a generation number that tells reports of the present view from
 * those of a replaced one. The clear confirmation does not block, so it carries the revision it
 * was asked for.
 */
#include "sharing/note/views/shared_note_page.h"

#include "foundation/controls/safe_answer.h"
#include "foundation/controls/tolm_button_style.h"
#include "foundation/controls/tolm_icon.h"
#include "foundation/localization/app_language.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"
#include "foundation/theme/app_theme.h"
#include "sharing/note/views/shared_note_conflict_view.h"
#include "sharing/note/views/shared_note_editor.h"
#include "sharing/note/views/shared_note_preview.h"
#include "sharing/note/views/shared_note_preview_page.h"
#include "sharing/note/views/shared_note_status.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace brimvale {
namespace {

// Changes just the text colour in the label's own palette, leaving font and background as they
// are. The label has no parent yet: the caller adds it to a layout, whose widget then owns it.
QLabel* secondaryLabel(const QString& text = {}) {
    auto* label = new QLabel(text);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, AppTheme::secondaryText.resolved());
    label->setPalette(palette);
    return label;
}

}  // namespace

SharedNotePage::SharedNotePage(SharedNoteSession* session, bool active, std::function<void()> onConnect,
                               QWidget* parent)
    : QWidget(parent), session_(session), active_(active), onConnect_(std::move(onConnect)) {
    setObjectName(QStringLiteral("sharedNotePage"));
    setWindowTitle(localizedStringForAppLanguage(QStringLiteral("Shared Clipboard")));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, AppTheme::pageBackground.resolved());
    setPalette(background);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    // Header card.
    auto* header = new QFrame;
    header->setObjectName(QStringLiteral("sharedNoteHeader"));
    // The selector by object name keeps the background and the rounded corners on the frame
    // itself. Without it the declarations would also apply to the labels and buttons inside.
    header->setStyleSheet(QStringLiteral("#sharedNoteHeader { background: %1; border-radius: 10px; }")
                              .arg(AppTheme::cardBackground.resolved().name()));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(14, 14, 14, 14);
    headerRow->setSpacing(12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    title_ = new QLabel;
    title_->setObjectName(QStringLiteral("sharedNoteTitle"));
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    connectionLine_ = secondaryLabel();
    connectionLine_->setObjectName(QStringLiteral("sharedNoteConnectionLine"));
    connectionLine_->setWordWrap(false);
    titles->addWidget(title_);
    titles->addWidget(connectionLine_);
    headerRow->addLayout(titles, 1);
    headerRow->addWidget(new SharedNoteStatus(session));
    connect_ = new TolmButton(Localizer::tr("Connect"), false);
    connect_->setObjectName(QStringLiteral("sharedNoteConnect"));
    connect(connect_, &QPushButton::clicked, this, [this] {
        endTextEditing();
        // The callback is optional. refresh() hides the button when there is none, and the check
        // covers a click that gets here anyway.
        if (onConnect_) {
            onConnect_();
        }
    });
    headerRow->addWidget(connect_);
    column->addWidget(header);

    // Actions.
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    copy_ = new TolmButton(Localizer::tr("Copy text"), false);
    copy_->setObjectName(QStringLiteral("sharedNoteCopy"));
    paste_ = new TolmButton(Localizer::tr("Paste"), false);
    paste_->setObjectName(QStringLiteral("sharedNotePaste"));
    paste_->setToolTip(Localizer::tr("Paste at cursor"));
    clear_ = new TolmButton(Localizer::tr("Clear text"), false);
    clear_->setObjectName(QStringLiteral("sharedNoteClear"));
    clear_->setToolTip(Localizer::tr("Clear all shared text"));
    previewButton_ = new TolmButton(Localizer::tr("Preview"), false);
    previewButton_->setObjectName(QStringLiteral("sharedNotePreview"));
    // The toolbar's symbols, from the application's own set.
    const std::pair<QPushButton*, const char16_t*> symbols[] = {
        {copy_, u"note_copy"}, {paste_, u"note_paste"}, {clear_, u"note_clear"}};
    for (const auto& [button, symbol] : symbols) {
        button->setIcon(tolmQIcon(QStringView(symbol), 16, AppTheme::accent.resolved()));
        button->setIconSize(QSize(16, 16));
    }
    for (QPushButton* button : {copy_, paste_, clear_, previewButton_}) {
        actions->addWidget(button);
    }
    connect(previewButton_, &QPushButton::clicked, this, &SharedNotePage::togglePreview);
    connect(copy_, &QPushButton::clicked, this, &SharedNotePage::copyText);
    connect(clear_, &QPushButton::clicked, this, &SharedNotePage::requestClear);
    column->addLayout(actions);

    // Error banner.
    errorBanner_ = new QFrame;
    errorBanner_->setObjectName(QStringLiteral("sharedNoteErrorBanner"));
    errorBanner_->setStyleSheet(
        QStringLiteral("#sharedNoteErrorBanner { background: rgba(220, 38, 38, 20); border-radius: 8px; }"));
    auto* errorRow = new QHBoxLayout(errorBanner_);
    errorRow->setContentsMargins(10, 10, 10, 10);
    errorText_ = new QLabel;
    errorText_->setObjectName(QStringLiteral("sharedNoteError"));
    errorText_->setStyleSheet(QStringLiteral("color: #B91C1C;"));
    errorText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    errorText_->setWordWrap(true);
    errorRow->addWidget(errorText_, 1);
    retry_ = new QPushButton(Localizer::tr("Retry"));
    retry_->setObjectName(QStringLiteral("sharedNoteRetry"));
    connect(retry_, &QPushButton::clicked, this, [this] {
        if (session_) {
            session_->retry();
        }
    });
    errorRow->addWidget(retry_);
    column->addWidget(errorBanner_);

    // Main area: the editor with its placeholder and syncing cover, or the conflict view.
    main_ = new QStackedWidget;
    editorStack_ = new QWidget;
    // The layers share the one grid cell, and a widget added later is drawn over the earlier ones,
    // so the order of the addWidget calls below decides what covers what.
    auto* layers = new QGridLayout(editorStack_);
    layers->setContentsMargins(0, 0, 0, 0);
    editor_ = new SharedNoteEditor(session);
    editor_->setAccessibleName(Localizer::tr("Shared text"));
    layers->addWidget(editor_, 0, 0);
    placeholder_ = secondaryLabel(Localizer::tr("Type or paste Markdown…"));
    placeholder_->setObjectName(QStringLiteral("sharedNotePlaceholder"));
    // The placeholder lies over the editor, so mouse events have to pass through it for a click on
    // the text to put the cursor there.
    placeholder_->setAttribute(Qt::WA_TransparentForMouseEvents);
    placeholder_->setContentsMargins(18, 18, 18, 18);
    layers->addWidget(placeholder_, 0, 0, Qt::AlignTop | Qt::AlignLeft);
    syncing_ = new QLabel(Localizer::tr("Syncing shared text…"));
    syncing_->setObjectName(QStringLiteral("sharedNoteSyncing"));
    syncing_->setAlignment(Qt::AlignCenter);
    // Unlike the placeholder, this label fills the whole cell and lets no mouse events through, so
    // the editor stays faintly visible under the 90 % veil but cannot be clicked while the texts
    // are being synced.
    syncing_->setAutoFillBackground(true);
    QPalette cover = syncing_->palette();
    QColor veil = AppTheme::pageBackground.resolved();
    veil.setAlphaF(0.9);
    cover.setColor(QPalette::Window, veil);
    syncing_->setPalette(cover);
    layers->addWidget(syncing_, 0, 0);
    rendering_ = new QLabel(Localizer::tr("Rendering preview…"));
    rendering_->setObjectName(QStringLiteral("sharedNoteRendering"));
    rendering_->setAlignment(Qt::AlignCenter);
    rendering_->setAttribute(Qt::WA_TransparentForMouseEvents);
    layers->addWidget(rendering_, 0, 0);
    previewErrorText_ = new QLabel;
    previewErrorText_->setObjectName(QStringLiteral("sharedNotePreviewError"));
    previewErrorText_->setStyleSheet(QStringLiteral("color: #B91C1C;"));
    previewErrorText_->setContentsMargins(18, 18, 18, 18);
    previewErrorText_->setWordWrap(true);
    layers->addWidget(previewErrorText_, 0, 0, Qt::AlignTop | Qt::AlignLeft);
    main_->addWidget(editorStack_);
    column->addWidget(main_, 1);
    connect(paste_, &QPushButton::clicked, editor_, &SharedNoteEditor::pasteAtCursor);

    // Footer.
    auto* footerRow = new QHBoxLayout;
    footerRow->setContentsMargins(4, 0, 4, 0);
    footer_ = secondaryLabel();
    footer_->setObjectName(QStringLiteral("sharedNoteFooter"));
    size_ = secondaryLabel();
    size_->setObjectName(QStringLiteral("sharedNoteSize"));
    footerRow->addWidget(footer_, 1);
    footerRow->addWidget(size_);
    column->addLayout(footerRow);

    connect(session, &SharedNoteSession::changed, this, &SharedNotePage::refresh);
    // Comes last because refresh() writes to the widgets made above. It may also call activate(),
    // and a changed signal raised from there runs refresh() again, so nothing may still be null at
    // this point.
    refresh();
}

// Empty once the session is gone, so callers can compare keys without a check of their own.
QString SharedNotePage::revisionKey() const {
    return session_ ? sharedNoteRevision(session_->document()) : QString();
}

// confirmation_ is a QPointer and turns null by itself when the closed box is deleted, so no
// handler has to reset it after Cancel.
QString SharedNotePage::clearConfirmation() const {
    return confirmation_ ? confirmation_->text() : QString();
}

// Activates the session each time the page comes into view, besides the calls refresh() makes on a
// change of state. A page made with active set to false leaves the session alone in all of these
// places.
void SharedNotePage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (active_ && session_) {
        session_->activate();
    }
}

SharedNotePreview* SharedNotePage::preview() const {
    return previewView_.data();
}

void SharedNotePage::endTextEditing() {
    // Only the editor gives up the focus: a button pressed from the keyboard keeps it, so the
    // next Tab goes on from there rather than from the top of the window.
    QWidget* focused = QApplication::focusWidget();
    // The focus widget is null while no window of the application has the focus. The ancestor test
    // covers widgets inside the editor as well as the editor itself.
    if (focused != nullptr && (focused == editor_ || editor_->isAncestorOf(focused))) {
        focused->clearFocus();
    }
}

// Switches between the editor and the preview. The flags are settled before preview_ flips,
// because each condition asks about the side being left. With a failed preview the steps are: Edit
// hides the error but keeps it, and the next Preview finds it, raises the generation from 0 to 1
// and drops the error. updatePreview() then sees that shownGeneration_ is still 0 and makes a new
// view.
void SharedNotePage::togglePreview() {
    endTextEditing();
    if (previewError_ && !preview_) {
        // A new preview replaces the one that failed.
        ++previewGeneration_;
        previewError_.reset();
        previewLoading_ = true;
    }
    if (!hasPreview_) {
        previewLoading_ = true;
        hasPreview_ = true;
    }
    if (preview_ && session_) {
        // The hidden preview keeps the text of the moment it was hidden.
        cachedPreview_ = session_->document().text;
    }
    preview_ = !preview_;
    refresh();
}

// Gives the preview its text on each refresh: the live text while it is in front, the cached one
// while it is hidden. Until the first Preview it returns at once, so a page that is just used for
// editing makes no web view.
void SharedNotePage::updatePreview() {
    if (!hasPreview_ || !session_) {
        return;
    }
    // A view from an earlier generation is hidden right away and deleted later by the event loop.
    // Clearing the pointer makes the block below build its successor in the same call.
    if (previewView_ && shownGeneration_ != previewGeneration_) {
        previewView_->hide();
        previewView_->deleteLater();
        previewView_ = nullptr;
    }
    const QString text = preview_ ? session_->document().text : cachedPreview_;
    const QString emptyText = Localizer::tr("Shared clipboard is empty.");
    if (!previewView_) {
        previewView_ = new SharedNotePreview(text, emptyText, sharedNotePreviewHtml());
        previewView_->setObjectName(QStringLiteral("sharedNotePreviewView"));
        shownGeneration_ = previewGeneration_;
        // The cast relies on the constructor, which gives editorStack_ a QGridLayout.
        auto* layers = static_cast<QGridLayout*>(editorStack_->layout());
        layers->addWidget(previewView_, 0, 0);
        // Above the editor, below the placeholder, the covers and the messages.
        previewView_->stackUnder(placeholder_);
    }
    // The reports may arrive after the page is gone or after this view was replaced, so both
    // callbacks hold a guarded pointer and the generation they belong to. A report from generation
    // 0 is dropped once the page is at 1.
    const QPointer<SharedNotePage> self(this);
    const int generation = previewGeneration_;
    previewView_->setNote(
        text, emptyText,
        [self, generation] {
            if (self && self->previewGeneration_ == generation) {
                // Updates just the visible parts. A full refresh() would go through
                // updatePreview() and call setNote() again from within its own report.
                self->previewLoading_ = false;
                self->showPreviewState();
            }
        },
        [self, generation](const QString& sentence) {
            if (self && self->previewGeneration_ == generation) {
                self->previewLoading_ = false;
                self->previewError_ = sentence;
                self->showPreviewState();
            }
        });
}

// Applies the preview flags to the widgets without touching the session, so it can run from
// refresh() and from the preview's reports alike. Loading and error show only while the preview is
// in front; an error kept during editing stays hidden.
void SharedNotePage::showPreviewState() {
    if (previewView_) {
        previewView_->setVisible(preview_);
    }
    editor_->setVisible(!preview_);
    rendering_->setVisible(preview_ && previewLoading_);
    previewErrorText_->setVisible(preview_ && previewError_.has_value());
    if (previewError_) {
        // A render failure is a fixed sentence followed by a detail that has no translation. The
        // fixed part is translated alone and the rest is appended as it came; other messages are
        // looked up whole.
        const QString prefix = QString::fromLatin1(kSharedNoteRenderFailure);
        previewErrorText_->setText(previewError_->startsWith(prefix)
                                       ? Localizer::tr(kSharedNoteRenderFailure) +
                                             previewError_->mid(prefix.size())
                                       : Localizer::tr(previewError_->toUtf8().constData()));
    }
    previewButton_->setText(preview_ ? Localizer::tr("Edit") : Localizer::tr("Preview"));
    previewButton_->setToolTip(preview_ ? Localizer::tr("Edit Markdown") : Localizer::tr("Preview Markdown"));
}

void SharedNotePage::copyText() {
    // The text comes from the session, not from the editor, so copying works the same while the
    // preview is in front.
    if (session_ && session_->canEdit()) {
        QApplication::clipboard()->setText(session_->document().text);
    }
}

// Asks before clearing and remembers what the question was about: the revision and whether a ready
// peer was there, since the wording depends on it. Nothing opens when editing is not allowed or
// the text is already empty.
void SharedNotePage::requestClear() {
    endTextEditing();
    if (!session_ || !session_->canEdit() || session_->document().text.isEmpty()) {
        return;
    }
    // Has to come before clearRevision_ is set: closing an old box emits finished, and its handler
    // resets clearRevision_, which would wipe the new value.
    closeConfirmation();
    clearSynced_ = session_->available() && session_->ready();
    clearRevision_ = revisionKey();
    confirmation_ = new QMessageBox(
        QMessageBox::Warning, QString(), Localizer::tr("Clear shared clipboard?"), QMessageBox::Cancel, this);
    confirmation_->setInformativeText(
        clearSynced_ ? Localizer::tr("This clears the shared text on this device and the connected computer.")
                     : Localizer::tr("This clears the saved shared clipboard text on this device."));
    QPushButton* confirm =
        confirmation_->addButton(Localizer::tr("Clear text"), QMessageBox::DestructiveRole);
    confirm->setObjectName(QStringLiteral("sharedNoteConfirmClear"));
    makeSafeAnswerTheDefault(*confirmation_, confirmation_->button(QMessageBox::Cancel),
                             QT_TRANSLATE_NOOP("Localizable", "Clear Shared Clipboard"));
    // The click gets its own copy of the revision because finished may already have reset
    // clearRevision_ by the time confirmClear() runs.
    const QString revision = *clearRevision_;
    connect(confirm, &QPushButton::clicked, this, [this, revision] { confirmClear(revision); });
    connect(confirmation_, &QMessageBox::finished, this, [this] { clearRevision_.reset(); });
    confirmation_->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, so edits and peer changes go on while the question stands. That is
    // why refresh() and confirmClear() both compare the revision.
    confirmation_->open();
}

// Checks everything again at the moment of the answer: the text must be the version asked about,
// and the peer must be as present or absent as the message said. On a mismatch, or when the
// session refuses the edit, the view stays as it is.
void SharedNotePage::confirmClear(const QString& revision) {
    if (!session_ || !session_->canEdit() || revisionKey() != revision ||
        (session_->available() && session_->ready()) != clearSynced_) {
        return;
    }
    if (session_->applyEdit(QString())) {
        preview_ = false;
        cachedPreview_.clear();
        previewError_.reset();
        previewLoading_ = false;
        // Runs before the focus is given, because it brings the editor back in front if the
        // preview was showing.
        refresh();
        editor_->focusAtStart();
    }
}

// Also works with no box open, where it just drops the revision. confirmation_ is cleared before
// close(), so clearConfirmation() is empty immediately although the box still exists.
void SharedNotePage::closeConfirmation() {
    clearRevision_.reset();
    if (QMessageBox* box = confirmation_.data()) {
        confirmation_ = nullptr;
        // It may be inside its own button's click: it goes when control is back in the loop.
        box->setObjectName(QString());
        // The closed box remains a child of the page until its deferred deletion. Without their
        // names its buttons cannot be found in place of those of a box opened right afterwards.
        for (QPushButton* button : box->findChildren<QPushButton*>()) {
            button->setObjectName(QString());
        }
        box->close();
    }
}

// Redraws the page from the session's present state, so it can be called at any time and more than
// once. wasAvailable_ and lastState_ hold the previous run's values, and some steps happen just on
// the change from one to the other.
void SharedNotePage::refresh() {
    if (!session_) {
        return;
    }
    using State = SharedNoteSession::State;
    const State state = session_->state();
    const bool available = session_->available();
    const bool ready = session_->ready();

    // The confirmation never outlives the version or the readiness it was asked for.
    if (clearRevision_ && (*clearRevision_ != revisionKey() || (available && ready) != clearSynced_ ||
                           state == State::conflict)) {
        closeConfirmation();
    }
    // Only on entering the conflict, since later refreshes in the same state must not take the
    // focus away from whatever the user has moved to.
    if (state == State::conflict && lastState_ != State::conflict) {
        endTextEditing();
    }
    // A session that is already active (the page made after it connected) does not change, so
    // the page is filled in again here rather than on the session's signal.
    if (available && !wasAvailable_ && active_) {
        // Set before activate() and the nested refresh(), as either could otherwise enter this
        // branch again without end. The nested call fills in the page, so this one returns.
        wasAvailable_ = true;
        session_->activate();
        refresh();
        return;
    }
    // lastState_ starts as disconnected, so a page made over a local session passes through here
    // once. As above, the state is recorded first to end the recursion.
    if (state == State::local && lastState_ != State::local && active_) {
        lastState_ = state;
        session_->activate();
        refresh();
        return;
    }
    wasAvailable_ = available;
    wasReady_ = ready;
    lastState_ = state;

    title_->setText(available || state == State::unsupported
                        ? session_->peerName()
                        : localizedStringForAppLanguage(QStringLiteral("This device")));
    if (available) {
        connectionLine_->setText(state == State::conflict ? Localizer::tr("Shared Clipboards Differ")
                                                          : Localizer::tr("Connected"));
    } else {
        connectionLine_->setText(
            state == State::unsupported
                ? Localizer::tr("Update Brimvale on the other device to sync Shared Clipboard.")
                // The status beside it says where the text is kept.
                : Localizer::tr("Not connected"));
    }
    connect_->setVisible(!available && state != State::unsupported && static_cast<bool>(onConnect_));

    const auto& error = session_->error();
    errorBanner_->setVisible(error.has_value());
    errorText_->setText(error.value_or(QString()));
    retry_->setVisible(session_->canRetry());

    // Both conditions are needed, because the view is built from the other device's version and
    // dereferences it.
    const bool inConflict = state == State::conflict && session_->conflictRemote();
    if (inConflict && !conflictView_) {
        // Made once per conflict and kept through later refreshes. Either choice goes to the
        // session, and the refresh after its change takes the view away again.
        conflictView_ = new SharedNoteConflictView(session_->document(), *session_->conflictRemote(),
                                                   session_->peerName());
        connect(conflictView_, &SharedNoteConflictView::keepLocal, session_,
                [this] { session_->resolveConflict(true); });
        connect(conflictView_, &SharedNoteConflictView::keepRemote, session_,
                [this] { session_->resolveConflict(false); });
        main_->addWidget(conflictView_);
        main_->setCurrentWidget(conflictView_);
    } else if (!inConflict && conflictView_) {
        main_->setCurrentWidget(editorStack_);
        // Deletion waits for the event loop because this can run inside the click on one of the
        // view's own buttons.
        conflictView_->deleteLater();
    }

    const QString& text = session_->document().text;
    const bool canEdit = session_->canEdit();
    placeholder_->setVisible(text.isEmpty() && canEdit && !preview_);
    syncing_->setVisible(available && !ready && state == State::syncing);
    copy_->setEnabled(canEdit);
    // Paste works at the editor's cursor, which is hidden during the preview. Copy needs no cursor
    // and stays available.
    paste_->setEnabled(canEdit && !preview_);
    clear_->setEnabled(canEdit && !text.isEmpty());
    previewButton_->setEnabled(canEdit);
    updatePreview();
    showPreviewState();

    // The first match wins: a notice from the session goes before the standing descriptions of the
    // state.
    if (const auto& notice = session_->notice()) {
        footer_->setText(localizedStatusMessage(*notice, AppLanguage::current().locale()));
    } else if (state == State::conflict) {
        footer_->setText(Localizer::tr("Choose version"));
    } else if (available && !ready) {
        footer_->setText(Localizer::tr("Waiting for the other device…"));
    } else if (state == State::disconnected || state == State::local) {
        footer_->clear();  // the status in the header says "Saved locally" already
    } else {
        footer_->setText(Localizer::tr("Saved locally"));  // in the status's words
    }
    // Under a kilobyte the count is in bytes: "0.0" for 15 bytes typed read as if nothing were there.
    const qint64 bytes = text.toUtf8().size();
    // The size is that of the UTF-8 text, not its number of characters: 15 gives "15 bytes", 1536
    // gives "1.5", and 1024 is the first value shown as "1.0".
    const QString used = bytes < 1024
                             ? Localizer::count(QT_TRANSLATE_N_NOOP("Localizable", "%lld bytes"), bytes)
                             : QString::asprintf("%.1f", static_cast<double>(bytes) / 1024.0);
    size_->setText(used + QStringLiteral(" / 128 KB"));
}

}  // namespace brimvale
