/*
 * Shows a popup with the repository's local branches, detached worktrees and origin branches, and
 * starts actions on them. rebuild() remakes the whole list from the model's snapshot whenever the
 * model signals a change or the search text is edited, so rows hold no state of their own. Row
 * buttons report through the Actions callbacks, while Fetch runs on the model directly. Because
 * rows are replaced, keyboard focus is remembered by object name in keyboardPlace_ and restored
 * after the swap. showWorktreeManager() exchanges the list for the worktree manager inside the
 * same popup.
 */
#include "git/views/git_branch_popover.h"

#include "core/launch.h"
#include "foundation/keyboard/focus_hand_back.h"
#include "foundation/keyboard/keyboard_rules.h"
#include "foundation/localization/localized_format.h"
#include "foundation/localization/localized_string.h"
#include "foundation/theme/app_theme.h"
#include "git/views/git_branch_popover_rules.h"
#include "git/views/git_symbol_icon.h"
#include "git/views/git_workspace_rules.h"
#include "git/views/git_worktree_manager.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace brimvale {
namespace {

constexpr int kPopoverWidth = 530;
// The list grows with its rows up to this height and scrolls beyond it.
constexpr int kPopoverListHeight = 450;

// A row of the popover: the current branch or worktree stands on a light blue rounded band.
class PopoverRowBand : public QWidget {
public:
    // Rows that are not current use the same widget and simply paint nothing, so both kinds are
    // laid out alike.
    explicit PopoverRowBand(bool current) : current_(current) {}

protected:
    void paintEvent(QPaintEvent*) override {
        if (!current_) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor band = AppTheme::accent.resolved();
        // At 12 percent opacity the accent tints the background and leaves the text on top
        // readable.
        band.setAlphaF(0.12);
        painter.setPen(Qt::NoPen);
        painter.setBrush(band);
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }

private:
    bool current_;
};

// Works on a copy of the base font, so family and style carry over; the pixel size replaces
// whatever size the base had.
QFont popoverFont(const QFont& base, int pixels, QFont::Weight weight = QFont::Normal) {
    QFont font = base;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

QColor popoverSecondary() {
    return AppTheme::secondaryText.resolved();
}

// The 16-pixel picture sits centred in an 18-pixel column, so the texts beside different symbols
// start at the same place.
QLabel* popoverIcon(const QString& symbol, const QColor& color) {
    auto* icon = new QLabel;
    icon->setPixmap(gitSymbolIcon(symbol, color, 16).pixmap(16, 16));
    icon->setFixedWidth(18);
    icon->setAlignment(Qt::AlignCenter);
    return icon;
}

// WindowText is the role a QLabel draws its text with. The palette is changed as a copy and set
// back, which leaves its other colours alone.
void paintText(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

}  // namespace

GitBranchPopover::GitBranchPopover(GitWorkspaceModel& model, Actions actions, const QLocale& locale,
                                   QWidget* parent)
    : QFrame(parent, Qt::Popup), model_(model), actions_(std::move(actions)), locale_(locale) {
    setObjectName(QStringLiteral("gitBranchPopover"));
    // Closing destroys the popover, and a Qt::Popup window also closes on a click outside it. It
    // must therefore live on the heap, and anything that outlasts it needs a guarded pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, AppTheme::cardBackground.resolved());
    setPalette(page);
    setFixedWidth(kPopoverWidth);

    // The outer layout has no margins because the list and the worktree manager take turns in it
    // and the list sets its own.
    outer_ = new QVBoxLayout(this);
    outer_->setContentsMargins(0, 0, 0, 0);
    listView_ = new QWidget(this);
    outer_->addWidget(listView_);
    auto* column = new QVBoxLayout(listView_);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);

    auto* header = new QHBoxLayout;
    auto* title = new QLabel(lookup(QT_TRANSLATE_NOOP("Localizable", "Branches")));
    title->setFont(popoverFont(font(), 17, QFont::Bold));
    header->addWidget(title);
    header->addStretch(1);
    batchDeleteButton_ =
        new QPushButton(gitSymbolIcon(QStringLiteral("trash"), palette().color(QPalette::ButtonText)),
                        lookup(QT_TRANSLATE_NOOP("Localizable", "Batch delete")));
    batchDeleteButton_->setObjectName(QStringLiteral("gitBranchBatchDelete"));
    batchDeleteButton_->setMinimumWidth(108);
    connect(batchDeleteButton_, &QPushButton::clicked, this, [this] { showWorktreeManager(true); });
    header->addWidget(batchDeleteButton_);
    newBranchButton_ =
        new QPushButton(gitSymbolIcon(QStringLiteral("plus.circle"), palette().color(QPalette::ButtonText)),
                        lookup(QT_TRANSLATE_NOOP("Localizable", "New branch")));
    newBranchButton_->setObjectName(QStringLiteral("gitBranchPopoverNewBranch"));
    newBranchButton_->setMinimumWidth(108);
    connect(newBranchButton_, &QPushButton::clicked, this, [this] {
        // An Actions member may be left empty, and calling an empty std::function throws; hence
        // the test before each call in this class.
        if (actions_.newBranch) {
            actions_.newBranch();
        }
    });
    header->addWidget(newBranchButton_);
    column->addLayout(header);

    searchField_ = new QLineEdit;
    searchField_->setObjectName(QStringLiteral("gitBranchSearch"));
    searchField_->setPlaceholderText(lookup(QT_TRANSLATE_NOOP("Localizable", "Search branches\u2026")));
    searchField_->setClearButtonEnabled(true);
    searchField_->setAccessibleName(lookup(QT_TRANSLATE_NOOP("Localizable", "Search branches")));
    // The search field stands outside the scrolled content, so filtering on each edit replaces the
    // rows but not the field being typed in.
    connect(searchField_, &QLineEdit::textChanged, this, [this] { rebuild(); });
    column->addWidget(searchField_);

    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("gitBranchList"));
    // The content follows the width of the scroll area, so long names wrap; there is no horizontal
    // bar to reach anything wider.
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setMaximumHeight(kPopoverListHeight);
    column->addWidget(scroll_, 1);

    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    column->addWidget(divider);

    auto* target = new QHBoxLayout;
    target->setSpacing(6);
    targetIcon_ = new QLabel;
    target->addWidget(targetIcon_);
    // Created empty, like the footer below; rebuild() fills both in. The line after next replaces
    // the grey that caption() gives with the normal text colour.
    targetLabel_ = caption(QString());
    targetLabel_->setObjectName(QStringLiteral("gitBranchPopoverTarget"));
    paintText(targetLabel_, palette().color(QPalette::WindowText));
    target->addWidget(targetLabel_, 1);
    column->addLayout(target);
    footer_ = caption(QString());
    footer_->setObjectName(QStringLiteral("gitBranchPopoverFooter"));
    column->addWidget(footer_);

    // Taking the signals in one list works because their member pointers have the same type. A
    // signal with other parameters would need its own connect().
    for (auto signal : {&GitWorkspaceModel::snapshotChanged, &GitWorkspaceModel::busyChanged,
                        &GitWorkspaceModel::repositoryChanged, &GitWorkspaceModel::remoteChanged}) {
        connect(&model_, signal, this, [this] { rebuild(); });
    }
    // Must stay last: it writes to the scroll area, the target line and the footer made above.
    rebuild();
}

QString GitBranchPopover::lookup(const char* key) const {
    return localizedStringForLocale(QString::fromUtf8(key), locale_);
}

// Gives for example "This computer · studio", with the computer's name after the dot.
QString GitBranchPopover::targetDescription() const {
    const QString kind = model_.remote() ? lookup(QT_TRANSLATE_NOOP("Localizable", "Remote computer"))
                                         : lookup(QT_TRANSLATE_NOOP("Localizable", "This computer"));
    return kind + QStringLiteral(" \u00b7 ") + model_.computerName();
}

QString GitBranchPopover::search() const {
    return searchField_->text();
}

// The size is settled first because the clamping depends on it. On a screen 1,920 pixels wide,
// right() is 1919, so a popup 530 wide asked for at x = 1700 moves to 1389. The inner std::max
// keeps the upper bound from falling below the lower one, which std::clamp does not allow, when
// the popup is larger than the screen. An anchor that lies on no screen is used unchanged.
void GitBranchPopover::popup(const QPoint& anchor) {
    adjustSize();
    QPoint at = anchor;
    if (const QScreen* screen = QGuiApplication::screenAt(anchor)) {
        const QRect room = screen->availableGeometry();
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width())));
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - height())));
    }
    move(at);
    show();
}

void GitBranchPopover::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    // Paired with leave() in hideEvent(), so the popover takes part in the keyboard rules only
    // while it is shown.
    KeyboardRules::join(KeyboardRules::Rule::pageOwn, this);
    // Focus lands once the popup is mapped.
    QTimer::singleShot(0, searchField_, [field = searchField_] { field->setFocus(Qt::PopupFocusReason); });
}

void GitBranchPopover::hideEvent(QHideEvent* event) {
    KeyboardRules::leave(this);
    QFrame::hideEvent(event);
}

bool GitBranchPopover::eventFilter(QObject* watched, QEvent* event) {
    // isWidgetType() has to come before the static_cast, as a filter may see objects that are not
    // widgets. Comparing window() limits this to presses inside the popover.
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this && actions_.refresh) {
        // Every click in the list also asks for a fresh snapshot; the control still gets it.
        actions_.refresh();
    }
    return QFrame::eventFilter(watched, event);
}

// Texts such as branch names, tracking details and paths pass through here, so the label is forced
// to plain text and would show "<b>" literally. With no parent given, the layout it is added to
// provides one.
QLabel* GitBranchPopover::caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(popoverFont(font(), 11));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    paintText(label, popoverSecondary());
    return label;
}

// Returned as one widget, so callers can name it and give it margins as a unit.
QWidget* GitBranchPopover::sectionTitle(const QString& symbol, const QString& text) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    line->addWidget(popoverIcon(symbol, palette().color(QPalette::WindowText)));
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(popoverFont(font(), 13, QFont::DemiBold));
    line->addWidget(label, 1);
    return row;
}

GitWorktreeManager* GitBranchPopover::worktreeManager() const {
    return manager_;
}

void GitBranchPopover::showWorktreeManager(bool shown) {
    // manager_ doubles as the record of which view is up, so asking for the view already shown
    // changes nothing.
    if (shown == (manager_ != nullptr)) {
        return;
    }
    if (shown) {
        listView_->hide();
        // The manager may call this after the popover has gone; the guarded pointer makes that a
        // no-op. The same callback serves for both of the manager's arguments, so either one leads
        // back to the list.
        const auto back = [popover = QPointer<GitBranchPopover>(this)] {
            if (popover) {
                popover->showWorktreeManager(false);
            }
        };
        manager_ = new GitWorktreeManager(model_, back, back, locale_, this);
        outer_->addWidget(manager_);
        // This pins both the minimum and the maximum size, and the way back has to lift them
        // again.
        setFixedSize(530, 520);
        manager_->show();
        return;
    }
    // Possibly inside the manager's own "Done": it goes once that returns.
    manager_->hide();
    // The member is cleared at once although the object lives a little longer, so
    // worktreeManager() and keepKeyboardInTheList() already see the list as the active view.
    outer_->removeWidget(manager_);
    manager_->deleteLater();
    manager_ = nullptr;
    // Limits are opened before the width is fixed again. Otherwise the height would stay at the
    // manager's 520 and adjustSize() could not fit the popup to the list.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setFixedWidth(kPopoverWidth);
    listView_->show();
    adjustSize();
    searchField_->setFocus(Qt::PopupFocusReason);
}

// Describes a control by names, since its pointer dies with the row. A trash button gives its
// row's name plus "gitPopoverTrash"; the search field lies in no row and gives an empty row plus
// "gitBranchSearch".
GitBranchPopover::ListPlace GitBranchPopover::placeOf(const QWidget* control) const {
    ListPlace place{QString(), control->objectName()};
    // The climb ends at listView_, and the first ancestor with one of the two row prefixes wins.
    // Both prefixes must match the names set in branchRow() and worktreeRow().
    for (const QWidget* up = control->parentWidget(); up != nullptr && up != listView_; up = up->parentWidget()) {
        if (up->objectName().startsWith(QStringLiteral("gitPopoverBranch:")) ||
            up->objectName().startsWith(QStringLiteral("gitPopoverWorktree:"))) {
            place.row = up->objectName();
            break;
        }
    }
    return place;
}

// Moves the focus to the remembered control once that is possible. While the model is busy, the
// popover hidden or the manager open, it returns without using up the place, so a later rebuild
// can still restore it.
void GitBranchPopover::keepKeyboardInTheList() {
    if (!keyboardPlace_ || model_.busy() || !isVisible() || manager_ != nullptr) {
        return;
    }
    // The place is taken and cleared in one step, so one remembered place moves the focus at most
    // once.
    const ListPlace place = *std::exchange(keyboardPlace_, std::nullopt);
    QWidget* within = listView_;
    if (!place.row.isEmpty()) {
        // If the row no longer exists, for instance because its branch was deleted or filtered
        // out, the search covers the whole list and settles on the first usable control of the
        // same name.
        if (auto* row = listView_->findChild<QWidget*>(place.row)) {
            within = row;
        }
    }
    // The rows just made are not laid out yet: one that will show, on, and reached by Tab.
    const auto takesIt = [this](const QWidget* control) {
        return control->isEnabled() && control->isVisibleTo(this) &&
               (control->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
    };
    QWidget* target = nullptr;
    if (!place.control.isEmpty()) {
        // Several rows use the same control names, and some of those controls may be disabled, so
        // the candidates are tried until one can take the focus.
        for (QWidget* named : within->findChildren<QWidget*>(place.control)) {
            if (takesIt(named)) {
                target = named;
                break;
            }
        }
    }
    // With no match left, the search field is the next choice, and after it whatever
    // firstControlIn() finds.
    if (target == nullptr) {
        target = takesIt(searchField_) ? searchField_ : firstControlIn(listView_);
    }
    // Leaving a control that already has the focus alone avoids a needless focus change.
    if (target != nullptr && QApplication::focusWidget() != target) {
        target->setFocus(Qt::OtherFocusReason);
    }
}

void GitBranchPopover::rebuild() {
    // The rows are made anew for each snapshot, and the list is off while the model works: the
    // keyboard in it stays on its control (the same one of the row made anew), or comes back to
    // it once the list is on again, instead of being left nowhere and the next key lost.
    if (QWidget* focused = QApplication::focusWidget(); focused != nullptr && listView_->isAncestorOf(focused)) {
        // Recorded before the list is disabled and the rows are replaced, as either can take the
        // focus away. If the focus is already outside the list, the earlier place is kept; this is
        // how it survives a run of rebuilds while the model is busy.
        keyboardPlace_ = placeOf(focused);
    }
    const std::optional<GitSnapshot>& snapshot = model_.snapshot();
    const bool storage = gitSnapshotHasStorage(snapshot);
    // The manager behind this button is offered only when the snapshot has storage information.
    batchDeleteButton_->setVisible(storage);
    const QString search = searchField_->text();
    // Disabling the container switches off its search field, buttons and rows together until the
    // model is idle.
    listView_->setEnabled(!model_.busy());

    // The new rows are assembled apart from the scroll area, which keeps showing the old ones
    // until the swap further down.
    auto* content = new QWidget;
    sections_ = new QVBoxLayout(content);
    sections_->setContentsMargins(0, 0, 0, 0);
    sections_->setSpacing(8);

    // Local branches, then the detached worktrees.
    sections_->addWidget(
        sectionTitle(QStringLiteral("arrow.triangle.branch"),
                     formatLocalized(lookup(QT_TRANSLATE_NOOP("Localizable", "Local branches \u00b7 %@")),
                                     {LocalizedArgument(model_.computerName())})));
    sections_->addWidget(
        caption(formatLocalized(lookup(QT_TRANSLATE_NOOP("Localizable", "These branches are on %@")),
                                {LocalizedArgument(targetDescription())})));
    const std::vector<GitBranch> local = gitPopoverBranches(snapshot, false, search);
    for (const GitBranch& branch : local) {
        sections_->addWidget(branchRow(branch));
    }
    // Seen both when the search matches nothing and when there are no local branches at all.
    if (local.empty()) {
        QLabel* none = caption(lookup(QT_TRANSLATE_NOOP("Localizable", "No matching local branches.")));
        none->setObjectName(QStringLiteral("gitNoLocalBranches"));
        none->setContentsMargins(0, 10, 0, 10);
        sections_->addWidget(none);
    }
    const std::vector<GitWorktree> detached = gitDetachedWorktrees(snapshot, search);
    // worktreeRow() reads snapshot->storage without testing it, so the storage check here has to
    // guard the loop.
    if (storage && !detached.empty()) {
        QWidget* title = sectionTitle(QStringLiteral("smallcircle.filled.circle"),
                                      lookup(QT_TRANSLATE_NOOP("Localizable", "Detached worktrees")));
        title->setObjectName(QStringLiteral("gitDetachedWorktrees"));
        title->setContentsMargins(0, 8, 0, 0);
        sections_->addWidget(title);
        for (const GitWorktree& worktree : detached) {
            sections_->addWidget(worktreeRow(worktree));
        }
    }

    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    // The wrapper's margins add 10 pixels above and below the line, on top of the layout's own
    // spacing of 8.
    auto* dividerBox = new QWidget;
    auto* dividerLine = new QVBoxLayout(dividerBox);
    dividerLine->setContentsMargins(0, 10, 0, 10);
    dividerLine->addWidget(divider);
    sections_->addWidget(dividerBox);

    // origin.
    auto* originHeader = new QHBoxLayout;
    originHeader->addWidget(
        sectionTitle(QStringLiteral("cloud"),
                     lookup(QT_TRANSLATE_NOOP("Localizable", "origin \u00b7 Git remote"))),
        1);
    auto* fetch = new QPushButton(
        gitSymbolIcon(QStringLiteral("arrow.clockwise"), palette().color(QPalette::ButtonText)),
        lookup(QT_TRANSLATE_NOOP("Localizable", "Fetch origin")));
    fetch->setObjectName(QStringLiteral("gitFetchOrigin"));
    // As the action bar's: nothing to fetch without an origin.
    const bool fetchable = GitActionBarState::make(snapshot).canFetch;
    if (!fetchable) {
        fetch->setEnabled(false);
        fetch->setToolTip(lookup(QT_TRANSLATE_NOOP("Localizable", "No origin remote")));
    }
    // The handler holds the model and not the popover, because the popover deletes itself on
    // closing while a fetch may still run. The pointer reaches the coroutine as a parameter, which
    // is copied into its frame; a capture would belong to the lambda, a temporary that is gone
    // after the call.
    connect(fetch, &QPushButton::clicked, this, [model = &model_] {
        // Its outcome reaches the page through the model's error line and snapshot.
        launch(
            [](GitWorkspaceModel* target) -> QCoro::Task<> {
                GitWorkspaceModel::Operation fetching{QStringLiteral("fetch")};
                co_await target->perform(std::move(fetching));
            }(model),
            [](std::exception_ptr) {});
    });
    originHeader->addWidget(fetch);
    sections_->addLayout(originHeader);
    sections_->addWidget(caption(lookup(
        QT_TRANSLATE_NOOP("Localizable", "Branches on origin, separate from the computer selection"))));
    const std::vector<GitBranch> origin = gitPopoverBranches(snapshot, true, search);
    // The same row builder serves both sections and tells them apart by branch.remote.
    for (const GitBranch& branch : origin) {
        sections_->addWidget(branchRow(branch));
    }
    // The wording depends on whether there is an origin: with one, the user is told to fetch;
    // without one, that advice would be useless.
    if (origin.empty()) {
        QLabel* none = caption(
            fetchable ? lookup(QT_TRANSLATE_NOOP(
                            "Localizable", "No matching origin branches. Fetch origin to update the list."))
                      : lookup(QT_TRANSLATE_NOOP("Localizable", "No origin remote")));
        none->setObjectName(QStringLiteral("gitNoOriginBranches"));
        none->setContentsMargins(0, 10, 0, 10);
        sections_->addWidget(none);
    }
    // Takes up spare height at the bottom, so a short list stays at the top instead of spreading
    // out.
    sections_->addStretch(1);

    // Keep the list where the user scrolled it.
    const int scrolled = scroll_->verticalScrollBar() ? scroll_->verticalScrollBar()->value() : 0;
    // Taking the old content out detaches it from the popover, so the lookup by name in
    // keepKeyboardInTheList() meets only new rows. It would otherwise be deleted by setWidget();
    // held here, it lives until this method returns.
    const std::unique_ptr<QWidget> old(scroll_->takeWidget());
    scroll_->setWidget(content);
    // Content 200 pixels high gets a minimum of 200, while content of 900 is held to 450 and
    // scrolls.
    scroll_->setMinimumHeight(std::min(kPopoverListHeight, content->sizeHint().height()));
    // The scroll bar limits the value to its range, so a list that has become shorter is not
    // scrolled past its end.
    scroll_->verticalScrollBar()->setValue(scrolled);
    // Has to follow setWidget(), as the new rows become descendants of listView_ only there.
    keepKeyboardInTheList();

    targetIcon_->setPixmap(
        gitSymbolIcon(model_.remote() ? QStringLiteral("desktopcomputer") : QStringLiteral("laptopcomputer"),
                      palette().color(QPalette::WindowText), 14)
            .pixmap(14, 14));
    // With no repository open, the name after the dot is left empty.
    targetLabel_->setText(
        formatLocalized(lookup(QT_TRANSLATE_NOOP("Localizable", "Target: %@ \u00b7 %@")),
                        {LocalizedArgument(targetDescription()),
                         LocalizedArgument(model_.repository() ? model_.repository()->name : QString())}));
    // The footer must agree with what the trash button in branchRow() does, which turns on the
    // same model property.
    footer_->setText(
        model_.supportsReviewedDelete()
            ? lookup(QT_TRANSLATE_NOOP("Localizable",
                                       "Checking out from origin creates a local tracking branch. "
                                       "Before deleting, unmerged commits and uncommitted files are listed."))
            : lookup(QT_TRANSLATE_NOOP("Localizable",
                                       "Checking out from origin creates a local tracking branch. "
                                       "Only merged local branches can be deleted.")));
    // Before the first showing, popup() does the sizing itself. While the worktree manager is
    // open, its fixed size holds and this has no effect on it.
    if (isVisible()) {
        adjustSize();
    }
}

// Builds one row for a local or an origin branch. The icon and texts come from the branch itself;
// the buttons on the right depend on whether it is current, remote or tied to a worktree.
QWidget* GitBranchPopover::branchRow(const GitBranch& branch) {
    const std::optional<GitSnapshot>& snapshot = model_.snapshot();
    const QColor blue = AppTheme::accent.resolved();
    auto* row = new PopoverRowBand(branch.current);
    // placeOf() and keepKeyboardInTheList() find the row again by this name, so the ID has to stay
    // the same from one snapshot to the next.
    row->setObjectName(QStringLiteral("gitPopoverBranch:") + branch.id());
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(10, 10, 10, 10);
    line->setSpacing(10);
    // Aligned to the top, so the icon stays beside the first line when a long name wraps.
    line->addWidget(branch.current ? popoverIcon(QStringLiteral("checkmark"), blue)
                                   : popoverIcon(QStringLiteral("arrow.triangle.branch"), popoverSecondary()),
                    0, Qt::AlignTop);

    auto* stack = new QVBoxLayout;
    stack->setSpacing(4);
    auto* nameLine = new QHBoxLayout;
    nameLine->setSpacing(6);
    auto* name = new QLabel(branch.name);
    name->setTextFormat(Qt::PlainText);
    name->setWordWrap(true);
    name->setFont(popoverFont(font(), 13, branch.current ? QFont::DemiBold : QFont::Normal));
    nameLine->addWidget(name, 1);
    if (branch.current) {
        QLabel* current = caption(lookup(QT_TRANSLATE_NOOP("Localizable", "Current branch")));
        current->setWordWrap(false);
        paintText(current, blue);
        nameLine->addWidget(current);
    }
    stack->addLayout(nameLine);
    if (!branch.upstream.isEmpty()) {
        QLabel* tracks = caption(formatLocalized(lookup(QT_TRANSLATE_NOOP("Localizable", "Tracks %@")),
                                                 {LocalizedArgument(branch.upstream)}));
        tracks->setWordWrap(false);
        stack->addWidget(tracks);
    }
    if (!branch.tracking.isEmpty()) {
        stack->addWidget(caption(branch.tracking));
    }
    if (branch.worktreePath) {
        // The size appears only if the snapshot knows a worktree at this path; the folder line
        // below is shown either way.
        if (const std::optional<GitWorktree> worktree = gitWorktreeAt(snapshot, *branch.worktreePath)) {
            QLabel* size =
                caption(gitWorktreeSizeText(worktree->bytes, snapshot->storage->calculating, locale_));
            size->setObjectName(QStringLiteral("gitWorktreeSize"));
            stack->addWidget(size);
        }
        QLabel* where =
            caption(gitWorktreeLine(branch.worktreeIsMain.value_or(false), *branch.worktreePath, locale_));
        where->setObjectName(QStringLiteral("gitWorktreeLine"));
        stack->addWidget(where);
    } else if (!branch.remote && gitSnapshotHasStorage(snapshot)) {
        // Reached only for a local branch without a folder, and only with storage information,
        // where the other rows show sizes and this one would otherwise lack an explanation.
        stack->addWidget(caption(lookup(QT_TRANSLATE_NOOP(
            "Localizable", "No worktree folder \u00b7 Commits are stored in the shared Git data"))));
    }
    line->addLayout(stack, 1);
    line->addSpacing(4);

    // The current branch gets no buttons: there is nothing to switch to, and git does not delete
    // the branch that is checked out.
    if (!branch.current) {
        auto* change = new QPushButton(branch.remote ? lookup(QT_TRANSLATE_NOOP("Localizable", "Check out"))
                                                     : lookup(QT_TRANSLATE_NOOP("Localizable", "Switch")));
        change->setObjectName(QStringLiteral("gitPopoverSwitch"));
        change->setToolTip(gitSwitchHelp(branch, locale_));
        change->setAccessibleName(gitSwitchName(branch, locale_));
        // A local branch with a worktree is already checked out there, and git refuses to check it
        // out a second time. An origin branch stays available, since checking it out creates a
        // local one.
        change->setEnabled(branch.remote || !branch.worktreePath);
        // The branch is captured by value. The reference points into a vector local to rebuild(),
        // which is gone long before the click.
        connect(change, &QPushButton::clicked, this, [this, branch] {
            if (actions_.select) {
                actions_.select(branch);
            }
        });
        line->addWidget(change, 0, Qt::AlignVCenter);
        // Deletion is offered for local branches only; an origin row has just its check-out
        // button.
        if (!branch.remote) {
            auto* trash = new QToolButton;
            trash->setObjectName(QStringLiteral("gitPopoverTrash"));
            trash->setIcon(gitSymbolIcon(QStringLiteral("trash"), QColor(215, 0, 21)));
            trash->setAutoRaise(true);
            trash->setToolTip(gitBranchTrashHelp(branch, locale_));
            trash->setAccessibleName(gitBranchTrashName(branch, locale_));
            // The main worktree cannot be removed, so a branch checked out in it is not deletable
            // here. An unknown value counts as not main and leaves the button on.
            trash->setEnabled(!branch.worktreeIsMain.value_or(false));
            connect(trash, &QToolButton::clicked, this, [this, branch] {
                // With reviewed deletion the branch goes to the review step as a list of one
                // target; otherwise the plain remove action receives the branch itself. The model
                // is asked at the moment of the click, not when the row is built.
                if (model_.supportsReviewedDelete()) {
                    if (actions_.review) {
                        actions_.review({gitBranchDeleteTarget(branch)});
                    }
                } else if (actions_.remove) {
                    actions_.remove(branch);
                }
            });
            line->addWidget(trash, 0, Qt::AlignVCenter);
        }
    }
    return row;
}

// Builds the row of a worktree that has no branch. It relies on the caller having checked that the
// snapshot and its storage exist.
QWidget* GitBranchPopover::worktreeRow(const GitWorktree& worktree) {
    const std::optional<GitSnapshot>& snapshot = model_.snapshot();
    const QColor blue = AppTheme::accent.resolved();
    auto* row = new PopoverRowBand(worktree.current);
    // The path identifies the worktree here, as there is no branch whose ID could serve.
    row->setObjectName(QStringLiteral("gitPopoverWorktree:") + worktree.path);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(10, 10, 10, 10);
    line->setSpacing(10);
    line->addWidget(worktree.current
                        ? popoverIcon(QStringLiteral("checkmark"), blue)
                        : popoverIcon(QStringLiteral("smallcircle.filled.circle"), popoverSecondary()),
                    0, Qt::AlignTop);
    auto* stack = new QVBoxLayout;
    stack->setSpacing(4);
    auto* titleLine = new QHBoxLayout;
    // With no branch name to show, the title is made from the commit the worktree stands on.
    auto* title = new QLabel(gitDetachedTitle(worktree.head, locale_));
    title->setTextFormat(Qt::PlainText);
    titleLine->addWidget(title, 1);
    if (worktree.current) {
        QLabel* current = caption(lookup(QT_TRANSLATE_NOOP("Localizable", "Current worktree")));
        current->setWordWrap(false);
        paintText(current, blue);
        titleLine->addWidget(current);
    }
    stack->addLayout(titleLine);
    stack->addWidget(caption(gitWorktreeSizeText(worktree.bytes, snapshot->storage->calculating, locale_)));
    stack->addWidget(caption(gitWorktreeLine(worktree.main, worktree.path, locale_)));
    line->addLayout(stack, 1);
    line->addSpacing(4);
    // Without reviewed deletion a detached worktree cannot be deleted from here.
    if (model_.supportsReviewedDelete() && !worktree.main && !worktree.current) {
        auto* trash = new QToolButton;
        trash->setObjectName(QStringLiteral("gitPopoverTrash"));
        trash->setIcon(gitSymbolIcon(QStringLiteral("trash"), QColor(215, 0, 21)));
        trash->setAutoRaise(true);
        // The tooltip doubles as the explanation: on a locked worktree the button is visible but
        // disabled, and the text says why.
        trash->setToolTip(worktree.locked
                              ? lookup(QT_TRANSLATE_NOOP("Localizable", "The worktree is locked."))
                              : lookup(QT_TRANSLATE_NOOP("Localizable", "Delete worktree")));
        // Copied from the tooltip, so a screen reader also hears the reason when the button is
        // off.
        trash->setAccessibleName(trash->toolTip());
        trash->setEnabled(!worktree.locked);
        // Captured by value for the same reason as the branch in branchRow(): the source vector
        // ends with rebuild().
        connect(trash, &QToolButton::clicked, this, [this, worktree] {
            if (actions_.review) {
                actions_.review({gitWorktreeDeleteTarget(worktree)});
            }
        });
        line->addWidget(trash, 0, Qt::AlignVCenter);
    }
    return row;
}

}  // namespace brimvale
