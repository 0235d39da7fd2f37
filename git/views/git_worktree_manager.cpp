/*
 * Lists a repository's worktrees and branches, lets the user tick them, and carries the ticked
 * ones into deletion. Three optional or plain fields drive the screen: the ticks, the targets
 * awaiting confirmation and the targets under review; handlers change them and then call
 * rebuild(), which makes the list or confirmation again from scratch. Signals from the model
 * arrive in modelChanged(), which refreshes what can be ticked before rebuilding, or closes the
 * view when the scope has moved on. Deletion runs from beginDeletion() either to an embedded
 * review view or through a confirmation to confirmDeletion(), which queues the operations on the
 * model. The sheet at the end hosts the same widget in a dialog.
 */
#include "git/views/git_worktree_manager.h"

#include "core/launch.h"
#include "foundation/localization/localized_string.h"
#include "foundation/theme/app_theme.h"
#include "git/views/git_delete_review_view.h"
#include "git/views/git_symbol_icon.h"
#include "git/views/git_worktree_manager_rules.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace brimvale {
namespace {

QFont managerFont(const QFont& base, int pixels, QFont::Weight weight = QFont::Normal) {
    QFont font = base;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// Setting a colour by role alone covers the active, inactive and disabled groups together, so a
// label coloured here keeps that colour when its row or the whole body is disabled.
void managerTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

QLabel* managerLabel(const QString& text, const QFont& font, QWidget* parent = nullptr) {
    auto* label = new QLabel(text, parent);
    // Branch names and paths are shown as typed; with automatic format detection, a name that
    // holds markup could be rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    // Clicks on the text fall through to the widget beneath, which lets a whole list row act as
    // one button.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QLabel* symbolLabel(const QString& symbol, const QColor& color, int size) {
    auto* icon = new QLabel;
    icon->setPixmap(gitSymbolIcon(symbol, color, size).pixmap(size, size));
    // The label is two pixels larger than the symbol each way, so a 16 pixel symbol sits centred
    // in an 18 by 18 box with one pixel free on each side.
    icon->setFixedSize(size + 2, size + 2);
    icon->setAlignment(Qt::AlignCenter);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    return icon;
}

// A list row that toggles its target: the whole row takes clicks, its labels do not.
class WorktreeManagerRow : public QAbstractButton {
public:
    explicit WorktreeManagerRow(QWidget* parent = nullptr) : QAbstractButton(parent) {
        // Checkable only so that isChecked() can carry the tick for painting; the manager sets it
        // when it builds the row.
        setCheckable(true);
        setFocusPolicy(Qt::StrongFocus);
        // Hover repaints the row when the pointer enters or leaves, which the underMouse() test in
        // paintEvent() depends on.
        setAttribute(Qt::WA_Hover);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }

    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QAbstractButton::sizeHint(); }
    // A minimum width of zero lets a row shrink below the width of its labels. The list has no
    // horizontal scroll bar, so a wide row could not be scrolled into view. The height still comes
    // from the layout, so no line of text is squeezed out.
    QSize minimumSizeHint() const override {
        return layout() ? QSize(0, layout()->minimumSize().height()) : QAbstractButton::minimumSizeHint();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Half a pixel of inset keeps the antialiased edge inside the widget: a 200 by 40 row
        // paints from 0.5 to 199.5 across and from 0.5 to 39.5 down.
        const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (isChecked() || (underMouse() && isEnabled())) {
            QColor fill = AppTheme::accent.resolved();
            // A ticked row gets the stronger tint whether or not the pointer is over it; 0.05 is
            // left for an enabled, unticked row under the pointer.
            fill.setAlphaF(isChecked() ? 0.10 : 0.05);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawRoundedRect(area, 6, 6);
        }
        if (hasFocus()) {
            QPen ring(palette().color(QPalette::Highlight));
            ring.setWidthF(1.5);
            painter.setPen(ring);
            painter.setBrush(Qt::NoBrush);
            // One more pixel of inset puts the ring's centre line at 1.5, so its 1.5 pixel pen
            // covers 0.75 to 2.25 and is not clipped at the widget's edge.
            painter.drawRoundedRect(area.adjusted(1, 1, -1, -1), 6, 6);
        }
    }
    // The state follows the manager's selection, not the click.
    void nextCheckState() override {}
};

}  // namespace

// The scope is recorded once, here, and modelChanged() compares against it for the life of the
// widget. The model is held by reference and must outlive the manager. The widgets that
// updateHeader() and rebuild() write to have to exist before the closing call to rebuild().
GitWorktreeManager::GitWorktreeManager(GitWorkspaceModel& model, std::function<void()> onDone,
                                       std::function<void()> dismiss, const QLocale& locale, QWidget* parent)
    : QWidget(parent), model_(model), onDone_(std::move(onDone)), dismiss_(std::move(dismiss)), locale_(locale),
      scope_(model.scopeKey()) {
    setObjectName(QStringLiteral("gitWorktreeManager"));
    setMinimumSize(520, 400);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    title_ = new QLabel;
    title_->setObjectName(QStringLiteral("gitWorktreeManagerTitle"));
    title_->setFont(managerFont(font(), 13, QFont::DemiBold));
    titles->addWidget(title_);
    subtitle_ = new QLabel;
    subtitle_->setTextFormat(Qt::PlainText);
    subtitle_->setFont(managerFont(font(), 11));
    managerTextColor(subtitle_, AppTheme::secondaryText.resolved());
    titles->addWidget(subtitle_);
    header->addLayout(titles);
    header->addStretch(1);
    done_ = new QPushButton(lookup(QT_TRANSLATE_NOOP("Localizable", "Done")));
    done_->setObjectName(QStringLiteral("gitWorktreeManagerDone"));
    // Push buttons inside a QDialog are auto-default, so Enter could press one of them. Each
    // button in this view turns that off, which matters most for the ones that delete.
    done_->setAutoDefault(false);
    connect(done_, &QPushButton::clicked, this, [this] { finish(); });
    header->addWidget(done_, 0, Qt::AlignVCenter);
    column->addLayout(header);

    content_ = new QVBoxLayout;
    content_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(content_, 1);

    errorArea_ = new QScrollArea;
    errorArea_->setWidgetResizable(true);
    errorArea_->setFrameShape(QFrame::NoFrame);
    // A long message scrolls within 72 pixels instead of pushing the list out of the window.
    errorArea_->setMaximumHeight(72);
    errorArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    error_ = new QLabel;
    error_->setObjectName(QStringLiteral("gitWorktreeManagerError"));
    error_->setTextFormat(Qt::PlainText);
    error_->setWordWrap(true);
    error_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    error_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    error_->setFont(managerFont(font(), 11));
    // Deeper than the platform's red, so the caption reads on white.
    managerTextColor(error_, QColor(0xC4, 0x14, 0x1B));
    errorArea_->setWidget(error_);
    column->addWidget(errorArea_);

    // Filled before the first rebuild(), since the list reads it to decide whether to offer
    // "Select all" and what that button covers.
    deletable_ = gitDeletableTargets(model_.snapshot(), model_.supportsReviewedDelete());
    // The braced list needs one common type, so a signal can join it only if it has the same
    // signature as the others. Each of them leads to the same full refresh.
    for (auto signal : {&GitWorkspaceModel::repositoryChanged, &GitWorkspaceModel::remoteChanged,
                        &GitWorkspaceModel::repositoriesChanged, &GitWorkspaceModel::snapshotChanged,
                        &GitWorkspaceModel::busyChanged, &GitWorkspaceModel::errorChanged}) {
        connect(&model_, signal, this, [this] { modelChanged(); });
    }
    rebuild();
}

GitWorktreeManager::~GitWorktreeManager() = default;

// The key is the English text itself. QT_TRANSLATE_NOOP at the call sites only marks the literal
// for extraction and returns it unchanged; the translation happens here, in the locale given to
// the constructor and not the application's.
QString GitWorktreeManager::lookup(const char* key) const {
    return localizedStringForLocale(QString::fromUtf8(key), locale_);
}

// The mode is derived from the two optionals and not stored, so it cannot drift from them. A
// review takes precedence, and with neither set the list is shown.
GitWorktreeManager::Mode GitWorktreeManager::mode() const {
    if (reviewing_) {
        return Mode::review;
    }
    return confirmation_ ? Mode::confirmation : Mode::list;
}

// Targets are matched by value, so a tick survives the rows being rebuilt. The clicked row does
// not change its own state; the rebuild replaces it with one drawn from the new selection.
void GitWorktreeManager::toggle(const GitDeleteTarget& target) {
    auto found = std::find(selected_.begin(), selected_.end(), target);
    if (found != selected_.end()) {
        selected_.erase(found);
    } else {
        selected_.push_back(target);
    }
    rebuild();
}

// The argument is the present state, not the wanted one. With three deletable targets all ticked
// it is true and the selection is emptied; with two of three ticked it is false and all three
// become selected.
void GitWorktreeManager::toggleAll(bool allSelected) {
    selected_ = allSelected ? std::vector<GitDeleteTarget>{} : deletable_;
    rebuild();
}

void GitWorktreeManager::beginDeletion() {
    // The ticks alone are not the request: the deletable list and the branch option shape the
    // targets too. An empty result leaves the list as it is.
    std::vector<GitDeleteTarget> targets = gitDeletionTargets(deletable_, selected_, includeBranches_);
    if (targets.empty()) {
        return;
    }
    if (model_.supportsReviewedDelete()) {
        setMode(std::nullopt, std::move(targets));
    } else {
        setMode(std::move(targets), std::nullopt);
    }
}

// Taken by value because the confirm button passes the contents of confirmation_, and the
// setMode() call below clears that field before the targets are turned into operations.
void GitWorktreeManager::confirmDeletion(std::vector<GitDeleteTarget> targets) {
    // Read now and carried into the deferred work, so a scope change between the click and a later
    // request can be noticed.
    const QString confirmedScope = model_.scopeKey();
    setMode(std::nullopt, std::nullopt);
    // The requests start on the next turn of the event loop, one per row, each only while the
    // scope is still the one confirmed; the first failure stops the rest and stays on the error line.
    QTimer::singleShot(0, &model_, [&model = model_, confirmedScope,
                                    operations = gitUnreviewedDeleteOperations(targets)]() mutable {
        // The coroutine lambda captures nothing and receives everything as parameters, which are
        // kept in the coroutine's own frame. Captures would belong to the lambda object, and that
        // temporary is gone once the coroutine first suspends.
        launch(
            [](GitWorkspaceModel& target, QPointer<GitWorkspaceModel> alive, QString scope,
               std::vector<GitWorkspaceModel::Operation> pending) -> QCoro::Task<> {
                for (GitWorkspaceModel::Operation& operation : pending) {
                    // The pointer has to be tested first: target is a plain reference, and the
                    // model may have been destroyed while the previous request was awaited. The
                    // test runs before each operation, so if the scope changes during the second
                    // of four, the third and fourth are not sent.
                    if (!alive || target.scopeKey() != scope) {
                        co_return;
                    }
                    QCoro::Task<bool> running = target.perform(std::move(operation));
                    const bool done = co_await std::move(running);
                    if (!done) {
                        co_return;
                    }
                }
            }(model, QPointer<GitWorkspaceModel>(&model), confirmedScope, std::move(operations)),
            [](std::exception_ptr) {});
    });
}

// An empty std::function throws when called, so each is tested first. The way back is preferred
// here, while a change of scope prefers dismiss_, because then the whole view is out of date.
void GitWorktreeManager::finish() {
    if (onDone_) {
        onDone_();
    } else if (dismiss_) {
        dismiss_();
    }
}

void GitWorktreeManager::modelChanged() {
    if (dismissed_) {
        return;
    }
    if (model_.scopeKey() != scope_) {
        // Set before the callback, so that further signals from the same change, or ones raised
        // while closing, return at the top and do not run it again.
        dismissed_ = true;
        if (dismiss_) {
            dismiss_();
        } else if (onDone_) {
            onDone_();
        }
        return;
    }
    std::vector<GitDeleteTarget> deletable = gitDeletableTargets(model_.snapshot(), model_.supportsReviewedDelete());
    // Ticks are filtered only when the deletable list differs, so a signal such as busyChanged
    // leaves the selection alone. The filter must run before rebuild(), which draws the ticks and
    // the count from it.
    if (deletable != deletable_) {
        deletable_ = std::move(deletable);
        selected_ = gitKeptSelection(selected_, deletable_);
    }
    rebuild();
}

// Both states are replaced on each call, so passing nullopt twice means back to the list. The
// ticks are not touched here, which is why leaving a confirmation shows the same rows ticked as
// before.
void GitWorktreeManager::setMode(std::optional<std::vector<GitDeleteTarget>> confirmation,
                                 std::optional<std::vector<GitDeleteTarget>> reviewing) {
    confirmation_ = std::move(confirmation);
    // Must be worked out before reviewing_ is overwritten on the next line. Only the step from no
    // review to a review creates a view; a call made during a review keeps the existing one.
    const bool startReview = reviewing.has_value() && !reviewing_;
    reviewing_ = std::move(reviewing);
    if (!reviewing_ && review_) {
        // Possibly inside the review's own callback: it goes once that returns.
        review_->hide();
        content_->removeWidget(review_);
        review_->deleteLater();
        // Cleared by hand because the deferred delete leaves the object alive for now, and a
        // QPointer goes null only on destruction. Until then review() would still return the
        // closed view.
        review_ = nullptr;
    }
    if (startReview) {
        // The callbacks hold a guarded pointer, so one that runs after the manager is gone does
        // nothing.
        QPointer<GitWorktreeManager> self(this);
        review_ = new GitDeleteReviewView(
            model_, *reviewing_, true,
            [self] {
                if (self) {
                    self->setMode(std::nullopt, std::nullopt);
                }
            },
            [self] {
                if (self) {
                    // This callback drops the ticks, unlike the one before it, which returns to
                    // the list with them intact. Clearing comes first because setMode() rebuilds
                    // the list from the selection.
                    self->selected_.clear();
                    self->setMode(std::nullopt, std::nullopt);
                }
            },
            locale_, this);
    }
    rebuild();
}

void GitWorktreeManager::updateHeader() {
    const Mode current = mode();
    title_->setText(current == Mode::list ? lookup(QT_TRANSLATE_NOOP("Localizable", "Worktrees and branches"))
                                          : lookup(QT_TRANSLATE_NOOP("Localizable", "Delete selected items?")));
    subtitle_->setText(model_.computerName() + QStringLiteral(" \u00b7 ") +
                       (model_.repository() ? model_.repository()->name : QString()));
    // During a review the way back is through the review view's own callbacks, so this button is
    // hidden.
    done_->setVisible(current != Mode::review);
    const std::optional<QString>& error = model_.error();
    errorArea_->setVisible(error.has_value());
    error_->setText(
        model_.errorText([this](const QString& line) { return localizedStringForLocale(line, locale_); }));
}

// Safe to call from any handler after a state change, and needed after each one, since nothing
// else redraws the rows, the count or the enabled states.
void GitWorktreeManager::rebuild() {
    updateHeader();
    // The content is made again for each change; the old one may hold the button being clicked.
    if (body_) {
        body_->hide();
        content_->removeWidget(body_);
        body_->deleteLater();
        body_ = nullptr;
    }
    switch (mode()) {
    case Mode::review:
        // The review is added once and then left in place. Model signals during a review reach
        // this point repeatedly, and making the view again would lose its state.
        if (review_ && content_->indexOf(review_) < 0) {
            content_->addWidget(review_);
            review_->show();
        }
        break;
    case Mode::confirmation:
        body_ = buildConfirmation();
        break;
    case Mode::list:
        body_ = buildList();
        break;
    }
    if (body_) {
        content_->addWidget(body_);
        // At once, not on the next turn of the event loop, so what was just clicked has its answer.
        if (isVisible()) {
            body_->show();
        }
    }
    // Everything but an embedded review (which guards its own controls) waits while the model works.
    for (QWidget* child : {static_cast<QWidget*>(done_), static_cast<QWidget*>(body_.data())}) {
        if (child) {
            // Disabling a parent does not erase what its children were set to. When the body is
            // enabled again, a row that cannot be ticked and a delete button with no selection
            // stay disabled.
            child->setEnabled(!model_.busy());
        }
    }
}

QWidget* GitWorktreeManager::sectionTitle(const QString& text) {
    auto* label = new QLabel(text);
    label->setFont(managerFont(font(), 11, QFont::DemiBold));
    managerTextColor(label, AppTheme::secondaryText.resolved());
    label->setContentsMargins(4, 8, 0, 2);
    return label;
}

// Reads the selection, the deletable list and the model's snapshot, and returns a body without a
// parent; rebuild() adds it to the layout, which takes it over.
QWidget* GitWorktreeManager::buildList() {
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("gitWorktreeManagerList"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const std::optional<GitSnapshot>& snapshot = model_.snapshot();
    // Without a snapshot or its storage figures the body is only blank space, with no rows and no
    // delete button, until a model signal brings them.
    if (!snapshot || !snapshot->storage) {
        column->addStretch(1);
        return body;
    }
    const GitStorage& storage = *snapshot->storage;
    // The interface font's digits share one width, so sizes line up without a font feature.
    const QFont digits = managerFont(font(), 12);

    auto* total = new QHBoxLayout;
    total->addWidget(managerLabel(lookup(QT_TRANSLATE_NOOP("Localizable", "Project total")), managerFont(font(), 12, QFont::Medium)));
    QLabel* totalSize = managerLabel(gitStorageSizeText(storage.totalBytes, storage.calculating, locale_), digits);
    totalSize->setObjectName(QStringLiteral("gitWorktreeManagerTotal"));
    total->addWidget(totalSize);
    total->addStretch(1);
    if (!deletable_.empty()) {
        // True only if each deletable target is ticked. The value fixes both the caption and what
        // the click does; it cannot go stale, because a change of the ticks builds a new button.
        const bool all = std::all_of(deletable_.begin(), deletable_.end(), [this](const GitDeleteTarget& target) {
            return std::find(selected_.begin(), selected_.end(), target) != selected_.end();
        });
        auto* selectAll = new QPushButton(all ? lookup(QT_TRANSLATE_NOOP("Localizable", "Deselect all"))
                                              : lookup(QT_TRANSLATE_NOOP("Localizable", "Select all")));
        selectAll->setObjectName(QStringLiteral("gitWorktreeManagerSelectAll"));
        selectAll->setAutoDefault(false);
        connect(selectAll, &QPushButton::clicked, this, [this, all] { toggleAll(all); });
        total->addWidget(selectAll);
    }
    column->addLayout(total);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("gitWorktreeManagerRows"));
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* rowsWidget = new QWidget;
    rowsWidget->setAutoFillBackground(true);
    QPalette rowsPalette = rowsWidget->palette();
    rowsPalette.setColor(QPalette::Window, AppTheme::cardBackground.resolved());
    rowsWidget->setPalette(rowsPalette);
    auto* rows = new QVBoxLayout(rowsWidget);
    rows->setContentsMargins(8, 0, 8, 8);
    rows->setSpacing(2);
    rows->addWidget(sectionTitle(lookup(QT_TRANSLATE_NOOP("Localizable", "Local worktrees"))));
    const bool reviewed = model_.supportsReviewedDelete();
    for (const GitWorktree& worktree : storage.worktrees) {
        rows->addWidget(worktreeRow(worktree, gitStorageSizeText(worktree.bytes, storage.calculating, locale_),
                                    gitWorktreeSelectable(worktree, reviewed)));
    }
    const std::vector<GitBranch> branches = gitManagerLocalBranches(snapshot);
    if (!branches.empty()) {
        rows->addWidget(sectionTitle(lookup(QT_TRANSLATE_NOOP("Localizable", "Local branches"))));
        for (const GitBranch& branch : branches) {
            rows->addWidget(branchRow(branch));
        }
    }
    rows->addStretch(1);
    scroll->setWidget(rowsWidget);
    column->addWidget(scroll, 1);

    QLabel* note = managerLabel(lookup(QT_TRANSLATE_NOOP("Localizable", "Project total includes shared Git data and all local worktrees.")),
                                managerFont(font(), 11));
    note->setWordWrap(true);
    managerTextColor(note, AppTheme::secondaryText.resolved());
    column->addWidget(note);

    // Offered only when the ticks include a worktree with a branch, since otherwise there is no
    // associated branch to decide about.
    if (gitSelectionHasWorktreeBranch(selected_)) {
        // An older peer removes a worktree only together with its (merged) branch, so the option
        // is on and fixed there.
        auto* option = new QCheckBox(reviewed ? lookup(QT_TRANSLATE_NOOP("Localizable", "Also delete associated branches"))
                                              : lookup(QT_TRANSLATE_NOOP("Localizable", "Also delete associated merged branches")));
        option->setObjectName(QStringLiteral("gitWorktreeManagerIncludeBranches"));
        if (!reviewed) {
            // The field itself is set, not just the box, because beginDeletion() reads the field.
            // It stays on afterwards, even when the option is no longer shown.
            includeBranches_ = true;
        }
        option->setChecked(includeBranches_);
        option->setEnabled(reviewed);
        // Connected after setChecked(), so the initial state does not come back as a user change.
        // No rebuild is needed, as the box already shows its new state.
        connect(option, &QCheckBox::toggled, this, [this](bool on) { includeBranches_ = on; });
        column->addWidget(option);
    }

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    auto* remove = new QPushButton(lookup(QT_TRANSLATE_NOOP("Localizable", "Delete selected")) + QStringLiteral(" (") +
                                   locale_.toString(static_cast<qlonglong>(selected_.size())) + QStringLiteral(")"));
    remove->setObjectName(QStringLiteral("gitWorktreeManagerDelete"));
    remove->setAutoDefault(false);
    remove->setEnabled(!selected_.empty());
    managerTextColor(remove, QColor(0xC4, 0x14, 0x1B));
    QPalette destructive = remove->palette();
    destructive.setColor(QPalette::ButtonText, QColor(0xC4, 0x14, 0x1B));
    remove->setPalette(destructive);
    connect(remove, &QPushButton::clicked, this, [this] { beginDeletion(); });
    bottom->addWidget(remove);
    column->addLayout(bottom);
    return body;
}

QWidget* GitWorktreeManager::worktreeRow(const GitWorktree& worktree, const QString& sizeText, bool selectable) {
    // A value of its own, which the click handler copies. The worktree reference points into the
    // model's snapshot, and that may have been replaced by the time of the click.
    const GitDeleteTarget target = gitWorktreeTarget(worktree);
    const bool ticked = std::find(selected_.begin(), selected_.end(), target) != selected_.end();
    auto* row = new WorktreeManagerRow;
    row->setObjectName(QStringLiteral("gitWorktreeRow:") + worktree.path);
    row->setChecked(ticked);
    row->setEnabled(selectable);
    connect(row, &QAbstractButton::clicked, this, [this, target] { toggle(target); });
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(6, 4, 6, 4);
    line->setSpacing(10);
    QColor box = AppTheme::accent.resolved();
    // A row that cannot be ticked gets a faint grey box in place of the accent colour, so it does
    // not look like one that is merely unticked.
    if (!selectable) {
        box = AppTheme::secondaryText.resolved();
        box.setAlphaF(0.4);
    }
    line->addWidget(symbolLabel(ticked ? QStringLiteral("checkmark.square.fill") : QStringLiteral("square"), box, 16),
                    0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* first = new QHBoxLayout;
    first->addWidget(managerLabel(worktree.branch ? *worktree.branch : lookup(QT_TRANSLATE_NOOP("Localizable", "Detached HEAD")),
                                  managerFont(font(), 12, QFont::Medium)));
    first->addStretch(1);
    // The interface font's digits share one width, so sizes line up without a font feature.
    const QFont digits = managerFont(font(), 12);
    QLabel* size = managerLabel(sizeText, digits);
    size->setObjectName(QStringLiteral("gitWorktreeSize"));
    first->addWidget(size);
    texts->addLayout(first);
    QLabel* path = managerLabel(worktree.path, managerFont(font(), 11));
    // The path's width is ignored by the layout, so a long path is cut off at the row's edge and
    // does not force the row wider.
    path->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    path->setToolTip(worktree.path);
    managerTextColor(path, AppTheme::secondaryText.resolved());
    texts->addWidget(path);
    const QString badges = gitWorktreeBadges(worktree, locale_);
    if (!badges.isEmpty()) {
        QLabel* badgeLine = managerLabel(badges, managerFont(font(), 11));
        badgeLine->setObjectName(QStringLiteral("gitWorktreeBadges"));
        managerTextColor(badgeLine, AppTheme::secondaryText.resolved());
        texts->addWidget(badgeLine);
    }
    line->addLayout(texts, 1);
    if (!selectable) {
        // A row that cannot be ticked still reads: its badges say why.
        for (QLabel* label : row->findChildren<QLabel*>()) {
            QPalette dim = label->palette();
            dim.setColor(QPalette::Disabled, QPalette::WindowText, AppTheme::secondaryText.resolved());
            label->setPalette(dim);
        }
    }
    return row;
}

// Works like a worktree row but is never disabled: the branches it is given are taken as ones that
// can be ticked.
QWidget* GitWorktreeManager::branchRow(const GitBranch& branch) {
    const GitDeleteTarget target = gitBranchTarget(branch);
    const bool ticked = std::find(selected_.begin(), selected_.end(), target) != selected_.end();
    auto* row = new WorktreeManagerRow;
    row->setObjectName(QStringLiteral("gitBranchRow:") + branch.name);
    row->setChecked(ticked);
    connect(row, &QAbstractButton::clicked, this, [this, target] { toggle(target); });
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(6, 4, 6, 4);
    line->setSpacing(10);
    line->addWidget(symbolLabel(ticked ? QStringLiteral("checkmark.square.fill") : QStringLiteral("square"),
                                AppTheme::accent.resolved(), 16));
    line->addWidget(symbolLabel(QStringLiteral("arrow.triangle.branch"), palette().color(QPalette::WindowText), 14));
    line->addWidget(managerLabel(branch.name, managerFont(font(), 12)), 1);
    return row;
}

// Requires confirmation_ to hold a value, because it is dereferenced without a test. rebuild()
// calls this only in confirmation mode, which guarantees it.
QWidget* GitWorktreeManager::buildConfirmation() {
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("gitWorktreeManagerConfirmation"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    QLabel* text = managerLabel(lookup(QT_TRANSLATE_NOOP("Localizable", "The listed worktree folders and local branches will be deleted.")),
                                managerFont(font(), 12));
    text->setWordWrap(true);
    column->addWidget(text);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* listWidget = new QWidget;
    auto* list = new QVBoxLayout(listWidget);
    list->setSpacing(8);
    const QColor ink = palette().color(QPalette::WindowText);
    for (const GitDeleteTarget& target : *confirmation_) {
        auto* entry = new QVBoxLayout;
        entry->setSpacing(4);
        const auto item = [&](const QString& symbol, const QString& label) {
            auto* itemLine = new QHBoxLayout;
            itemLine->setSpacing(6);
            itemLine->addWidget(symbolLabel(symbol, ink, 14));
            QLabel* name = managerLabel(label, managerFont(font(), 12));
            name->setObjectName(QStringLiteral("gitWorktreeConfirmItem"));
            itemLine->addWidget(name, 1);
            entry->addLayout(itemLine);
        };
        if (target.path) {
            item(QStringLiteral("folder"), *target.path);
        }
        // A branch is listed only if it will go. A target with a folder and branch "topic" shows
        // just the folder when deleteBranch is false and both lines when it is true; a target
        // without a folder shows the branch alone.
        if (target.branch && (!target.path || target.deleteBranch)) {
            item(QStringLiteral("arrow.triangle.branch"), *target.branch);
        }
        list->addLayout(entry);
    }
    list->addStretch(1);
    scroll->setWidget(listWidget);
    column->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    auto* back = new QPushButton(lookup(QT_TRANSLATE_NOOP("Localizable", "Back")));
    back->setObjectName(QStringLiteral("gitWorktreeManagerBack"));
    back->setAutoDefault(false);
    connect(back, &QPushButton::clicked, this, [this] { setMode(std::nullopt, std::nullopt); });
    buttons->addWidget(back);
    buttons->addStretch(1);
    auto* remove = new QPushButton(lookup(QT_TRANSLATE_NOOP("Localizable", "Delete")));
    remove->setObjectName(QStringLiteral("gitWorktreeManagerConfirm"));
    remove->setAutoDefault(false);
    QPalette destructive = remove->palette();
    destructive.setColor(QPalette::ButtonText, QColor(0xC4, 0x14, 0x1B));
    remove->setPalette(destructive);
    connect(remove, &QPushButton::clicked, this, [this] {
        // The first click clears confirmation_ while this button waits for its deferred deletion,
        // so a second click finds nothing and cannot send the same targets twice.
        if (confirmation_) {
            confirmDeletion(*confirmation_);
        }
    });
    buttons->addWidget(remove);
    column->addLayout(buttons);
    return body;
}

GitWorktreeManagerSheet::GitWorktreeManagerSheet(GitWorkspaceModel& model, const QLocale& locale, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("gitWorktreeManagerSheet"));
    setWindowModality(Qt::WindowModal);
    setWindowTitle(localizedStringForLocale(QStringLiteral("Worktrees and branches"), locale));
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(8, 8, 8, 8);
    QPointer<GitWorktreeManagerSheet> self(this);
    // No onDone is given, so "Done" and a change of scope both end in the second callback. That
    // one calls done() directly and so does not pass through the check in reject().
    manager_ = new GitWorktreeManager(
        model, {},
        [self] {
            if (self) {
                self->done(QDialog::Accepted);
            }
        },
        locale, this);
    frame->addWidget(manager_);
    resize(580, 520);
}

void GitWorktreeManagerSheet::reject() {
    // Escape and the close button: not while a review deletes.
    if (manager_->review() && manager_->review()->deleting()) {
        return;
    }
    QDialog::reject();
}

}  // namespace brimvale
