/*
 * Shows the working tree beside the editor pane and turns clicks and keys in it into model calls.
 * It creates the text view and the separate window and attaches both to the model. The rows are
 * never patched: changes to the tree, document or language queue one rebuild, which makes them
 * again from the model's directories through the recursive addDirectory. Each row keeps its path
 * and kind or status as item data, and activate reads these to open a file, toggle a directory or
 * load a page. An unlisted directory is requested while the rows are built.
 */
#include "git/views/git_files_view.h"

#include "core/launch.h"
#include "core/path_bytes.h"
#include "foundation/controls/tolm_icon.h"
#include "foundation/keyboard/item_opens_by_keys.h"
#include "foundation/localization/app_language.h"
#include "foundation/localization/localized_string.h"
#include "foundation/theme/app_theme.h"
#include "git/views/git_file_editor_pane.h"
#include "git/views/git_file_editor_surface.h"
#include "git/views/git_file_editor_window.h"
#include "git/views/git_symbol_icon.h"
#include "git/workspace/git_file_editor_model.h"
#include "git/workspace/git_workspace_model.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>

namespace brimvale {

namespace {

// A valid status role marks a message row such as "Load More", whose path role then holds the
// directory it belongs to. Entry rows leave the status unset, and the code tells the two apart by
// that.
enum FilesRole { kFilesPathRole = Qt::UserRole + 1, kFilesKindRole, kFilesStatusRole, kFilesIgnoredRole };
// none is set on rows that do nothing when activated, such as "No files".
enum class FilesStatus { none, loadMore, tryAgain };

// The root is the empty path, so "src" in it stays "src" and "a.c" below that becomes "src/a.c",
// with no leading slash.
QString childPath(const QString& parent, const QString& name) {
    return parent.isEmpty() ? name : parent + QLatin1Char('/') + name;
}

// Only a directory's symbol depends on whether it is expanded.
QString entrySymbol(const GitDirectoryEntry& entry, bool expanded) {
    switch (entry.kind) {
        case GitDirectoryEntry::Kind::directory:
            return expanded ? QStringLiteral("folder.fill") : QStringLiteral("folder");
        case GitDirectoryEntry::Kind::file:
            return QStringLiteral("doc.text");
        case GitDirectoryEntry::Kind::link:
            return QStringLiteral("link");
        case GitDirectoryEntry::Kind::repository:
            return QStringLiteral("arrow.triangle.branch");
        case GitDirectoryEntry::Kind::other:
            break;
    }
    return QStringLiteral("doc");
}

}  // namespace

namespace {

// Tells the file view's holders of a new least height whenever the file column lays out anew or
// changes width (its sentences wrap to another number of lines).
class ColumnWatch : public QObject {
public:
    // Owned by the column, so the two go together.
    ColumnWatch(QWidget* column, QWidget* view) : QObject(column), view_(view) { column->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize) {
            // Makes the layouts above ask for minimumSizeHint again, which reads the column's new
            // width.
            view_->updateGeometry();
        }
        // The event is only observed; the column still has to handle it.
        return false;
    }

private:
    QWidget* view_;
};

}  // namespace

GitFilesView::GitFilesView(GitFileEditorModel& editor, Options options, QWidget* parent)
    : QWidget(parent),
      editor_(editor),
      options_(std::move(options)),
      locale_(AppLanguage::current().locale()) {
    setObjectName(QStringLiteral("gitFilesView"));
    // Made without a parent, since it moves between the pane and the window; the destructor
    // deletes it.
    surface_ = new GitFileEditorSurface([this](const QString& text) { editor_.updateDraft(text); });
    window_ = std::make_unique<GitFileEditorWindow>(editor_, *surface_);
    editor_.attachSurface(surface_);
    editor_.attachPresenter(window_.get());
    // The surface starts with whatever the model already holds.
    if (editor_.document()) {
        surface_->load(editor_.draft(), editor_.document()->displayName());
    }

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("gitFilesSplit"));
    split->setChildrenCollapsible(false);
    outer->addWidget(split);

    auto* treeColumn = new QWidget(split);
    treeColumn_ = treeColumn;
    new ColumnWatch(treeColumn, this);
    treeColumn->setMinimumWidth(180);
    treeColumn->setMaximumWidth(330);
    auto* column = new QVBoxLayout(treeColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(12, 10, 12, 0);
    header->setSpacing(6);
    auto* folder = new TolmIcon(QStringLiteral("folder"), 14, treeColumn);
    header->addWidget(folder);
    title_ = new QLabel(treeColumn);
    QFont headline = title_->font();
    headline.setBold(true);
    title_->setFont(headline);
    header->addWidget(title_, 1);
    refresh_ = new QPushButton(treeColumn);
    refresh_->setObjectName(QStringLiteral("gitFilesRefresh"));
    refresh_->setFlat(true);
    refresh_->setIcon(gitSymbolIcon(QStringLiteral("arrow.clockwise"), AppTheme::secondaryText.resolved()));
    connect(refresh_, &QPushButton::clicked, this, [this] { editor_.refresh(); });
    header->addWidget(refresh_);
    column->addLayout(header);
    auto* modeRow = new QHBoxLayout;
    modeRow->setContentsMargins(12, 8, 12, 8);
    modeLabel_ = new QLabel(treeColumn);
    modeRow->addWidget(modeLabel_);
    mode_ = new QComboBox(treeColumn);
    mode_->setObjectName(QStringLiteral("gitFileOpenMode"));
    // Added blank and filled in by retranslate, which addresses them by index: 0 is the workspace
    // and 1 the separate window.
    mode_->addItem(QString());
    mode_->addItem(QString());
    // Chosen before the signal is connected, so showing the stored choice does not write it back.
    // Both callbacks may be absent; without openInWindow the workspace is shown.
    mode_->setCurrentIndex(options_.openInWindow && options_.openInWindow() ? 1 : 0);
    connect(mode_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (options_.setOpenInWindow) {
            options_.setOpenInWindow(index == 1);
        }
    });
    modeRow->addWidget(mode_, 1);
    column->addLayout(modeRow);
    tree_ = new QTreeWidget(treeColumn);
    tree_->setObjectName(QStringLiteral("gitFilesTree"));
    tree_->setHeaderHidden(true);
    tree_->setIndentation(10);
    tree_->setUniformRowHeights(true);
    tree_->setTextElideMode(Qt::ElideMiddle);
    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { activate(item); });
    // Keys end in the same activate as a click, so both follow the same rules.
    new ItemOpensByKeys(tree_, [this](const QModelIndex& index) { activate(tree_->itemFromIndex(index)); });
    // Keeps the model's set of expanded directories in step with the arrows, as the next rebuild
    // expands rows from that set alone.
    connect(tree_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        editor_.setExpanded(item->data(0, kFilesPathRole).toString(), true);
    });
    connect(tree_, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        editor_.setExpanded(item->data(0, kFilesPathRole).toString(), false);
    });
    auto* errorRow = new QVBoxLayout;
    errorRow->setContentsMargins(12, 4, 12, 8);
    errorRow->setSpacing(6);
    treeError_ = new QLabel(treeColumn);
    treeError_->setObjectName(QStringLiteral("gitFilesError"));
    treeError_->setWordWrap(true);
    treeError_->setTextFormat(Qt::PlainText);
    treeError_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    treeError_->hide();
    errorRow->addWidget(treeError_);
    treeTryAgain_ = new QPushButton(treeColumn);
    treeTryAgain_->setObjectName(QStringLiteral("gitFilesTryAgain"));
    treeTryAgain_->hide();
    connect(treeTryAgain_, &QPushButton::clicked, this, [this] {
        // The root is listed under the empty path. The second argument is true if a cursor is
        // held, as for Load More, and false as for a first load; the third is true only for
        // retries.
        const auto found = editor_.directories().find(QString());
        const bool hasCursor = found != editor_.directories().end() && found->second.cursor.has_value();
        // The handler drops the exception; the text the user sees comes from the error kept with
        // the directory.
        launch(editor_.loadDirectory(QString(), hasCursor, true), [](std::exception_ptr) {});
    });
    errorRow->addWidget(treeTryAgain_, 0, Qt::AlignLeft);
    column->addLayout(errorRow);
    column->addWidget(tree_, 1);
    // Takes the tree's room while the tree is hidden.
    column->addStretch(0);
    showIgnored_ = new QCheckBox(treeColumn);
    showIgnored_->setObjectName(QStringLiteral("gitFilesShowIgnored"));
    showIgnored_->setChecked(editor_.showIgnored());
    connect(showIgnored_, &QCheckBox::toggled, this, [this](bool on) { editor_.setShowIgnored(on); });
    auto* toggleRow = new QHBoxLayout;
    toggleRow->setContentsMargins(10, 10, 10, 10);
    toggleRow->addWidget(showIgnored_);
    column->addLayout(toggleRow);
    split->addWidget(treeColumn);

    editorColumn_ = new QStackedWidget(split);
    editorColumn_->setMinimumWidth(270);
    pane_ = new GitFileEditorPane(editor_, *surface_, false, editorColumn_);
    editorColumn_->addWidget(pane_);
    auto* placeholder = new QWidget(editorColumn_);
    auto* placeColumn = new QVBoxLayout(placeholder);
    placeColumn->addStretch(1);
    auto* windowIcon = new TolmIcon(QStringLiteral("macwindow"), 36, placeholder);
    placeColumn->addWidget(windowIcon, 0, Qt::AlignHCenter);
    detachedTitle_ = new QLabel(placeholder);
    detachedTitle_->setAlignment(Qt::AlignCenter);
    QFont big = detachedTitle_->font();
    big.setPixelSize(18);
    big.setBold(true);
    detachedTitle_->setFont(big);
    placeColumn->addWidget(detachedTitle_);
    auto* placeButtons = new QHBoxLayout;
    placeButtons->addStretch(1);
    bringForward_ = new QPushButton(placeholder);
    bringForward_->setObjectName(QStringLiteral("gitFileBringForward"));
    connect(bringForward_, &QPushButton::clicked, this, [this] { editor_.popOut(); });
    returnButton_ = new QPushButton(placeholder);
    returnButton_->setObjectName(QStringLiteral("gitFileReturn"));
    connect(returnButton_, &QPushButton::clicked, this, [this] { editor_.returnToWorkspace(true); });
    placeButtons->addWidget(bringForward_);
    placeButtons->addWidget(returnButton_);
    placeButtons->addStretch(1);
    placeColumn->addLayout(placeButtons);
    placeColumn->addStretch(1);
    // Added second, after the pane: updateEditorColumn picks the pages by these positions.
    editorColumn_->addWidget(placeholder);
    split->addWidget(editorColumn_);
    // Extra width goes to the editor; the tree column keeps its size within its 180 to 330 limits.
    split->setStretchFactor(1, 1);
    split->setSizes({235, 600});

    connect(&editor_, &GitFileEditorModel::treeChanged, this, &GitFilesView::scheduleRebuild);
    connect(&editor_, &GitFileEditorModel::documentChanged, this, &GitFilesView::scheduleRebuild);
    // A state change only switches the tree on or off and picks the page, so the rows are not made
    // again.
    connect(&editor_, &GitFileEditorModel::stateChanged, this, [this] {
        tree_->setEnabled(!editor_.saving() && !editor_.opening());
        updateEditorColumn();
    });
    retranslate();
    updateEditorColumn();
    scheduleRebuild();
}

// The order matters. The model first lets go of both objects, so it cannot call them while they
// are destroyed. The window goes next, because its destructor still uses the text view and takes
// it out of the window; the view goes last. Its pointer is null if a parent has already deleted
// it.
GitFilesView::~GitFilesView() {
    editor_.attachSurface(nullptr);
    editor_.attachPresenter(nullptr);
    window_.reset();
    delete surface_.data();
}

// QT_TRANSLATE_NOOP only marks a key for extraction and returns it unchanged; the translation
// happens here, for the cached locale_.
QString GitFilesView::lookup(const char* key) const {
    return localizedStringForLocale(QString::fromUtf8(key), locale_);
}

// Accessible names are read back from texts set just before, so each pair must stay in this order.
// The rows are rebuilt because "Ignored", "Load More" and the like are stored in them already
// translated.
void GitFilesView::retranslate() {
    title_->setText(lookup(QT_TRANSLATE_NOOP("Localizable", "Working tree files")));
    tree_->setAccessibleName(title_->text());
    refresh_->setToolTip(lookup(QT_TRANSLATE_NOOP("Localizable", "Refresh files")));
    refresh_->setAccessibleName(refresh_->toolTip());
    modeLabel_->setText(lookup(QT_TRANSLATE_NOOP("Localizable", "Open files in")));
    mode_->setAccessibleName(modeLabel_->text());
    mode_->setItemText(0, lookup(QT_TRANSLATE_NOOP("Localizable", "Git workspace")));
    mode_->setItemText(1, lookup(QT_TRANSLATE_NOOP("Localizable", "Separate window")));
    showIgnored_->setText(lookup(QT_TRANSLATE_NOOP("Localizable", "Show Git-ignored items")));
    detachedTitle_->setText(lookup(QT_TRANSLATE_NOOP("Localizable", "File open in separate window")));
    bringForward_->setText(lookup(QT_TRANSLATE_NOOP("Localizable", "Bring Window Forward")));
    returnButton_->setText(lookup(QT_TRANSLATE_NOOP("Localizable", "Return to Git Workspace")));
    treeTryAgain_->setText(lookup(QT_TRANSLATE_NOOP("Localizable", "Try Again")));
    scheduleRebuild();
}

QString GitFilesView::shownError(const QString& error) const {
    return GitWorkspaceModel::localizedMessage(
        error, [this](const QString& line) { return localizedStringForLocale(line, locale_); });
}

void GitFilesView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // The cached locale has to change first, as every lookup in retranslate uses it.
        locale_ = AppLanguage::current().locale();
        retranslate();
    }
}

void GitFilesView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // addDirectory starts no loads while the view is hidden, so directories still unlisted are
    // requested by this rebuild.
    scheduleRebuild();
}

void GitFilesView::updateEditorColumn() {
    editorColumn_->setCurrentIndex(editor_.detached() ? 1 : 0);
}

// Several signals in one turn lead to a single rebuild. The delay also keeps the rows alive while
// the tree is still handling the click that caused the change, since clearing it there would
// delete the clicked item.
void GitFilesView::scheduleRebuild() {
    if (rebuildQueued_) {
        return;
    }
    rebuildQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the rebuild, so a change signalled during it queues another.
        rebuildQueued_ = false;
        rebuild();
    });
}

void GitFilesView::rebuild() {
    const int scroll = tree_->verticalScrollBar() ? tree_->verticalScrollBar()->value() : 0;
    // The rows made anew keep the user's row current and selected: cleared, the tree made its
    // first row current, and the next Down went on from there (a file opened from the keyboard
    // remakes the tree as it opens).
    const auto pathOf = [](const QTreeWidgetItem* item) {
        return item != nullptr && !item->data(0, kFilesStatusRole).isValid()
                   ? std::optional<QString>(item->data(0, kFilesPathRole).toString())
                   : std::nullopt;
    };
    const std::optional<QString> current = pathOf(tree_->currentItem());
    QStringList selected;
    for (const QTreeWidgetItem* item : tree_->selectedItems()) {
        if (const std::optional<QString> path = pathOf(item)) {
            selected.append(*path);
        }
    }
    // Expanding rows below would otherwise emit itemExpanded and send the model its own state
    // back.
    tree_->blockSignals(true);
    tree_->clear();
    addDirectory(nullptr, QString());
    for (const QString& path : selected) {
        if (QTreeWidgetItem* item = itemFor(path)) {
            item->setSelected(true);
        }
    }
    if (QTreeWidgetItem* item = current ? itemFor(*current) : nullptr) {
        // NoUpdate moves the current row without touching the selection just restored; a plain
        // setCurrentItem would change it.
        tree_->selectionModel()->setCurrentIndex(tree_->indexFromItem(item), QItemSelectionModel::NoUpdate);
    }
    tree_->blockSignals(false);
    // Set once the rows exist. The bar clamps the value to its range if the tree has become
    // shorter.
    tree_->verticalScrollBar()->setValue(scroll);
}

// Adds the listed entries of one directory below parent, or at the top level when it is null, then
// at most one message row. If "src" lists two files and has a cursor, it gets two file rows and a
// "Load More" row whose path is "src".
void GitFilesView::addDirectory(QTreeWidgetItem* parent, const QString& path) {
    const auto add = [this, parent](const QString& text) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
        item->setText(0, text);
        return item;
    };
    // A shown directory loads its first page once; the model ignores repeats.
    if (isVisible() && !editor_.directories().count(path) && !editor_.loadingDirectories().contains(path)) {
        // Put off to the next turn, so a load cannot change the directories while they are being
        // walked here. The path is captured by value because the caller's string may be gone by
        // then.
        QTimer::singleShot(0, this, [this, path] {
            launch(editor_.loadDirectory(path, false, false), [](std::exception_ptr) {});
        });
    }
    const auto found = editor_.directories().find(path);
    if (found != editor_.directories().end()) {
        for (const GitDirectoryEntry& entry : found->second.entries) {
            const QString relative = childPath(path, entry.name);
            const bool isDirectory = entry.kind == GitDirectoryEntry::Kind::directory;
            const bool expanded = isDirectory && editor_.expanded().contains(relative);
            // Bytes of a name that are not UTF-8 read as "\xE9", as in the change lists.
            const QString shownName = visiblePath(entry.name);
            QTreeWidgetItem* item = add(shownName);
            // The unaltered path goes into the item data and is what the model is given. The shown
            // text may have escaped bytes or a suffix, so it cannot serve as a key.
            item->setData(0, kFilesPathRole, relative);
            item->setData(0, kFilesKindRole, static_cast<int>(entry.kind));
            // An unset flag counts as not ignored.
            item->setData(0, kFilesIgnoredRole, entry.ignored.value_or(false));
            item->setToolTip(0, visiblePath(relative));
            const QColor color =
                isDirectory ? AppTheme::accent.resolved() : AppTheme::secondaryText.resolved();
            item->setIcon(0, gitSymbolIcon(entrySymbol(entry, expanded), color));
            if (entry.ignored.value_or(false)) {
                item->setText(0, shownName + QStringLiteral("  \u2014 ") +
                                     lookup(QT_TRANSLATE_NOOP("Localizable", "Ignored")));
            }
            // The open file is tinted through its background, apart from the selection, so it
            // stays marked when another row is selected.
            if (editor_.document() && editor_.document()->path == relative) {
                QColor selected = AppTheme::accent.resolved();
                selected.setAlphaF(0.18);
                item->setBackground(0, selected);
            }
            if (isDirectory) {
                // A collapsed directory has no child rows yet, so without this policy it would
                // have no arrow to open it with.
                item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
                // Only expanded directories are descended into, so a collapsed one is neither
                // filled nor requested.
                if (expanded) {
                    addDirectory(item, relative);
                    item->setExpanded(true);
                }
            }
        }
    }
    // A failure of the root is shown in the label above the tree and not as a row, hence the
    // return below. As soon as a retry is loading, failed is false again and the tree comes back
    // with its "Loading…" row.
    if (parent == nullptr) {
        const bool failed = !editor_.loadingDirectories().contains(path) &&
                            found != editor_.directories().end() && found->second.error.has_value();
        treeError_->setText(failed ? shownError(*found->second.error) : QString());
        treeError_->setVisible(failed);
        treeTryAgain_->setVisible(failed);
        // An empty tree, and the choices of how to list and open its files, would only take the
        // room the sentence needs on a short page.
        tree_->setVisible(!failed);
        modeLabel_->setVisible(!failed);
        mode_->setVisible(!failed);
        showIgnored_->setVisible(!failed);
        if (failed) {
            return;
        }
    }
    QTreeWidgetItem* status = nullptr;
    // The order of these cases decides the row. Loading comes before an old error, so a retry
    // shows progress. An error comes before a cursor, so a failed page offers "Try Again" rather
    // than "Load More". "No files" needs an empty list with no cursor, since a cursor offers
    // another page. A directory neither loading nor known gets no row.
    if (editor_.loadingDirectories().contains(path)) {
        status = add(lookup(QT_TRANSLATE_NOOP("Localizable", "Loading\u2026")));
    } else if (found == editor_.directories().end()) {
        return;
    } else if (found->second.error) {
        const QString error = shownError(*found->second.error);
        status =
            add(error + QStringLiteral(" \u2014 ") + lookup(QT_TRANSLATE_NOOP("Localizable", "Try Again")));
        status->setToolTip(0, error);
        status->setData(0, kFilesStatusRole, static_cast<int>(FilesStatus::tryAgain));
    } else if (found->second.cursor) {
        status = add(lookup(QT_TRANSLATE_NOOP("Localizable", "Load More")));
        status->setData(0, kFilesStatusRole, static_cast<int>(FilesStatus::loadMore));
        status->setForeground(0, AppTheme::linkColor.resolved());
    } else if (found->second.entries.empty()) {
        status = add(lookup(QT_TRANSLATE_NOOP("Localizable", "No files")));
    }
    if (status != nullptr) {
        status->setData(0, kFilesPathRole, path);
        // A row without an action still gets a valid status; without it, itemFor and activate
        // would take it for an entry.
        if (!status->data(0, kFilesStatusRole).isValid()) {
            status->setData(0, kFilesStatusRole, static_cast<int>(FilesStatus::none));
            status->setForeground(0, AppTheme::secondaryText.resolved());
        }
    }
}

QSize GitFilesView::minimumSizeHint() const {
    QSize least = QWidget::minimumSizeHint();
    // The splitter between the columns does not pass on how tall wrapped text needs to be.
    if (QLayout* column = treeColumn_->layout(); column != nullptr && column->hasHeightForWidth()) {
        // Wrapped text needs more lines in a narrower column, so the height is asked for at the
        // present width. If the hint is 200 and the column needs 260, the result is 260.
        least.setHeight(std::max(least.height(), column->minimumHeightForWidth(treeColumn_->width())));
    }
    return least;
}

void GitFilesView::showOpenDocument() {
    if (!editor_.document()) {
        return;
    }
    if (QTreeWidgetItem* item = itemFor(editor_.document()->path)) {
        // Has an effect only when the file has a row, so its directory must be listed and
        // expanded. It emits no itemClicked, so the file is not opened again.
        tree_->setCurrentItem(item);
    }
}

// Walks the rows in order, collapsed branches included. Message rows are passed over because "Load
// More" inside "src" carries the same path as the "src" row itself.
QTreeWidgetItem* GitFilesView::itemFor(const QString& path) const {
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        if ((*it)->data(0, kFilesPathRole).toString() == path &&
            !(*it)->data(0, kFilesStatusRole).isValid()) {
            return *it;
        }
    }
    return nullptr;
}

void GitFilesView::activate(QTreeWidgetItem* item) {
    // Repeats the condition that disables the tree, so a call that arrives by another way cannot
    // start a second open or interrupt a save.
    if (item == nullptr || editor_.saving() || editor_.opening()) {
        return;
    }
    const QString path = item->data(0, kFilesPathRole).toString();
    const QVariant status = item->data(0, kFilesStatusRole);
    if (status.isValid()) {
        const auto found = editor_.directories().find(path);
        // Tells a retry whether a cursor is held, so a failure on a later page is not asked for in
        // the same way as one on the first.
        const bool hasCursor = found != editor_.directories().end() && found->second.cursor.has_value();
        switch (static_cast<FilesStatus>(status.toInt())) {
            case FilesStatus::loadMore:
                launch(editor_.loadDirectory(path, true, false), [](std::exception_ptr) {});
                break;
            case FilesStatus::tryAgain:
                launch(editor_.loadDirectory(path, hasCursor, true), [](std::exception_ptr) {});
                break;
            case FilesStatus::none:
                break;
        }
        return;
    }
    const auto kind = static_cast<GitDirectoryEntry::Kind>(item->data(0, kFilesKindRole).toInt());
    if (kind == GitDirectoryEntry::Kind::directory) {
        // Changes the model's set and not the row; the row is expanded or collapsed when the tree
        // is rebuilt from that set.
        editor_.setExpanded(path, !editor_.expanded().contains(path));
        return;
    }
    // The entry is put together again from the row's data, so nothing points into the model's
    // lists, which may have changed since the row was made.
    GitDirectoryEntry entry;
    entry.kind = kind;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // "src/main/a.c" has its last slash at 8, so the name is "a.c" from 9 on; a path without a
    // slash is the name itself.
    entry.name = slash < 0 ? path : path.mid(slash + 1);
    if (item->data(0, kFilesIgnoredRole).toBool()) {
        // Left unset otherwise, so an entry whose flag was false and one whose flag was unknown
        // look the same to open.
        entry.ignored = true;
    }
    // The choice is read at each opening, so a new mode applies from the next file. Links,
    // repositories and other kinds are passed on as well, with their kind in the entry.
    editor_.open(path, entry, options_.openInWindow && options_.openInWindow());
}

}  // namespace brimvale
