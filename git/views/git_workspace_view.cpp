/*
 * Builds the Git page over a GitWorkspaceModel and keeps the two in step. The widgets are created
 * once; afterwards the model's signals lead to updateState or one of its parts, which read the
 * model again and rewrite what is shown. User actions go the other way: perform hands a named
 * operation to the model, passing through requestLeave first where an unsaved draft must be
 * settled. Work that waits runs as coroutines started by run, and those that use the page after a
 * wait first check the shared alive_ flag, most of them the scope key as well.
 */
#include "git/views/git_workspace_view.h"

#include "foundation/controls/safe_answer.h"
#include "git/views/git_storage_button.h"

#include "core/launch.h"
#include "core/path_bytes.h"
#include "core/sentence_format.h"
#include "core/user_defaults.h"
#include "foundation/controls/tolm_button_style.h"
#include "foundation/controls/tolm_icon.h"
#include "foundation/keyboard/focus_hand_back.h"
#include "foundation/keyboard/keyboard_rules.h"
#include "foundation/localization/app_language.h"
#include "foundation/localization/localized_format.h"
#include "foundation/localization/localized_string.h"
#include "foundation/theme/app_theme.h"
#include "git/model/git_preview_words.h"
#include "git/views/git_authentication_prompt.h"
#include "git/views/git_branch_popover.h"
#include "git/views/git_branch_prompt.h"
#include "git/views/git_change_list_pane.h"
#include "git/views/git_clone_sheet.h"
#include "git/views/git_delete_review_view.h"
#include "git/views/git_diff_view.h"
#include "git/views/git_files_view.h"
#include "git/views/git_folder_chooser.h"
#include "git/views/git_folder_picker.h"
#include "git/views/git_history_view.h"
#include "git/views/git_recovered_drafts_panel.h"
#include "git/views/git_scope_card.h"
#include "git/views/git_symbol_icon.h"
#include "git/views/git_sync_strip.h"
#include "git/views/git_toolbar_button.h"
#include "git/views/git_toolbar_layout.h"
#include "git/views/git_workspace_rules.h"
#include "git/views/git_worktree_manager.h"
#include "git/workspace/git_authentication_model.h"
#include "git/workspace/git_file_editor_model.h"
#include "git/workspace/git_workspace_remote.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace brimvale {
namespace {

// Three seconds between passes. The timer runs from showEvent to hideEvent, so a hidden page does
// not poll.
constexpr int kWorkspaceRefreshMs = 3000;
// About six lines of an error: more scroll inside the banner.
constexpr int kErrorBannerHeight = 120;
// Two lines of the banner: what failed, in our words, and the start of git's.
constexpr int kErrorBannerMinimum = 44;
// Below this height the page's parts stand closer together.
constexpr int kRoomyHeight = 700;
// Lines of a hunk the change preview keeps in view below its header.
constexpr int kPreviewLines = 3;

// The line is returned without a parent; the layout it is added to gives it one. Its color is the
// text color at 12 percent opacity, read once when the line is made.
QFrame* workspaceDivider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    QPalette palette = line->palette();
    QColor color = palette.color(QPalette::WindowText);
    color.setAlphaF(0.12);
    palette.setColor(QPalette::WindowText, color);
    line->setPalette(palette);
    return line;
}

// Family and style come from the base font. The size is set in pixels, which replaces a point size
// the base may have had.
QFont workspaceFont(const QFont& base, int pixels, QFont::Weight weight = QFont::Normal) {
    QFont font = base;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// A label paints its text with the WindowText role and text-entry widgets use Text, so both are
// set and one helper can serve different widgets.
void setTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

// The platform's red and orange.
const QColor kWorkspaceRed(215, 0, 21);
const QColor kWorkspaceOrange(201, 52, 0);

// The commit message: two lines high, growing to four with its text.
class GitMessageField : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    // The height follows the text, but a layout asks for it again only after updateGeometry, which
    // the textChanged handler in buildChangesPage calls.
    QSize sizeHint() const override { return {200, heightFor(lines())}; }
    QSize minimumSizeHint() const override { return {80, heightFor(2)}; }
    // Clamped to 2 to 4: an empty message still counts as 2 lines, 3 lines as 3, and 7 as 4, after
    // which the field scrolls.
    int lines() const { return std::clamp(document()->lineCount(), 2, 4); }
    // Adds what surrounds the text: the document margin and the frame, each above and below. With
    // a line spacing of 17, a margin of 4 and a frame of 1, two lines need 34 + 8 + 2 = 44 pixels.
    int heightFor(int lines) const {
        return fontMetrics().lineSpacing() * lines + 2 * static_cast<int>(document()->documentMargin()) +
               2 * frameWidth();
    }
};

}  // namespace

// The repository's path, or the hint while there is none. A path stays on one line, shortened in
// its middle to the width it is given (its two ends tell paths apart), again at every change of
// width, so it never runs under the buttons beside it; the hint is a sentence, which a cut would
// leave unread, so it takes a second line instead where the row is short of room. The whole text
// is its tooltip.
class GitPathLine : public QLabel {
public:
    using QLabel::QLabel;

    // The whole text is kept apart from the label's own, since the label may hold a shortened form
    // that could not be widened again.
    void setFullText(const QString& text, Qt::TextElideMode mode) {
        fullText_ = text;
        mode_ = mode;
        setToolTip(text);
        elide();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        elide();
    }

private:
    // Works from fullText_ each time, never from the text on show, so a path regains its middle
    // when the row widens.
    void elide() {
        // The mode doubles as the kind of text: ElideRight marks the hint sentence, which is
        // wrapped and set whole, and any other mode marks a path, which is cut to the width inside
        // the margins. A caller that passes ElideRight for a path gets wrapping, not shortening.
        const bool sentence = mode_ == Qt::ElideRight;
        setWordWrap(sentence);
        setText(sentence ? fullText_ : fontMetrics().elidedText(fullText_, mode_, contentsRect().width()));
    }

    QString fullText_;
    Qt::TextElideMode mode_ = Qt::ElideMiddle;
};

// The model is held by reference and must outlive the page. The client may be null, which the page
// treats as no remote connection. The locale is set before the frame is built, because building
// the files page already hands it to the drafts panel.
GitWorkspaceView::GitWorkspaceView(GitWorkspaceModel& model, GitWorkspaceRemote* client, Options options,
                                   QWidget* parent)
    : QWidget(parent),
      model_(model),
      client_(client),
      options_(std::move(options)),
      locale_(AppLanguage::current().locale()) {
    // A caller may supply its own chooser; otherwise the dialog one is put in. The methods that
    // ask for a folder call it without a null check and rely on this.
    if (!options_.folderChooser) {
        options_.folderChooser = std::make_shared<DialogFolderChooser>();
    }
    setObjectName(QStringLiteral("gitWorkspace"));
    setAutoFillBackground(true);
    // Comes before the connections and the first updateState, which use the widgets without asking
    // whether they exist.
    buildFrame();

    refreshTimer_ = new QTimer(this);
    refreshTimer_->setInterval(kWorkspaceRefreshMs);
    connect(refreshTimer_, &QTimer::timeout, this, [this] {
        // The model's own loop absorbs overlapping passes; a running operation skips this tick.
        if (!model_.busy()) {
            requestRefresh();
        }
    });

    // One handler for all these signals: the whole page is read again from the model, so no
    // handler needs to know which parts a change touches. A busy flag, for instance, alters the
    // cards, the header, the action bar and the commit field together.
    const auto update = [this] { updateState(); };
    // The braces hold pointers of a single type, so a signal with another signature cannot join
    // this list and needs its own connect.
    for (auto signal : {&GitWorkspaceModel::remoteChanged, &GitWorkspaceModel::repositoriesChanged,
                        &GitWorkspaceModel::repositoryChanged, &GitWorkspaceModel::snapshotChanged,
                        &GitWorkspaceModel::busyChanged, &GitWorkspaceModel::diffChanged,
                        &GitWorkspaceModel::selectedPathChanged, &GitWorkspaceModel::selectedStagedChanged,
                        &GitWorkspaceModel::errorChanged, &GitWorkspaceModel::historyChanged,
                        &GitWorkspaceModel::folderMissingChanged}) {
        connect(&model_, signal, this, update);
    }
    connect(&model_, &GitWorkspaceModel::messageChanged, this, [this] {
        // The field and the model write to each other. The comparison ends the circle, and it
        // keeps the caret and the undo history while the user types, both of which setPlainText
        // would reset.
        if (messageField_->toPlainText() != model_.message()) {
            messageField_->setPlainText(model_.message());
        }
        updateChanges();
    });
    // The tab bar is updated at once from what is already known; the refresh then brings the data
    // in.
    connect(&model_, &GitWorkspaceModel::tabChanged, this, [this] {
        updateTabs();
        requestRefresh();
    });
    connect(&model_, &GitWorkspaceModel::historyAllBranchesChanged, this, [this] { requestRefresh(); });
    if (client_) {
        connect(client_, &GitWorkspaceRemote::availabilityChanged, this, update);
    }
    // Files and branches may have been changed in other programs while the application was in the
    // background, so coming back to the front asks for a refresh without waiting for the next
    // tick.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive && isVisible()) {
            requestRefresh();
        }
    });
    // Recorded before the first updateState, which would otherwise take the starting scope for a
    // change and reset the page's dialogs and history.
    shownScopeKey_ = model_.scopeKey();
    authenticationPrompt_ = new GitAuthenticationPrompt(
        model_.authentication(), this,
        [this] {
            // Given as a function and not as finished text, so the prompt names the computer that
            // is selected when it asks, not the one selected at start.
            return (model_.remote() ? lookup(QT_TRANSLATE_NOOP("Localizable", "Remote computer"))
                                    : lookup(QT_TRANSLATE_NOOP("Localizable", "This computer"))) +
                   QStringLiteral(" \u00b7 ") + model_.computerName();
        },
        locale_);
    // Sets the fixed texts; the widgets were built without most of them.
    retranslate();
    updateState();
}

// Coroutines and dialog callbacks hold their own shared pointer to this flag, so they can still
// read it after the page is gone and stop before touching a member.
GitWorkspaceView::~GitWorkspaceView() {
    *alive_ = false;
    qApp->removeEventFilter(this);
}

// QT_TRANSLATE_NOOP only marks a text for translation and returns it unchanged; the translation
// happens here, with the page's locale. The key is read as UTF-8 because some texts hold
// characters such as "…" or curly quotes.
QString GitWorkspaceView::lookup(const char* key) const {
    return localizedStringForLocale(QString::fromUtf8(key), locale_);
}

// The computer's name goes through the translation as well, since it can itself be a phrase with
// an entry; a name without one is expected to come back as it is.
QString GitWorkspaceView::scopeTitle() const {
    const QString kind = lookup(model_.remote() ? QT_TRANSLATE_NOOP("Localizable", "Remote computer")
                                                : QT_TRANSLATE_NOOP("Localizable", "This computer"));
    return kind + QStringLiteral(" \u00b7 ") + localizedStringForLocale(model_.computerName(), locale_);
}

// ---- Frame ----

void GitWorkspaceView::buildFrame() {
    // The repository area and the empty state both take the free height. updateState shows one of
    // them at a time, so whichever is visible fills the page between the header and the banners.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildScopeSection());
    column->addWidget(workspaceDivider());
    column->addWidget(buildHeader());
    repositoryArea_ = buildRepositoryArea();
    column->addWidget(repositoryArea_, 1);
    emptyState_ = buildEmptyState(emptyTitle_, emptyDescription_,
                                  QStringLiteral("point.3.connected.trianglepath.dotted"));
    column->addWidget(emptyState_, 1);

    errorBanner_ = new QLabel;
    errorBanner_->setObjectName(QStringLiteral("gitError"));
    errorBanner_->setWordWrap(true);
    errorBanner_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    errorBanner_->setContentsMargins(12, 12, 12, 12);
    errorBanner_->setAutoFillBackground(true);
    errorBanner_->setFont(workspaceFont(font(), 12));
    errorBanner_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // git's longer texts scroll here instead of squeezing the lists and the commit field.
    errorArea_ = new QScrollArea;
    errorArea_->setObjectName(QStringLiteral("gitErrorArea"));
    errorArea_->setWidget(errorBanner_);
    errorArea_->setWidgetResizable(true);
    errorArea_->setFrameShape(QFrame::NoFrame);
    errorArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    errorArea_->setMinimumHeight(kErrorBannerMinimum);
    errorArea_->setMaximumHeight(kErrorBannerHeight);
    // The Maximum policy makes the height an upper bound: the area may shrink when the page is
    // short but does not grow into free space. fitErrorArea moves the bounds with the text.
    errorArea_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // A repository whose folder is gone offers what can still be done, beside the sentence.
    missingFolderActions_ = new QWidget;
    auto* missingColumn = new QVBoxLayout(missingFolderActions_);
    missingColumn->setContentsMargins(0, 8, 12, 8);
    missingColumn->setSpacing(6);
    auto* removeMissing = new QPushButton;
    removeMissingButton_ = removeMissing;
    removeMissing->setObjectName(QStringLiteral("gitRemoveMissingRepository"));
    // Guarded, so a file that is open with unsaved changes is asked about before its repository
    // leaves the list.
    connect(removeMissing, &QPushButton::clicked, this,
            [this] { perform(GitWorkspaceModel::Operation{QStringLiteral("remove")}, true); });
    auto* locate = new QPushButton;
    locateFolderButton_ = locate;
    locate->setObjectName(QStringLiteral("gitLocateRepositoryFolder"));
    connect(locate, &QPushButton::clicked, this, [this] { locateMissingFolder(); });
    missingColumn->addWidget(removeMissing);
    missingColumn->addWidget(locate);
    missingColumn->addStretch(1);
    errorRow_ = new QWidget;
    errorRow_->setObjectName(QStringLiteral("gitErrorRow"));
    errorRow_->setAutoFillBackground(true);
    auto* errorLine = new QHBoxLayout(errorRow_);
    errorLine->setContentsMargins(0, 0, 0, 0);
    errorLine->setSpacing(0);
    errorLine->addWidget(errorArea_, 1);
    errorLine->addWidget(missingFolderActions_);
    // What failed is read, then put away: the lists below get their room back.
    errorClose_ = new QToolButton;
    errorClose_->setObjectName(QStringLiteral("gitErrorClose"));
    errorClose_->setText(QStringLiteral("\u2715"));
    errorClose_->setAutoRaise(true);
    // The banner is not hidden here. Clearing the model's error makes it report the change, and
    // updateBanners then hides the row.
    connect(errorClose_, &QToolButton::clicked, this, [this] { model_.clearError(); });
    errorLine->addWidget(errorClose_, 0, Qt::AlignTop);
    column->addWidget(errorRow_);

    noticeLine_ = new QLabel;
    noticeLine_->setObjectName(QStringLiteral("gitNotice"));
    noticeLine_->setWordWrap(true);
    noticeLine_->setContentsMargins(8, 8, 8, 8);
    noticeLine_->setFont(workspaceFont(font(), 11));
    setTextColor(noticeLine_, kWorkspaceOrange);
    column->addWidget(noticeLine_);
}

// The cards do not switch themselves. A click asks selectScope, and the marked card changes only
// when the model's scope has, so a refused or postponed switch leaves the old one marked.
QWidget* GitWorkspaceView::buildScopeSection() {
    auto* section = new QWidget;
    auto* row = new QHBoxLayout(section);
    scopeRow_ = row;
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    localCard_ = new GitScopeCard(false, section);
    localCard_->setObjectName(QStringLiteral("gitLocalScope"));
    remoteCard_ = new GitScopeCard(true, section);
    remoteCard_->setObjectName(QStringLiteral("gitRemoteScope"));
    connect(localCard_, &QAbstractButton::clicked, this, [this] { selectScope(false); });
    connect(remoteCard_, &QAbstractButton::clicked, this, [this] { selectScope(true); });
    row->addWidget(localCard_, 1);
    row->addWidget(remoteCard_, 1);
    return section;
}

// Only the frame of the row is made here. Names, path, size and enabled states come from
// updateHeader, the button texts from retranslate.
QWidget* GitWorkspaceView::buildHeader() {
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    headerRow_ = row;
    row->setContentsMargins(16, 16, 16, 16);
    auto* folder = new TolmIcon(QStringLiteral("folder"), 22, header);
    folder->setColor(AppTheme::accent.resolved());
    row->addWidget(folder);

    repositoryPicker_ = new QToolButton(header);
    repositoryPicker_->setObjectName(QStringLiteral("gitRepositoryPicker"));
    repositoryPicker_->setPopupMode(QToolButton::InstantPopup);
    repositoryPicker_->setAutoRaise(true);
    repositoryPicker_->setFont(workspaceFont(font(), 17, QFont::Bold));
    repositoryMenu_ = new QMenu(repositoryPicker_);
    repositoryMenu_->setObjectName(QStringLiteral("gitRepositoryMenu"));
    // Filled as it opens: choosing an entry changes the model at once, and an entry must not be
    // deleted while it reports its own click.
    connect(repositoryMenu_, &QMenu::aboutToShow, this, [this] { fillRepositoryMenu(); });
    repositoryPicker_->setMenu(repositoryMenu_);
    row->addWidget(repositoryPicker_);

    pathLine_ = new GitPathLine(header);
    pathLine_->setObjectName(QStringLiteral("gitRepositoryPath"));
    pathLine_->setFont(workspaceFont(font(), 11));
    pathLine_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // With the Ignored policy the label's text has no say in its width. Otherwise a long path
    // would widen the row, and each shortening would change the width it was shortened for.
    pathLine_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    pathLine_->setMinimumWidth(40);
    setTextColor(pathLine_, AppTheme::secondaryText.resolved());
    row->addWidget(pathLine_, 1);

    storageButton_ = new GitStorageButton(header);
    storageButton_->setObjectName(QStringLiteral("gitProjectStorage"));
    storageButton_->setFlat(true);
    storageButton_->setIcon(
        gitSymbolIcon(QStringLiteral("internaldrive"), palette().color(QPalette::ButtonText), 14));
    connect(storageButton_, &QPushButton::clicked, this, [this] { showWorktreeManager(); });
    row->addWidget(storageButton_);

    addFolderButton_ = new QPushButton(header);
    addFolderButton_->setObjectName(QStringLiteral("gitAddFolder"));
    // Choosing another repository closes the open file, so the draft is settled before any folder
    // dialog opens. Keep Editing therefore ends the action before a folder has been picked.
    connect(addFolderButton_, &QPushButton::clicked, this, [this] {
        requestLeave([this, alive = alive_]() -> QCoro::Task<> {
            addRepositoryFolder();
            co_return;
        });
    });
    row->addWidget(addFolderButton_);

    cloneButton_ = new QPushButton(header);
    cloneButton_->setObjectName(QStringLiteral("gitCloneRepository"));
    connect(cloneButton_, &QPushButton::clicked, this, [this] { requestClone(); });
    row->addWidget(cloneButton_);
    return header;
}

// Everything below the header for a chosen repository, from top to bottom: action bar, sync strip,
// tabs and the page of the current tab. updateState hides the whole area while no repository is
// selected.
QWidget* GitWorkspaceView::buildRepositoryArea() {
    auto* area = new QWidget;
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    actionBar_ = new QWidget(area);
    actionBar_->setObjectName(QStringLiteral("gitActionBar"));
    auto* flow = new GitToolbarLayout(actionBar_, 8);
    actionFlow_ = flow;
    flow->setContentsMargins(16, 0, 16, 16);
    branchButton_ = new GitToolbarButton(QString(), actionBar_);
    branchButton_->setObjectName(QStringLiteral("gitBranchPicker"));
    branchButton_->setSymbol(QStringLiteral("arrow.triangle.branch"));
    branchButton_->setTrailingSymbol(QStringLiteral("chevron.down"));
    // A longer branch name must not push the other buttons off the bar; the whole name is still in
    // the tooltip set by updateActionBar.
    branchButton_->setWidthLimit(260);
    connect(branchButton_, &QPushButton::clicked, this, [this] { toggleBranchPopover(); });
    pullButton_ = new GitToolbarButton(QString(), actionBar_);
    pullButton_->setObjectName(QStringLiteral("gitPull"));
    pullButton_->setSymbol(QStringLiteral("arrow.down"));
    // The second argument of perform says whether the open file must be settled first. Pull passes
    // true because it can rewrite files in the working tree; push and fetch leave those files
    // alone and pass false.
    connect(pullButton_, &QPushButton::clicked, this,
            [this] { perform(GitWorkspaceModel::Operation{QStringLiteral("pull")}, true); });
    pushButton_ = new GitToolbarButton(QString(), actionBar_);
    pushButton_->setObjectName(QStringLiteral("gitPush"));
    pushButton_->setSymbol(QStringLiteral("arrow.up"));
    connect(pushButton_, &QPushButton::clicked, this,
            [this] { perform(GitWorkspaceModel::Operation{QStringLiteral("push")}, false); });
    fetchButton_ = new GitToolbarButton(QString(), actionBar_);
    fetchButton_->setObjectName(QStringLiteral("gitFetch"));
    connect(fetchButton_, &QPushButton::clicked, this,
            [this] { perform(GitWorkspaceModel::Operation{QStringLiteral("fetch")}, false); });
    newBranchButton_ = new GitToolbarButton(QString(), actionBar_);
    newBranchButton_->setObjectName(QStringLiteral("gitNewBranch"));
    connect(newBranchButton_, &QPushButton::clicked, this, [this] { newBranchFlow(); });
    terminalButton_ = new GitToolbarButton(QString(), actionBar_);
    terminalButton_->setObjectName(QStringLiteral("gitOpenInTerminal"));
    terminalButton_->setSymbol(QStringLiteral("terminal"));
    connect(terminalButton_, &QPushButton::clicked, this, [this] {
        // Asked for again at the click, because a running operation or a change of repository may
        // have withdrawn the action since the button was drawn.
        if (const auto action = openRepositoryAction()) {
            action();
        }
    });
    removeButton_ = new GitToolbarButton(QString(), actionBar_);
    removeButton_->setObjectName(QStringLiteral("gitRemoveRepository"));
    connect(removeButton_, &QPushButton::clicked, this,
            [this] { perform(GitWorkspaceModel::Operation{QStringLiteral("remove")}, true); });
    refreshButton_ = new GitToolbarButton(QString(), actionBar_);
    refreshButton_->setObjectName(QStringLiteral("gitRefresh"));
    refreshButton_->setSymbol(QStringLiteral("arrow.clockwise"));
    // This button runs refreshStorage, unlike the timer and the other triggers, which go through
    // requestRefresh and call the model's plain refresh.
    connect(refreshButton_, &QPushButton::clicked, this, [this] { run(model_.refreshStorage()); });
    // A braced list needs one element type, hence the casts. The order here is the order of the
    // buttons in the bar.
    for (QWidget* item : {static_cast<QWidget*>(branchButton_), static_cast<QWidget*>(pullButton_),
                          static_cast<QWidget*>(pushButton_), static_cast<QWidget*>(fetchButton_),
                          static_cast<QWidget*>(newBranchButton_), static_cast<QWidget*>(terminalButton_),
                          static_cast<QWidget*>(removeButton_), static_cast<QWidget*>(refreshButton_)}) {
        flow->addWidget(item);
    }
    column->addWidget(actionBar_);

    auto* stripRow = new QHBoxLayout;
    stripRow_ = stripRow;
    stripRow->setContentsMargins(16, 0, 16, 12);
    syncStrip_ = new GitSyncStrip(area);
    stripRow->addWidget(syncStrip_);
    column->addLayout(stripRow);

    auto* tabRow = new QHBoxLayout;
    tabRow_ = tabRow;
    tabRow->setContentsMargins(16, 0, 16, 12);
    tabBar_ = new QTabBar(area);
    tabBar_->setObjectName(QStringLiteral("gitWorkspaceTab"));
    tabBar_->setDrawBase(false);
    tabBar_->setExpanding(false);
    // The tabs are added and given their data before the connect below: QTabBar reports a current
    // tab as soon as the first one is added, and that report must not overwrite the model's tab.
    tabBar_->addTab(QString());
    tabBar_->addTab(QString());
    tabBar_->addTab(QString());
    // These names are the model's tab values. The three positions must agree with the index chosen
    // in updateTabs and with the order of the pages added to tabPages_.
    tabBar_->setTabData(0, QStringLiteral("changes"));
    tabBar_->setTabData(1, QStringLiteral("history"));
    tabBar_->setTabData(2, QStringLiteral("files"));
    connect(tabBar_, &QTabBar::currentChanged, this, [this](int index) {
        // An index of -1 means that there is no current tab, and it has no data to pass on.
        if (index >= 0) {
            model_.setTab(tabBar_->tabData(index).toString());
        }
    });
    tabRow->addWidget(tabBar_);
    tabRow->addStretch(1);
    busyIndicator_ = new QWidget(area);
    auto* busyRow = new QHBoxLayout(busyIndicator_);
    busyRow->setContentsMargins(0, 0, 0, 0);
    auto* spinner = new QProgressBar(busyIndicator_);
    // A range of 0 to 0 makes the bar run without showing progress, since the length of a Git
    // operation is not known.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(48, 8);
    busyRow->addWidget(spinner);
    busyLabel_ = new QLabel(busyIndicator_);
    busyLabel_->setFont(workspaceFont(font(), 11));
    setTextColor(busyLabel_, AppTheme::secondaryText.resolved());
    busyRow->addWidget(busyLabel_);
    tabRow->addWidget(busyIndicator_);
    column->addLayout(tabRow);
    column->addWidget(workspaceDivider());

    tabPages_ = new QStackedWidget(area);
    // Same order as the tabs: changes 0, history 1, files 2. updateTabs uses one index for both.
    tabPages_->addWidget(buildChangesPage());
    tabPages_->addWidget(buildHistoryPage());
    tabPages_->addWidget(buildFilesPage());
    column->addWidget(tabPages_, 1);
    return area;
}

// The lists and the preview share a splitter that takes the free height, and the commit area
// stands below at its own height. The page holds no Git data itself: updateChanges fills it from
// the model.
QWidget* GitWorkspaceView::buildChangesPage() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* split = new QSplitter(Qt::Horizontal, page);
    split->setObjectName(QStringLiteral("gitChangesSplit"));
    split->setChildrenCollapsible(false);
    changeLists_ = new GitChangeListPane(split);
    // A file can be in both lists, so the path alone does not name a row; the staged flag tells
    // which of its two diffs is wanted.
    connect(changeLists_, &GitChangeListPane::selectRequested, this,
            [this](const QString& path, bool staged) { run(model_.select(path, staged, std::nullopt)); });
    connect(changeLists_, &GitChangeListPane::stageRequested, this,
            [this](const std::vector<QString>& paths, bool stage) {
                // Staging and unstaging differ in the operation's name alone; the paths travel
                // with it, so a single row and a whole section take the same way. Neither changes
                // the working tree, so the open file need not be settled.
                GitWorkspaceModel::Operation operation{stage ? QStringLiteral("stage")
                                                             : QStringLiteral("unstage")};
                operation.files = paths;
                perform(std::move(operation), false);
            });
    connect(changeLists_, &GitChangeListPane::discardRequested, this,
            [this](const std::optional<QString>& path) { requestDiscard(path); });
    split->addWidget(changeLists_);

    auto* preview = new QWidget(split);
    preview->setMinimumWidth(200);
    auto* previewColumn = new QVBoxLayout(preview);
    previewColumn->setContentsMargins(0, 0, 0, 0);
    previewColumn->setSpacing(0);
    auto* previewHeader = new QHBoxLayout;
    previewHeader_ = previewHeader;
    previewHeader->setContentsMargins(14, 14, 14, 14);
    previewTitle_ = new QLabel(preview);
    previewTitle_->setObjectName(QStringLiteral("gitPreviewTitle"));
    previewTitle_->setFont(workspaceFont(font(), 13, QFont::DemiBold));
    previewTitle_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    previewHeader->addWidget(previewTitle_, 1);
    openInFilesButton_ = new QPushButton(preview);
    openInFilesButton_->setObjectName(QStringLiteral("gitOpenInFiles"));
    openInFilesButton_->setFlat(true);
    setTextColor(openInFilesButton_, AppTheme::linkColor.resolved());
    // The path is read from the model at the click, and the selection may have gone by then.
    // Whether the file opens in its own window is the same stored choice that the files page
    // offers.
    connect(openInFilesButton_, &QPushButton::clicked, this, [this] {
        if (model_.selectedPath()) {
            model_.fileEditor().open(
                *model_.selectedPath(), std::nullopt,
                UserDefaults::standard().boolValue(QStringLiteral("gitFilesOpenInWindow"), false));
        }
    });
    previewHeader->addWidget(openInFilesButton_);
    previewColumn->addLayout(previewHeader);
    previewColumn->addWidget(workspaceDivider());
    diffView_ = new GitDiffView(preview);
    // A hunk's header and a few of its lines stay in view however short the page: the commit
    // area gives way first (arrangeForHeight).
    diffView_->setMinimumHeight(diffView_->heightFor(kPreviewLines));
    previewColumn->addWidget(diffView_, 1);
    split->addWidget(preview);
    // Extra width goes to the preview: the lists keep theirs when the window grows. The sizes
    // below set the starting split, 240 to 600.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({240, 600});
    column->addWidget(split, 1);
    column->addWidget(workspaceDivider());

    auto* commitArea = new QWidget(page);
    auto* commitColumn = new QVBoxLayout(commitArea);
    commitColumn_ = commitColumn;
    commitColumn->setContentsMargins(16, 16, 16, 16);
    commitColumn->setSpacing(10);
    commitTitle_ = new QLabel(commitArea);
    commitTitle_->setFont(workspaceFont(font(), 13, QFont::DemiBold));
    commitColumn->addWidget(commitTitle_);
    messageField_ = new GitMessageField(commitArea);
    messageField_->setObjectName(QStringLiteral("gitCommitMessage"));
    // Tab moves on to the next control instead of entering a tab character, so the keyboard can
    // leave the message.
    messageField_->setTabChangesFocus(true);
    commitTitle_->setBuddy(messageField_);
    // The other half of the exchange with messageChanged: each edit is stored in the model at
    // once. After a text that came from the model the two are equal and nothing is written back.
    connect(messageField_, &QPlainTextEdit::textChanged, this, [this] {
        if (messageField_->toPlainText() != model_.message()) {
            model_.setMessage(messageField_->toPlainText());
        }
        // Tells the layout that the size hint may have changed, so the field grows when a third
        // line is added and shrinks when it is removed.
        messageField_->updateGeometry();
    });
    // On a short page the commit button stands beside the field and the title goes (the field
    // keeps it as its name), so the preview keeps its lines.
    auto* fieldRow = new QHBoxLayout;
    commitFieldRow_ = fieldRow;
    fieldRow->addWidget(messageField_, 1);
    commitColumn->addLayout(fieldRow);
    auto* commitRow = new QHBoxLayout;
    commitRow_ = commitRow;
    commitTarget_ = new QLabel(commitArea);
    commitTarget_->setObjectName(QStringLiteral("gitCommitTarget"));
    commitTarget_->setFont(workspaceFont(font(), 11));
    commitTarget_->setWordWrap(true);
    setTextColor(commitTarget_, AppTheme::secondaryText.resolved());
    commitRow->addWidget(commitTarget_, 1);
    commitButton_ = new TolmButton(QString(), true, commitArea);
    commitButton_->setObjectName(QStringLiteral("gitCommit"));
    // The operation carries no message. The text field has already stored it in the model, and the
    // staged files are the repository's own state.
    connect(commitButton_, &QPushButton::clicked, this,
            [this] { perform(GitWorkspaceModel::Operation{QStringLiteral("commit")}, false); });
    commitRow->addWidget(commitButton_);
    commitColumn->addLayout(commitRow);
    column->addWidget(commitArea);
    return page;
}

// The view reports what the user did and the model decides: a change of the all-branches switch
// goes to the model, whose signal then asks for a refresh.
QWidget* GitWorkspaceView::buildHistoryPage() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    historyView_ = new GitHistoryView(page);
    connect(historyView_, &GitHistoryView::interacted, this, [this] { requestRefresh(); });
    // updateHistory writes the model's value back into the view, so the switch always ends up
    // showing what the model holds.
    connect(historyView_, &GitHistoryView::allBranchesChanged, this,
            [this](bool all) { model_.setHistoryAllBranches(all); });
    column->addWidget(historyView_, 1);
    column->addWidget(workspaceDivider());
    historyFooter_ = new QLabel(page);
    historyFooter_->setObjectName(QStringLiteral("gitHistoryTarget"));
    historyFooter_->setFont(workspaceFont(font(), 11));
    historyFooter_->setWordWrap(true);
    historyFooter_->setContentsMargins(16, 12, 16, 12);
    setTextColor(historyFooter_, AppTheme::secondaryText.resolved());
    column->addWidget(historyFooter_);
    return page;
}

// Two pages in a stack: 0 is the sentence shown when the selected computer cannot serve working
// tree files, 1 the drafts panel with the editor below it. updateFileEditor picks by these
// numbers.
QWidget* GitWorkspaceView::buildFilesPage() {
    filesPages_ = new QStackedWidget;
    filesPages_->addWidget(
        buildEmptyState(filesTitle_, filesDescription_, QStringLiteral("doc.badge.ellipsis")));
    auto* page = new QWidget(filesPages_);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    GitFileEditorModel& editor = model_.fileEditor();
    recoveredDrafts_ = new GitRecoveredDraftsPanel(editor, page);
    column->addWidget(recoveredDrafts_);
    GitFilesView::Options files;
    // Where files open is the user's lasting choice ("gitFilesOpenInWindow").
    files.openInWindow = [] {
        // Read from the settings at each call and not kept, so this view and the Open in Files
        // button cannot hold different answers.
        return UserDefaults::standard().boolValue(QStringLiteral("gitFilesOpenInWindow"), false);
    };
    files.setOpenInWindow = [](bool inWindow) {
        UserDefaults::standard().setBool(QStringLiteral("gitFilesOpenInWindow"), inWindow);
    };
    filesView_ = new GitFilesView(editor, std::move(files), page);
    column->addWidget(filesView_, 1);
    // The tab scrolls where the page is too short for the kept drafts and the file column's
    // sentences both: neither is squeezed.
    auto* scroller = new QScrollArea(filesPages_);
    scroller->setObjectName(QStringLiteral("gitFilesScroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setWidget(page);
    filesPages_->addWidget(scroller);
    // The editor has a model of its own. Its signals update the files page directly and do not
    // pass through updateState.
    connect(&editor, &GitFileEditorModel::stateChanged, this, &GitWorkspaceView::updateFileEditor);
    connect(&editor, &GitFileEditorModel::recoveredDraftsChanged, this,
            &GitWorkspaceView::updateRecoveredDrafts);
    // Without drafts the panel takes no room.
    updateRecoveredDrafts();
    return filesPages_;
}

// Runs on the editor's own signal and at the end of updateTabs, so it must bear being called
// often: it compares the wish for a prompt with the box on screen and acts when the two differ.
void GitWorkspaceView::updateFileEditor() {
    GitFileEditorModel& editor = model_.fileEditor();
    filesPages_->setCurrentIndex(model_.supportsWorktreeFiles() ? 1 : 0);
    // While the editor is letting go of a file, further edits or another choice in the tree would
    // go to a document that is about to be replaced.
    filesView_->setEnabled(!editor.leaving());
    // A box that was answered is closing and goes away later: it no longer counts.
    const bool shown = leavePrompt_ && leavePrompt_->isVisible();
    if (editor.leavePrompt() && !shown) {
        showLeavePrompt();
    } else if (!editor.leavePrompt() && shown) {
        // The pointer is cleared before the box closes, because closing can run the rejected
        // handler and come back here. That handler then finds no question waiting and does
        // nothing.
        std::exchange(leavePrompt_, nullptr)->close();
    }
}

// Asks what to do with the unsaved draft. The box opens without blocking; the editor's model waits
// with the postponed action until one of the handlers below gives it the choice.
void GitWorkspaceView::showLeavePrompt() {
    GitFileEditorModel& editor = model_.fileEditor();
    // Named, since the click that asks is on another file.
    const QString name = editor.document() ? editor.document()->path : QString();
    auto* box = new QMessageBox(
        QMessageBox::Warning, QString(),
        name.isEmpty()
            ? lookup(QT_TRANSLATE_NOOP("Localizable", "The file has unsaved changes."))
            : fillSentence(lookup(QT_TRANSLATE_NOOP("Localizable", "“%1” has unsaved changes.")), {name}),
        QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("gitLeavePrompt"));
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* keep =
        box->addButton(lookup(QT_TRANSLATE_NOOP("Localizable", "Keep Editing")), QMessageBox::RejectRole);
    QPushButton* discard = box->addButton(lookup(QT_TRANSLATE_NOOP("Localizable", "Discard Draft")),
                                          QMessageBox::DestructiveRole);
    QPushButton* save = box->addButton(lookup(QT_TRANSLATE_NOOP("Localizable", "Save and Continue")),
                                       QMessageBox::AcceptRole);
    // Judged once, as the box is made. If the draft cannot be saved now, the answers left are to
    // keep editing or to discard it.
    save->setEnabled(!editor.leaving() && editor.canSave());
    makeSafeAnswerTheDefault(*box, keep, QT_TRANSLATE_NOOP("Localizable", "Unsaved Changes"));
    connect(box, &QMessageBox::buttonClicked, this, [this, discard, save](QAbstractButton* button) {
        GitFileEditorModel& model = model_.fileEditor();
        // One closing box can reach both this handler and the rejected one. Whoever comes first
        // resolves the question, and the other finds none waiting.
        if (!model.leavePrompt()) {
            return;
        }
        // Any button other than the two named ones counts as Keep Editing, so the draft is lost
        // only through an explicit click on Discard Draft.
        const auto choice = button == discard ? GitFileEditorModel::LeaveChoice::discardDraft
                            : button == save  ? GitFileEditorModel::LeaveChoice::saveAndContinue
                                              : GitFileEditorModel::LeaveChoice::keepEditing;
        model.resolveLeavePrompt(choice);
        if (choice == GitFileEditorModel::LeaveChoice::keepEditing) {
            filesView_->showOpenDocument();
        }
    });
    // Covers Escape and closing the window, which count as Keep Editing. The editor must get an
    // answer in these cases too, or its postponed action would wait on.
    connect(box, &QMessageBox::rejected, this, [this] {
        if (model_.fileEditor().leavePrompt()) {
            model_.fileEditor().resolveLeavePrompt(GitFileEditorModel::LeaveChoice::keepEditing);
            filesView_->showOpenDocument();
        }
    });
    // Asked from a click in the tree: Keep Editing goes on in the editor, at its caret.
    box->setProperty(FocusHandBack::kKeyboardBackTo, QVariant::fromValue<QObject*>(filesView_->surface()));
    // Stored before open, so that an update arriving while the box is up finds it and does not
    // build a second one.
    leavePrompt_ = box;
    box->open();
}

void GitWorkspaceView::updateRecoveredDrafts() {
    recoveredDrafts_->update(locale_);
}

// The labels are handed back through the two reference parameters, so each caller keeps its own
// pair to fill later. Both the page without a repository and the unavailable file editor are built
// this way.
QWidget* GitWorkspaceView::buildEmptyState(QLabel*& title, QLabel*& description, const QString& symbol) {
    auto* state = new QWidget;
    auto* column = new QVBoxLayout(state);
    column->addStretch(1);
    auto* icon = new TolmIcon(symbol, 40, state);
    setTextColor(icon, AppTheme::secondaryText.resolved());
    column->addWidget(icon, 0, Qt::AlignHCenter);
    title = new QLabel(state);
    title->setFont(workspaceFont(font(), 20, QFont::Bold));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    description = new QLabel(state);
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignCenter);
    setTextColor(description, AppTheme::secondaryText.resolved());
    column->addWidget(description);
    // Together with the stretch at the top this holds the icon and the texts in the middle of
    // whatever height the page has.
    column->addStretch(1);
    return state;
}

// ---- Texts ----

void GitWorkspaceView::retranslate() {
    // Must come first, since lookup reads this member: texts fetched before it would still be in
    // the old language.
    locale_ = AppLanguage::current().locale();
    if (recoveredDrafts_ != nullptr) {
        updateRecoveredDrafts();
    }
    if (historyView_ != nullptr) {
        historyView_->retranslate();
    }
    removeMissingButton_->setText(lookup(QT_TRANSLATE_NOOP("Localizable", "Remove from List")));
    locateFolderButton_->setText(lookup(QT_TRANSLATE_NOOP("Localizable", "Locate Folder…")));
    addFolderButton_->setText(lookup(QT_TRANSLATE_NOOP("Localizable", "Add folder")));
    addFolderButton_->setIcon(
        gitSymbolIcon(QStringLiteral("plus.circle"), palette().color(QPalette::ButtonText)));
    cloneButton_->setText(lookup(QT_TRANSLATE_NOOP("Localizable", "Clone repository")));
    cloneButton_->setIcon(
        gitSymbolIcon(QStringLiteral("arrow.down.to.line"), palette().color(QPalette::ButtonText)));
    storageButton_->setIcon(
        gitSymbolIcon(QStringLiteral("internaldrive"), palette().color(QPalette::ButtonText)));
    storageButton_->setToolTip(
        lookup(QT_TRANSLATE_NOOP("Localizable", "Project total \u00b7 Manage worktrees and branches")));
    fetchButton_->setText(lookup(QT_TRANSLATE_NOOP("Localizable", "Fetch origin")));
    newBranchButton_->setText(lookup(QT_TRANSLATE_NOOP("Localizable", "New branch")));
    terminalButton_->setText(lookup(QT_TRANSLATE_NOOP("Localizable", "Open in Terminal")));
    removeButton_->setText(lookup(QT_TRANSLATE_NOOP("Localizable", "Remove repository")));
    removeButton_->setToolTip(lookup(
        QT_TRANSLATE_NOOP("Localizable", "Remove this repository from the list. All files are kept.")));
    refreshButton_->setToolTip(lookup(QT_TRANSLATE_NOOP("Localizable", "Refresh repository")));
    // The button shows a symbol and no text, so a screen reader needs the name said separately.
    refreshButton_->setAccessibleName(refreshButton_->toolTip());
    tabBar_->setAccessibleName(lookup(QT_TRANSLATE_NOOP("Localizable", "Repository views")));
    tabBar_->setTabText(1, lookup(QT_TRANSLATE_NOOP("Localizable", "History")));
    tabBar_->setTabText(2, lookup(QT_TRANSLATE_NOOP("Localizable", "Files")));
    busyLabel_->setText(lookup(QT_TRANSLATE_NOOP("Localizable", "Running Git operation\u2026")));
    emptyTitle_->setText(lookup(QT_TRANSLATE_NOOP("Localizable", "Add a Git repository")));
    commitTitle_->setText(lookup(QT_TRANSLATE_NOOP("Localizable", "Commit message")));
    // The title label is hidden on a short page, and the field keeps the same words as its name
    // there.
    messageField_->setAccessibleName(commitTitle_->text());
    diffView_->setAccessibleName(lookup(QT_TRANSLATE_NOOP("Localizable", "Changes of the selected file")));
    syncStrip_->setAccessibleName(lookup(QT_TRANSLATE_NOOP("Localizable", "Sync status")));
    // Both take the keyboard to scroll what they hold; the reader names them.
    changeLists_->setAccessibleName(lookup(QT_TRANSLATE_NOOP("Localizable", "Changed files")));
    errorArea_->setAccessibleName(lookup(QT_TRANSLATE_NOOP("Localizable", "Message from Git")));
    messageField_->setPlaceholderText(
        lookup(QT_TRANSLATE_NOOP("Localizable", "Describe your changes\u2026")));
    openInFilesButton_->setText(lookup(QT_TRANSLATE_NOOP("Localizable", "Open in Files")));
    filesTitle_->setText(lookup(QT_TRANSLATE_NOOP("Localizable", "File editor unavailable")));
    changeLists_->retranslate();
    // The remaining texts depend on the state, such as counts, branch names and the target line,
    // so a full pass writes them in the new language.
    updateState();
}

void GitWorkspaceView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrangeForHeight();
}

void GitWorkspaceView::arrangeForHeight() {
    // A height of 699 is compact and 700 is roomy. The result is compared with the last one
    // because this runs at every resize, while the margins have to move only when the limit is
    // crossed.
    const bool compact = height() < kRoomyHeight;
    if (compact == compact_) {
        return;
    }
    compact_ = compact;
    const int gap = compact ? 10 : 16;
    // The roomy numbers repeat those given in the build methods. If one is changed there and not
    // here, the page looks different after it has been made short and tall again.
    scopeRow_->setContentsMargins(16, gap, 16, gap);
    headerRow_->setContentsMargins(16, compact ? 6 : 16, 16, compact ? 6 : 16);
    actionFlow_->setContentsMargins(16, 0, 16, compact ? 10 : 16);
    stripRow_->setContentsMargins(16, 0, 16, compact ? 8 : 12);
    tabRow_->setContentsMargins(16, 0, 16, compact ? 8 : 12);
    previewHeader_->setContentsMargins(14, compact ? 6 : 14, 14, compact ? 6 : 14);
    commitColumn_->setContentsMargins(16, compact ? 8 : gap, 16, compact ? 8 : gap);
    commitColumn_->setSpacing(compact ? 4 : 10);
    commitTitle_->setVisible(!compact);
    // The button can be in either row, and removing it from a layout that does not hold it does
    // nothing, so both are asked. This takes it out of the layout only; the widget, its connection
    // and its state stay.
    commitRow_->removeWidget(commitButton_);
    commitFieldRow_->removeWidget(commitButton_);
    if (compact) {
        commitFieldRow_->addWidget(commitButton_, 0, Qt::AlignBottom);
    } else {
        commitRow_->addWidget(commitButton_);
    }
}

void GitWorkspaceView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Sent by Qt when the application's translation changes. Other changes, the palette's among
    // them, are left alone, so setPalette in updateState does not lead back here to another pass.
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

// ---- State ----

bool GitWorkspaceView::locked() const {
    // The one question the page asks before it offers an action: while the model runs an
    // operation, the cards, the header's buttons and the action bar are off.
    return model_.busy();
}

// An empty function means that the action is not available, so callers can test the result itself.
// The selected computer must be the local one, because the terminal is opened here.
std::function<void()> GitWorkspaceView::openRepositoryAction() const {
    if (locked() || model_.remote() || !model_.repository() || !options_.openTerminal) {
        return {};
    }
    // The repository and the opener are copied into the function, so a caller may hold it while
    // the page's selection changes.
    return [open = options_.openTerminal, repository = *model_.repository()] { open(repository); };
}

// Brings the whole page into line with the model. It may run at any time and as often as signals
// arrive; the parts that would lose something by being rewritten, such as the diff and the
// history, compare first.
void GitWorkspaceView::updateState() {
    // Comes before the rest, so that questions and popovers about the old computer or repository
    // are closed before the page shows the new one.
    if (model_.scopeKey() != shownScopeKey_) {
        shownScopeKey_ = model_.scopeKey();
        resetTransientState();
    }
    QPalette page = palette();
    // The color is resolved again in each pass, so a change of theme arrives with the next update.
    page.setColor(QPalette::Window, AppTheme::pageBackground.resolved());
    setPalette(page);
    updateScopeCards();
    updateHeader();
    const bool hasRepository = model_.repository().has_value();
    repositoryArea_->setVisible(hasRepository);
    emptyState_->setVisible(!hasRepository);
    // The computer is said in the sentence's own words, its name in brackets: the scope card's
    // title ("This computer · desk") read as a heading in mid-sentence.
    emptyDescription_->setText(formatLocalized(
        model_.remote()
            ? lookup(QT_TRANSLATE_NOOP("Localizable",
                                       "Choose a repository folder on the remote computer (%@), or "
                                       "clone one there from a Git URL, to manage branches and commits."))
            : lookup(QT_TRANSLATE_NOOP("Localizable",
                                       "Choose a repository folder on this computer (%@), or clone one "
                                       "there from a Git URL, to manage branches and commits.")),
        {LocalizedArgument(localizedStringForLocale(model_.computerName(), locale_))}));
    updateActionBar();
    updateTabs();
    updateChanges();
    updateHistory();
    updateBanners();
    const bool hasTerminalAction = static_cast<bool>(openRepositoryAction());
    // Announced when the action appears or goes away and not in each pass, which with a
    // three-second refresh would be a steady stream of signals.
    if (hasTerminalAction != hadTerminalAction_) {
        hadTerminalAction_ = hasTerminalAction;
        Q_EMIT openRepositoryActionChanged();
    }
}

void GitWorkspaceView::updateScopeCards() {
    const QString local = lookup(QT_TRANSLATE_NOOP("Localizable", "This computer"));
    const QString hostName = options_.hostName.isEmpty()
                                 ? lookup(QT_TRANSLATE_NOOP("Localizable", "This computer"))
                                 : options_.hostName;
    localCard_->setContent(local + QStringLiteral(" \u00b7 ") + hostName,
                           lookup(QT_TRANSLATE_NOOP("Localizable", "Local repositories")), !model_.remote());
    // The null check lives here. Below, the client is used only where this is true.
    const bool connected = client_ && client_->connected();
    QString name =
        connected ? client_->computerName() : lookup(QT_TRANSLATE_NOOP("Localizable", "Not connected"));
    QString detail;
    if (!connected) {
        detail = lookup(QT_TRANSLATE_NOOP("Localizable", "Connect to a computer to view its repositories"));
    } else if (client_->supportsGit()) {
        detail = lookup(QT_TRANSLATE_NOOP("Localizable", "Connected"));
    } else {
        detail =
            lookup(QT_TRANSLATE_NOOP("Localizable", "Update Brimvale on the remote computer to manage Git"));
    }
    remoteCard_->setContent(
        lookup(QT_TRANSLATE_NOOP("Localizable", "Remote computer")) + QStringLiteral(" \u00b7 ") + name,
        detail, model_.remote());
    localCard_->setEnabled(!locked());
    // Unlike the local card, this one also needs a remote computer that the model can switch to,
    // so the click cannot lead to a scope without a service behind it.
    remoteCard_->setEnabled(!locked() && model_.remoteAvailable());
}

void GitWorkspaceView::updateHeader() {
    // Bound by reference, so the repository is read from the model without copying it; without
    // one, each text below falls back to an invitation.
    const std::optional<GitRepository>& repository = model_.repository();
    repositoryPicker_->setText(repository ? repository->name
                                          : lookup(QT_TRANSLATE_NOOP("Localizable", "Choose repository")));
    repositoryPicker_->setAccessibleName(
        repository ? formatLocalized(lookup(QT_TRANSLATE_NOOP("Localizable", "Repository: %@")),
                                     {LocalizedArgument(repository->name)})
                   : repositoryPicker_->text());
    // With an empty list the menu would open without an entry, so the picker is turned off.
    repositoryPicker_->setEnabled(!model_.repositories().empty() && !locked());
    const QString path = repository
                             ? repository->path
                             : lookup(QT_TRANSLATE_NOOP("Localizable", "Add a folder or clone a repository"));
    // The mode tells GitPathLine which kind of text it gets: a path is cut in its middle, the hint
    // is wrapped.
    pathLine_->setFullText(path, repository ? Qt::ElideMiddle : Qt::ElideRight);
    const std::optional<GitSnapshot>& snapshot = model_.snapshot();
    // Both the snapshot and its storage can be absent. The texts below are then left as they were,
    // on a button nobody sees.
    storageButton_->setVisible(snapshot && snapshot->storage);
    if (snapshot && snapshot->storage) {
        storageButton_->setTexts(gitProjectTotalText(*snapshot->storage, locale_),
                                 gitProjectSizeText(*snapshot->storage, locale_));
        // Heard by what it is, its size after it, as it changes.
        storageButton_->setAccessibleName(lookup(QT_TRANSLATE_NOOP("Localizable", "Project total")));
        storageButton_->setAccessibleDescription(gitProjectSizeText(*snapshot->storage, locale_));
    }
    storageButton_->setEnabled(!locked());
    storageButton_->setToolTip(
        lookup(QT_TRANSLATE_NOOP("Localizable", "Project total \u00b7 Manage worktrees and branches")));
    // Adding a folder on this computer needs no connection; adding one on the remote computer
    // does.
    addFolderButton_->setEnabled(!locked() && (!model_.remote() || model_.remoteAvailable()));
    cloneButton_->setEnabled(!locked() && model_.supportsClone());
    cloneButton_->setToolTip(
        model_.supportsClone()
            ? lookup(QT_TRANSLATE_NOOP("Localizable", "Clone a Git repository on the selected computer"))
            : lookup(QT_TRANSLATE_NOOP("Localizable",
                                       "Update Brimvale on the remote computer to clone repositories")));
}

void GitWorkspaceView::fillRepositoryMenu() {
    // The menu owns the actions it made, so clearing it deletes them together with their
    // connections. The list is then read again from the model as it stands at this moment.
    repositoryMenu_->clear();
    for (const GitRepository& entry : model_.repositories()) {
        QAction* action = repositoryMenu_->addAction(entry.name + QStringLiteral(" \u00b7 ") + entry.path);
        // The entry is captured by value: the loop's reference into the model's list would not
        // survive a reload of that list.
        connect(action, &QAction::triggered, this, [this, entry] { chooseRepository(entry); });
    }
}

void GitWorkspaceView::updateActionBar() {
    // The rules in GitActionBarState decide what is offered; this method puts the answer into the
    // widgets and adds the one thing the rules do not know, whether the folder is there.
    const GitActionBarState state = GitActionBarState::make(model_.snapshot());
    // Switching off the bar switches off all its buttons, whatever they are set to below. Once the
    // operation ends, each button returns to its own setting.
    actionBar_->setEnabled(!locked());
    branchButton_->setText(model_.snapshot() ? state.branchTitle
                                             : lookup(QT_TRANSLATE_NOOP("Localizable", "Branches")));
    branchButton_->setToolTip(branchButton_->text());
    // A picker is heard by what it picks, then the value it shows ("Branch: main").
    branchButton_->setAccessibleName(
        model_.snapshot() ? formatLocalized(lookup(QT_TRANSLATE_NOOP("Localizable", "Branch: %@")),
                                            {LocalizedArgument(state.branchTitle)})
                          : branchButton_->text());
    pullButton_->setText(lookup(QT_TRANSLATE_NOOP("Localizable", "Pull")));
    // The badge is empty when the count is not known and can show 0 when it is known to be none.
    pullButton_->setBadge(state.pullCount);
    const bool missing = folderMissing();
    pullButton_->setEnabled(state.canPull && !missing);
    pullButton_->setToolTip(
        state.diverged
            ? lookup(QT_TRANSLATE_NOOP("Localizable",
                                       "Branches have diverged. Resolve the histories in your Git tool "
                                       "before a fast-forward pull."))
            : lookup(QT_TRANSLATE_NOOP("Localizable", "Pull from the tracked branch")));
    // The badge is not part of the button's text, so the count is added for a screen reader: with
    // 3 commits to pull the name is "Pull 3".
    pullButton_->setAccessibleName(
        pullButton_->text() + (state.pullCount ? QStringLiteral(" %1").arg(*state.pullCount) : QString()));
    pushButton_->setText(state.publishes ? lookup(QT_TRANSLATE_NOOP("Localizable", "Publish branch"))
                                         : lookup(QT_TRANSLATE_NOOP("Localizable", "Push")));
    pushButton_->setBadge(state.pushCount);
    pushButton_->setEnabled(state.canPush && !missing);
    // These need the repository's folder. Remove and refresh are not in the list and stay usable,
    // since a repository can leave the list after its folder has gone.
    for (QPushButton* button :
         {static_cast<QPushButton*>(newBranchButton_), static_cast<QPushButton*>(branchButton_),
          static_cast<QPushButton*>(terminalButton_)}) {
        button->setEnabled(!missing);
    }
    // Without an origin there is nothing to fetch from; the sync strip says so.
    fetchButton_->setEnabled(state.canFetch && !missing);
    fetchButton_->setToolTip(state.canFetch ? QString()
                                            : lookup(QT_TRANSLATE_NOOP("Localizable", "No origin remote")));
    pushButton_->setAccessibleName(
        pushButton_->text() + (state.pushCount ? QStringLiteral(" %1").arg(*state.pushCount) : QString()));
    terminalButton_->setVisible(!model_.remote() && model_.repository() && options_.openTerminal);
    const std::optional<GitSnapshot>& snapshot = model_.snapshot();
    // For a missing folder the strip is given no sync state, even if the last snapshot still holds
    // one from when the folder was there.
    syncStrip_->setState(snapshot && !missing ? snapshot->sync : std::nullopt,
                         snapshot && !missing && snapshot->needsPublish(), model_.remote());
    actionBar_->updateGeometry();
}

void GitWorkspaceView::updateTabs() {
    const std::optional<GitSnapshot>& snapshot = model_.snapshot();
    // Counts files and not rows: a file changed in both the index and the working tree adds 1 here
    // although it stands in both lists.
    tabBar_->setTabText(
        0,
        formatLocalized(lookup(QT_TRANSLATE_NOOP("Localizable", "Changes %lld")),
                        {LocalizedArgument(static_cast<qint64>(snapshot ? snapshot->changes.size() : 0))}));
    const QString& tab = model_.tab();
    // Any value other than the two names gives the changes tab, so an unknown tab name still shows
    // a page.
    const int index = tab == QLatin1String("history") ? 1 : tab == QLatin1String("files") ? 2 : 0;
    if (tabBar_->currentIndex() != index) {
        // Without the block the tab bar would report this change as if the user had clicked, and
        // the handler would write the tab back into the model in the middle of an update.
        const QSignalBlocker block(tabBar_);
        tabBar_->setCurrentIndex(index);
    }
    tabPages_->setCurrentIndex(index);
    // Only the shown tab's page counts towards the page's least size: a page left at a wider
    // size (history with its details column) must not widen the others.
    for (int page = 0; page < tabPages_->count(); ++page) {
        // A stacked widget takes its least size from all its pages. Ignored takes a hidden page
        // out of that sum, and comparing first avoids a new layout in passes where nothing moved.
        const QSizePolicy::Policy policy = page == index ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        if (tabPages_->widget(page)->sizePolicy().horizontalPolicy() != policy) {
            tabPages_->widget(page)->setSizePolicy(policy, policy);
        }
    }
    busyIndicator_->setVisible(model_.busy());
    filesDescription_->setText(lookup(QT_TRANSLATE_NOOP(
        "Localizable", "Update Brimvale on the remote computer to browse and edit repository files.")));
    updateFileEditor();
}

void GitWorkspaceView::updateChanges() {
    const std::optional<GitSnapshot>& snapshot = model_.snapshot();
    // The working tree's head is the state a discard refers to. Without it requestDiscard would
    // refuse, so the file rows do not offer it.
    const bool headKnown = snapshot && snapshot->worktreeHead;
    GitChangeListState state;
    state.lists = GitChangeLists::make(snapshot);
    state.selectedPath = model_.selectedPath();
    state.selectedStaged = model_.selectedStaged();
    state.busy = model_.busy();
    state.supportsDiscard = model_.supportsDiscard();
    state.fileDiscardOffered = model_.supportsDiscard() && headKnown;
    // The pane gets one complete state instead of single changes, so its lists, selection and
    // offers belong to the same snapshot.
    changeLists_->setState(state);

    previewTitle_->setText(model_.selectedPath()
                               ? visiblePath(*model_.selectedPath())
                               : lookup(QT_TRANSLATE_NOOP("Localizable", "Change preview")));
    openInFilesButton_->setVisible(model_.selectedPath().has_value() && model_.supportsWorktreeFiles());
    const auto inTheLocale = [this](const QString& line) { return localizedStringForLocale(line, locale_); };
    // A selected file shows its diff through gitShownPreview. With nothing selected, the model's
    // text is a message for the reader and is translated as one.
    const QString diff = model_.selectedPath()
                             ? gitShownPreview(model_.diff(), inTheLocale)
                             : GitWorkspaceModel::localizedMessage(model_.diff(), inTheLocale);
    // The refresh comes every few seconds with mostly the same text. Setting it again would throw
    // the reader back to the top and drop a selection.
    if (diff != diffView_->text()) {
        diffView_->setText(diff);
        // A new text starts at its top: a diff then opens at its first hunk when git's file
        // header lines would fill the view.
        if (model_.selectedPath()) {
            diffView_->revealFirstChange(kPreviewLines);
        }
    }
    messageField_->setEnabled(!model_.busy());
    // The line under the commit field and the one under the history come from the same call, so
    // they cannot name different targets.
    const QString target = gitTargetLine(model_.remote(), model_.computerName(), snapshot, locale_);
    commitTarget_->setText(target);
    historyFooter_->setText(target);
    const qint64 staged = state.lists.stagedCount();
    // Two steps: the first picks the wording for this number in the locale, the second puts the
    // number in place of %lld.
    commitButton_->setText(formatLocalized(
        localizedCountForLocale(
            QStringLiteral(QT_TRANSLATE_N_NOOP("Localizable", "Commit \u00b7 %lld files")), staged, locale_),
        {LocalizedArgument(staged)}));
    // The rule covers the busy state, the message and the staged count. A missing folder is added
    // here, because old rows may still be listed for it.
    commitButton_->setEnabled(gitCommitAllowed(model_.busy(), model_.message(), staged) && !folderMissing());
}

void GitWorkspaceView::updateHistory() {
    // A history not loaded yet reads as loading, never as "No commits yet".
    const bool failed = model_.error().has_value();
    // Three cases: an operation runs; a repository is chosen but its history has not come and
    // nothing failed, which reads as loading; or an error is set, which ends the loading state,
    // since the history may then never arrive.
    const bool busy = model_.busy() || (model_.repository() && !model_.historyLoaded() && !failed);
    // The view is rebuilt when the commits or one of the two flags differ. The flags last shown
    // are kept for this, because an unchanged list can still go from loading to done.
    if (historyView_->commits() != model_.history() || historyShownBusy_ != busy ||
        historyShownFailed_ != failed) {
        historyShownBusy_ = busy;
        historyShownFailed_ = failed;
        historyView_->setState(model_.history(), busy, failed);
    }
    historyView_->setAllBranches(model_.historyAllBranches());
}

void GitWorkspaceView::updateBanners() {
    const std::optional<QString>& error = model_.error();
    errorRow_->setVisible(error.has_value());
    errorBanner_->setVisible(error.has_value());
    // Follows the missing folder alone, while the row around it follows the error: the two buttons
    // are seen when both are present.
    missingFolderActions_->setVisible(folderMissing());
    // A missing folder's sentence stays while its folder is gone: its actions are the way out.
    errorClose_->setVisible(error.has_value() && !folderMissing());
    errorClose_->setAccessibleName(lookup(QT_TRANSLATE_NOOP("Localizable", "Close")));
    errorClose_->setToolTip(errorClose_->accessibleName());
    if (error) {
        // Translated line by line through the given function, so the page's own sentences change
        // language and a line without a translation is expected to stay as git wrote it.
        errorBanner_->setText(model_.errorText(
            [this](const QString& line) { return localizedStringForLocale(line, locale_); }));
        QPalette palette = errorBanner_->palette();
        QColor tint = kWorkspaceRed;
        tint.setAlphaF(0.07);
        palette.setColor(QPalette::Window, tint);
        palette.setColor(QPalette::WindowText, kWorkspaceRed);
        errorBanner_->setPalette(palette);
        QPalette row = errorRow_->palette();
        row.setColor(QPalette::Window, tint);
        errorRow_->setPalette(row);
        // Comes after the text is set, because the height is worked out from it.
        fitErrorArea();
    }
    const std::optional<GitSnapshot>& snapshot = model_.snapshot();
    const bool notice = snapshot && snapshot->notice && !snapshot->notice->isEmpty();
    noticeLine_->setVisible(notice);
    if (notice) {
        noticeLine_->setText(localizedStringForLocale(*snapshot->notice, locale_));
    }
}

void GitWorkspaceView::resetTransientState() {
    // Runs when the scope key changes. What is put away here was asked or opened for the former
    // scope, and an answer given now would act on the wrong repository.
    historyView_->startAfresh();
    deleting_.reset();
    discarding_.reset();
    closeConfirmation();
    closeBranchPopover();
    if (branchPrompt_) {
        branchPrompt_->close();
    }
    if (reviewSheet_) {
        reviewSheet_->close();
    }
}

void GitWorkspaceView::closeConfirmation() {
    // The member is cleared before close, because closing runs the box's finished handler. That
    // handler compares the member with its own box and then leaves it alone.
    if (QMessageBox* box = confirmation_) {
        confirmation_ = nullptr;
        box->close();
        box->deleteLater();
    }
}

// ---- Lifecycle ----

void GitWorkspaceView::showEvent(QShowEvent* event) {
    // The page works while it is seen: showing it starts the timer and loads the list of
    // repositories, hiding it undoes what must not run on. A call added here usually needs its
    // counterpart in hideEvent.
    QWidget::showEvent(event);
    KeyboardRules::join(KeyboardRules::Rule::pageOwn, this);
    refreshTimer_->start();
    model_.fileEditor().setWorkspaceVisible(true);
    // Runs at each showing and not just the first, so repositories added or removed in the
    // meantime are picked up.
    run(model_.loadRepositories());
    Q_EMIT openRepositoryActionChanged();
}

void GitWorkspaceView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    KeyboardRules::leave(this);
    refreshTimer_->stop();
    // A prompt left waiting would hold its Git request until the deadline.
    model_.authentication().finish(std::nullopt);
    // Tells the editor that its page is gone; the counterpart of setWorkspaceVisible in showEvent.
    model_.fileEditor().workspaceHidden();
    Q_EMIT openRepositoryActionChanged();
}

// As tall as the error's lines at the banner's width, up to kErrorBannerHeight, where the page
// has the room; on a short page it gives way down to kErrorBannerMinimum, so the lists above keep
// theirs. More scroll.
void GitWorkspaceView::fitErrorArea() {
    // A wrapped label's height depends on its width, so the width is asked for first. It can be 0
    // before the first layout, hence the lower bound of 1.
    const int wanted = errorBanner_->heightForWidth(std::max(1, errorArea_->viewport()->width()));
    const int height = std::min(kErrorBannerHeight, wanted > 0 ? wanted : errorBanner_->sizeHint().height());
    if (errorArea_->maximumHeight() != height) {
        // Text that needs 30 pixels gives 30 for both bounds, so no empty space is left. Text that
        // needs 200 gives a maximum of 120 and a minimum of 44, and the rest scrolls.
        errorArea_->setMinimumHeight(std::min(height, kErrorBannerMinimum));
        errorArea_->setMaximumHeight(height);
    }
}

bool GitWorkspaceView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == errorArea_ && event->type() == QEvent::Resize && errorRow_->isVisible()) {
        fitErrorArea();
    }
    // A click anywhere in the workspace refreshes it, without taking the click from the control.
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget == this || isAncestorOf(widget)) {
            requestRefresh();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void GitWorkspaceView::requestRefresh() {
    // The common way in for the timer, the tabs, the history and closed dialogs. Several may ask
    // at nearly the same time; the model deals with overlapping passes.
    run(model_.refresh());
}

// Starts the task and returns without waiting for it. The empty handler drops an exception that
// escapes the task, so what the user should learn must reach the model's error instead.
void GitWorkspaceView::run(QCoro::Task<> task) {
    launch(std::move(task), [](std::exception_ptr) {});
}

// Takes a function that makes the task and not the task itself, because the action must not begin
// before the open file has been let go, and may never begin if the user keeps editing.
void GitWorkspaceView::requestLeave(std::function<QCoro::Task<>()> action) {
    // A request made while an operation runs is dropped and not kept for later.
    if (model_.busy()) {
        return;
    }
    // The open file lets go first: a dirty draft raises the unsaved-changes prompt. A step of an
    // action already let through (adding the folder its dialog chose) runs at once.
    GitFileEditorModel& editor = model_.fileEditor();
    if (editor.leaving() && !editor.opening()) {
        run(action());
        return;
    }
    // From here on the editor decides: it runs the action now, after the prompt, or not at all.
    editor.confirmLeave(std::move(action));
}

void GitWorkspaceView::perform(GitWorkspaceModel::Operation operation, bool guarded) {
    // Wrapped in a function, so the same operation can start at once or be held by the editor
    // until the draft is settled.
    auto start = [this, operation = std::move(operation)]() -> QCoro::Task<> {
        // The inner lambda captures nothing and takes what it needs as parameters, which a
        // coroutine copies into its own frame. Captures would live in the closure, which may be
        // gone when the task resumes after a wait. The other coroutines on this page are written
        // the same way for this reason.
        return [](GitWorkspaceModel& model, GitWorkspaceModel::Operation op) -> QCoro::Task<> {
            co_await model.perform(std::move(op));
        }(model_, operation);
    };
    if (guarded) {
        requestLeave(std::move(start));
    } else {
        run(start());
    }
}

// ---- Scope and repository ----

void GitWorkspaceView::selectScope(bool remote) {
    // Clicking the card that is already selected changes nothing and so needs no question about a
    // draft; it brings the data up to date.
    if (remote == model_.remote()) {
        requestRefresh();
        return;
    }
    requestLeave([this, remote]() { return model_.setRemote(remote, false); });
}

void GitWorkspaceView::chooseRepository(const GitRepository& repository) {
    // Picking the current repository again must not raise the unsaved-changes prompt.
    if (model_.repository() == repository) {
        return;
    }
    // Copied into the function, since the argument may be gone by the time the user has answered.
    requestLeave([this, repository]() { return model_.select(std::optional<GitRepository>(repository)); });
}

void GitWorkspaceView::addRepositoryFolder() {
    // The folder dialog or picker comes up over the workspace, not behind the editor's window.
    model_.fileEditor().returnToWorkspace(false);
    run([](GitWorkspaceView* view, std::shared_ptr<bool> alive) -> QCoro::Task<> {
        GitWorkspaceModel& model = view->model_;
        // Remembered before the wait and compared after it: if the user has moved to another
        // computer or repository meanwhile, the dialog would add the folder to the wrong place.
        const QString scope = model.scopeKey();
        co_await model.refresh();
        // The order counts: the model is reached through the page, so the flag is tested first and
        // the rest is skipped when the page is gone.
        if (*alive && model.scopeKey() == scope) {
            view->chooseRepositoryFolder();
        }
    }(this, alive_));
}

void GitWorkspaceView::chooseRepositoryFolder() {
    if (model_.remote()) {
        // Folders of the connected computer are listed by its Git service.
        if (!model_.remoteAvailable() || folderPicker_) {
            return;
        }
        auto* picker = new GitFolderPicker(model_, QStringLiteral("~"), {}, locale_, this);
        picker->setAttribute(Qt::WA_DeleteOnClose);
        folderPicker_ = picker;
        picker->open();
        return;
    }
    // The chooser answers through the callback, possibly much later, so the scope is remembered
    // here too.
    const QString scope = model_.scopeKey();
    options_.folderChooser->chooseFolder(
        this, lookup(QT_TRANSLATE_NOOP("Localizable", "Add repository")),
        lookup(QT_TRANSLATE_NOOP("Localizable", "Choose an existing Git repository folder on this computer")),
        [this, alive = alive_, scope](std::optional<QString> folder) {
            // Three reasons to stop: the page is gone, the dialog was cancelled and gave no
            // folder, or the scope changed while it was open. The flag is tested first, before a
            // member is read.
            if (!*alive || !folder || model_.scopeKey() != scope) {
                return;
            }
            GitWorkspaceModel::Operation add{QStringLiteral("add")};
            add.path = *folder;
            // Goes through requestLeave once more. If it is reached from the Add folder button's
            // own leave, the file has already been let go and the action runs at once; otherwise
            // the draft is asked about now.
            requestLeave([this, add = std::move(add)]() -> QCoro::Task<> {
                return [](GitWorkspaceView* view, std::shared_ptr<bool> viewAlive,
                          GitWorkspaceModel::Operation op) -> QCoro::Task<> {
                    // The repository opened takes the keyboard: the window gives it to nothing
                    // meanwhile (Add folder back as it turns on again, then the repository's
                    // control, was two stops).
                    view->setProperty(FocusHandBack::kKeyboardOnItsWay, true);
                    co_await view->model_.perform(std::move(op));
                    // The property must be taken back whether or not the folder was added, so the
                    // result of the operation is not asked. With no repository opened,
                    // focusOpenedRepository returns without moving the keyboard.
                    if (*viewAlive) {
                        view->setProperty(FocusHandBack::kKeyboardOnItsWay, false);
                        view->focusOpenedRepository();
                    }
                }(this, alive_, add);
            });
        });
}

void GitWorkspaceView::focusOpenedRepository() {
    // While the folder was added the workspace was locked, and Qt passed the keyboard on from
    // "Add folder" to whatever came next in the window (the sidebar's first entry): the repository
    // the user asked for takes it.
    QWidget* focused = QApplication::focusWidget();
    if (!isVisible() || !model_.repository() || locked() ||
        (focused != nullptr && repositoryArea_->isAncestorOf(focused))) {
        return;
    }
    if (QWidget* first = firstControlIn(repositoryArea_)) {
        first->setFocus(Qt::OtherFocusReason);
    }
}

// ---- Branches ----

void GitWorkspaceView::toggleBranchPopover() {
    // The button opens and closes: a click while the popover is up ends here.
    if (branchPopover_) {
        closeBranchPopover();
        return;
    }
    run([](GitWorkspaceView* view, std::shared_ptr<bool> alive) -> QCoro::Task<> {
        GitWorkspaceModel& model = view->model_;
        const QString scope = model.scopeKey();
        co_await model.refresh();
        // The popover is tested again because two quick clicks can each start a refresh, and both
        // would arrive here with none open.
        if (*alive && model.scopeKey() == scope && !view->branchPopover_) {
            view->showBranchPopover();
        }
    }(this, alive_));
}

GitBranchPopover* GitWorkspaceView::branchPopover() const {
    return branchPopover_;
}

GitDeleteReviewSheet* GitWorkspaceView::reviewSheet() const {
    return reviewSheet_;
}

GitFolderPicker* GitWorkspaceView::folderPicker() const {
    return folderPicker_;
}

GitWorktreeManagerSheet* GitWorkspaceView::worktreeManager() const {
    return worktreeManager_;
}

void GitWorkspaceView::showWorktreeManager() {
    // One sheet at a time, and none while an operation runs.
    if (worktreeManager_ || locked()) {
        return;
    }
    auto* sheet = new GitWorktreeManagerSheet(model_, locale_, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    worktreeManager_ = sheet;
    // Worktrees and branches may have been deleted in the sheet, whichever way it was closed, so
    // the page reads the repository again.
    connect(sheet, &QDialog::finished, this, [this] { requestRefresh(); });
    sheet->open();
}

GitCloneSheet* GitWorkspaceView::cloneSheet() const {
    return cloneSheet_;
}

void GitWorkspaceView::requestClone() {
    // Tested here so that a click which could not lead to a sheet does not ask about a draft
    // first.
    if (cloneSheet_ || locked() || !model_.supportsClone()) {
        return;
    }
    // The clone selects the new repository, so the open file lets go first (its unsaved-changes
    // prompt, when it has a draft); the sheet opens only once it has.
    requestLeave([this]() -> QCoro::Task<> {
        startClone();
        co_return;
    });
}

void GitWorkspaceView::startClone() {
    // Asked again, because the unsaved-changes prompt may have stood between the click and this
    // point, and a sheet may have opened or the connection changed in that time.
    if (cloneSheet_ || !model_.supportsClone()) {
        return;
    }
    model_.fileEditor().returnToWorkspace(false);
    // An old error would otherwise still be standing when the clone starts and could be taken for
    // its result.
    model_.clearError();
    auto* sheet = new GitCloneSheet(model_, options_.folderChooser, locale_, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    cloneSheet_ = sheet;
    // The sheet shows credential prompts over itself while it is open.
    authenticationPrompt_->setEnabled(false);
    // Bound to the sheet's destruction, so each way of closing it turns the page's prompt on
    // again. The QPointer covers the end of the page, when the prompt, also a child of the page,
    // may go before the sheet.
    connect(sheet, &QObject::destroyed, this,
            [prompt = QPointer<GitAuthenticationPrompt>(authenticationPrompt_)] {
                if (prompt) {
                    prompt->setEnabled(true);
                }
            });
    sheet->open();
}

void GitWorkspaceView::closeBranchPopover() {
    // Cleared before close, so that anything the closing sets off finds no popover and does not
    // close it a second time.
    if (GitBranchPopover* popover = branchPopover_) {
        branchPopover_ = nullptr;
        popover->close();
    }
}

void GitWorkspaceView::showBranchPopover() {
    GitBranchPopover::Actions actions;
    // Each action closes the popover before the page acts.
    actions.newBranch = [this] {
        closeBranchPopover();
        newBranchFlow();
    };
    actions.select = [this](const GitBranch& branch) {
        closeBranchPopover();
        // A remote branch is checked out, a local one is switched to. Both are guarded, since
        // changing branches can replace the file that is open.
        GitWorkspaceModel::Operation change{branch.remote ? QStringLiteral("checkout")
                                                          : QStringLiteral("switch")};
        change.branch = branch.name;
        perform(std::move(change), true);
    };
    actions.remove = [this](const GitBranch& branch) {
        closeBranchPopover();
        requestDelete(branch);
    };
    // The popover gives its targets away: they are moved on to the review sheet and not copied.
    actions.review = [this](std::vector<GitDeleteTarget> targets) {
        closeBranchPopover();
        requestReview(std::move(targets));
    };
    actions.refresh = [this] { requestRefresh(); };
    auto* popover = new GitBranchPopover(model_, std::move(actions), locale_, this);
    branchPopover_ = popover;
    // Placed 4 pixels below the button's lower left corner, in screen coordinates, since a popup
    // is not laid out inside the page.
    popover->popup(branchButton_->mapToGlobal(QPoint(0, branchButton_->height() + 4)));
}

void GitWorkspaceView::newBranchFlow() {
    closeBranchPopover();
    // The draft is settled first and the repository read anew second, so the name is asked for
    // against the current list of branches and creating one does not run into a dirty file.
    requestLeave([this]() -> QCoro::Task<> {
        return [](GitWorkspaceView* view, std::shared_ptr<bool> alive) -> QCoro::Task<> {
            GitWorkspaceModel& model = view->model_;
            const QString scope = model.scopeKey();
            co_await model.refresh();
            if (*alive && model.scopeKey() == scope) {
                view->askBranchName();
            }
        }(this, alive_);
    });
}

bool GitWorkspaceView::folderMissing() const {
    // The model's flag counts only together with a chosen repository; the buttons, the banner and
    // the sync strip ask through this method.
    return model_.repository() && model_.folderMissing();
}

// The folder moved: its old entry goes and the folder chosen joins the list in its place.
void GitWorkspaceView::locateMissingFolder() {
    // The answer arrives later, and removing the entry is only right while the same scope is
    // shown.
    const QString scope = model_.scopeKey();
    options_.folderChooser->chooseFolder(
        this, lookup(QT_TRANSLATE_NOOP("Localizable", "Locate Folder…")),
        lookup(QT_TRANSLATE_NOOP("Localizable", "Choose the repository’s folder where it is now")),
        [this, alive = alive_, scope](std::optional<QString> folder) {
            if (!*alive || !folder || model_.scopeKey() != scope) {
                return;
            }
            run([](GitWorkspaceView* view, std::shared_ptr<bool> living, QString path) -> QCoro::Task<> {
                QCoro::Task<bool> removing =
                    view->model_.perform(GitWorkspaceModel::Operation{QStringLiteral("remove")});
                const bool removed = co_await std::move(removing);
                // Adding waits for the removal to succeed. If the entry could not be removed, the
                // list stays as it was and the model's error tells why.
                if (!*living || !removed) {
                    co_return;
                }
                GitWorkspaceModel::Operation add{QStringLiteral("add")};
                add.path = path;
                QCoro::Task<bool> adding = view->model_.perform(std::move(add));
                co_await std::move(adding);
            }(this, alive_, *folder));
        });
}

void GitWorkspaceView::askBranchName() {
    // A prompt that is already open comes to the front and keeps what has been typed.
    if (branchPrompt_) {
        branchPrompt_->raise();
        return;
    }
    auto* prompt = new GitBranchPrompt(
        model_,
        [this, living = alive_](QString name) -> QCoro::Task<> {
            // The sheet closes once the branch exists; a refused name leaves it open with the reason.
            return [](GitWorkspaceView* view, std::shared_ptr<bool> alive, QString branch) -> QCoro::Task<> {
                GitWorkspaceModel::Operation operation{QStringLiteral("create")};
                operation.branch = branch;
                QCoro::Task<bool> creating = view->model_.perform(std::move(operation));
                const bool created = co_await std::move(creating);
                // The page is checked before its member is read. The prompt may have been closed
                // while git was working, in which case there is nothing left to close.
                if (*alive && created && view->branchPrompt_) {
                    view->branchPrompt_->close();
                }
            }(this, living, std::move(name));
        },
        locale_, this);
    prompt->setAttribute(Qt::WA_DeleteOnClose);
    branchPrompt_ = prompt;
    prompt->open();
}

void GitWorkspaceView::requestReview(std::vector<GitDeleteTarget> targets) {
    closeBranchPopover();
    // Targets differ from one review to the next, so an open sheet is closed and a new one made,
    // unlike the branch prompt, which is reused.
    if (reviewSheet_) {
        reviewSheet_->close();
    }
    auto* sheet = new GitDeleteReviewSheet(
        model_, std::move(targets), [this] { requestRefresh(); }, locale_, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    reviewSheet_ = sheet;
    sheet->open();
}

// ---- Confirmations ----

void GitWorkspaceView::showConfirmation(QMessageBox* box) {
    // One question at a time: an earlier one is closed, which counts as its refusal, before the
    // new one takes its place.
    closeConfirmation();
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    confirmation_ = box;
    box->open();
}

void GitWorkspaceView::requestDelete(const GitBranch& branch) {
    closeBranchPopover();
    deleting_ = branch;
    // The path decides between two cases that run through the whole method: a branch with a
    // worktree loses its folder too, a plain one does not. The title, the explanation and the
    // later operation differ accordingly.
    const bool worktree = branch.worktreePath.has_value();
    const QString location = worktree              ? *branch.worktreePath
                             : model_.repository() ? model_.repository()->path
                                                   : QString();
    const QString explanation =
        worktree
            ? lookup(QT_TRANSLATE_NOOP(
                  "Localizable",
                  "This deletes the worktree folder and its merged local branch. Commit or move "
                  "any uncommitted or untracked files first. Branches on origin are kept."))
            : lookup(QT_TRANSLATE_NOOP(
                  "Localizable", "Only merged local branches can be deleted. Branches on origin are kept."));
    auto* box = new QMessageBox(this);
    box->setObjectName(QStringLiteral("gitDeleteConfirmation"));
    box->setIcon(QMessageBox::Warning);
    box->setText(worktree ? lookup(QT_TRANSLATE_NOOP("Localizable", "Delete worktree and branch?"))
                          : lookup(QT_TRANSLATE_NOOP("Localizable", "Delete local branch?")));
    // Four lines: the computer, the place, the branch and what will happen. The reader can tell
    // two equal branch names in different repositories apart before agreeing.
    box->setInformativeText(
        QStringList{scopeTitle(), location, branch.name, explanation}.join(QLatin1Char('\n')));
    box->setTextFormat(Qt::PlainText);
    QPushButton* cancel =
        box->addButton(lookup(QT_TRANSLATE_NOOP("Localizable", "Cancel")), QMessageBox::RejectRole);
    QPushButton* confirm =
        box->addButton(lookup(QT_TRANSLATE_NOOP("Localizable", "Delete")), QMessageBox::DestructiveRole);
    confirm->setObjectName(QStringLiteral("gitConfirmDelete"));
    makeSafeAnswerTheDefault(*box, cancel,
                             worktree ? QT_TRANSLATE_NOOP("Localizable", "Delete Worktree") : QT_TRANSLATE_NOOP("Localizable", "Delete Branch"));
    // finished comes for each way of closing, but only a click on Delete leads on. The branch is
    // cleared after that check, because confirmDelete takes it from the member.
    connect(box, &QMessageBox::finished, this, [this, box, confirm] {
        if (box->clickedButton() == confirm) {
            confirmDelete();
        }
        deleting_.reset();
        // A newer question may already be stored there; this box clears the member only if it
        // still names the box itself.
        if (confirmation_ == box) {
            confirmation_ = nullptr;
        }
    });
    showConfirmation(box);
}

void GitWorkspaceView::confirmDelete() {
    if (!deleting_) {
        return;
    }
    // Taken out of the member in the same step as it is read, so a second call finds nothing and
    // cannot start the deletion twice.
    const GitBranch branch = *std::exchange(deleting_, std::nullopt);
    GitWorkspaceModel::Operation operation{branch.worktreePath ? QStringLiteral("deleteWorktree")
                                                               : QStringLiteral("delete")};
    operation.branch = branch.name;
    // Empty for a plain branch. For a worktree it names the folder, which the "deleteWorktree"
    // operation needs beside the branch.
    operation.path = branch.worktreePath;
    perform(std::move(operation), false);
}

void GitWorkspaceView::requestDiscard(std::optional<QString> path) {
    const std::optional<GitSnapshot>& snapshot = model_.snapshot();
    // The same conditions under which the rows offer the action, tested again because the state
    // may have changed since they were drawn.
    if (!model_.supportsDiscard() || !snapshot || !snapshot->worktreeHead || model_.busy()) {
        return;
    }
    // Fixes what the question is about: the path, the scope and the head of the working tree as
    // they are now. The finished handler keeps its own copy, so a refresh behind the open box does
    // not alter what is sent.
    DiscardRequest request{path, model_.scopeKey(), *snapshot->worktreeHead};
    discarding_ = request;
    // Without a path the whole repository is meant, and its folder is shown instead of a file.
    // visiblePath makes the path presentable; the operation itself gets the unaltered one.
    const QString location = visiblePath(path                  ? *path
                                         : model_.repository() ? model_.repository()->path
                                                               : QString());
    auto* box = new QMessageBox(this);
    box->setObjectName(QStringLiteral("gitDiscardConfirmation"));
    box->setIcon(QMessageBox::Warning);
    box->setTextFormat(Qt::PlainText);
    box->setText(path ? lookup(QT_TRANSLATE_NOOP("Localizable", "Discard unstaged changes?"))
                      : lookup(QT_TRANSLATE_NOOP("Localizable", "Discard all unstaged changes?")));
    box->setInformativeText(
        location + QStringLiteral("\n\n") +
        (path ? lookup(QT_TRANSLATE_NOOP("Localizable",
                                         "Unstaged edits to this file will be discarded. If the file is "
                                         "untracked, it will be deleted. Staged changes are kept."))
              : lookup(QT_TRANSLATE_NOOP("Localizable",
                                         "All unstaged edits in this repository will be discarded, and "
                                         "untracked files will be deleted. Staged changes are kept."))));
    QPushButton* cancel =
        box->addButton(lookup(QT_TRANSLATE_NOOP("Localizable", "Cancel")), QMessageBox::RejectRole);
    QPushButton* confirm = box->addButton(path ? lookup(QT_TRANSLATE_NOOP("Localizable", "Discard"))
                                               : lookup(QT_TRANSLATE_NOOP("Localizable", "Discard all")),
                                          QMessageBox::DestructiveRole);
    confirm->setObjectName(QStringLiteral("gitConfirmDiscard"));
    makeSafeAnswerTheDefault(*box, cancel, path ? QT_TRANSLATE_NOOP("Localizable", "Discard Changes") : QT_TRANSLATE_NOOP("Localizable", "Discard All Changes"));
    // As with deletion, only a click on the confirming button acts; Cancel and Escape end in the
    // same clean-up without it.
    connect(box, &QMessageBox::finished, this, [this, box, confirm, request] {
        if (box->clickedButton() == confirm) {
            confirmDiscard(request);
        }
        discarding_.reset();
        if (confirmation_ == box) {
            confirmation_ = nullptr;
        }
    });
    showConfirmation(box);
}

void GitWorkspaceView::confirmDiscard(const DiscardRequest& request) {
    // The head and the scope go along with the path, so the model can tell whether the repository
    // is still the one the user was asked about.
    run(model_.discard(request.path, request.head, request.context));
}

}  // namespace brimvale
