#include "app/shell/tolm_view.h"

#include "app/host/host_page.h"
#include "app/keepawake/keep_awake_service.h"
#include "app/lifetime/live_host_controller.h"
#include "app/lifetime/live_remote_client_controller.h"
#include "remote/client/content_picker.h"
#include "remote/client/screens/device_home_view.h"

#include "account/views/pages/account_devices_view.h"
#include "apidebugger/workspace/api_debugger_view.h"
#include "app/application/scene_windows.h"
#include "app/client/client_view.h"
#include "app/lifetime/canvas_tools.h"
#include "app/lifetime/shell_utilities.h"
#include "app/menus/focused_actions.h"
#include "app/shell/keys_held_on_the_way_in.h"
#include "app/shell/tolm_sidebar.h"
#include "app/shell/tolm_sidebar_column.h"
#include "app/shell/tolm_sidebar_entries.h"
#include "app/shell/tolm_sidebar_model.h"
#include "app/shell/tolm_sidebar_palette.h"
#include "app/shell/tolm_tools.h"
#include "app/shell/tolm_window_title.h"
#include "app/shell/unbuilt_section_page.h"
#include "app/shell/utility_detail_view.h"
#include "archives/archive_workspace_view.h"
#include "canvas/office_kept_edits.h"
#include "containers/model/container_manager_model.h"
#include "containers/views/container_manager_page.h"
#include "core/user_defaults.h"
#include "diff/text_diff_workspace_view.h"
#include "disk/model/disk_cleanup_model.h"
#include "disk/views/disk_cleanup_page.h"
#include "files/window/file_transfer_view.h"
#include "foundation/controls/margins_while_shown.h"
#include "foundation/controls/store_notice_bar.h"
#include "foundation/diagnostics/connection_diagnostics.h"
#include "foundation/diagnostics/connection_diagnostics_view.h"
#include "foundation/keyboard/focus_hand_back.h"
#include "foundation/keyboard/focus_ring.h"
#include "foundation/keyboard/unannounced_focus.h"
#include "foundation/localization/app_language.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/localized_text.h"
#include "foundation/localization/localizer.h"
#include "foundation/theme/adaptive_color.h"
#include "git/views/git_workspace_view.h"
#include "json/views/json_formatter_view.h"
#include "platform/files/file_manager_revealer.h"
#include "sharing/note/views/shared_note_page.h"
#include "translation/translation_workspace_view.h"
#include "utilities/hub/utilities_home_view.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QSysInfo>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace brimvale {

namespace {
Q_LOGGING_CATEGORY(lcKeptEdits, "brimvale.KeptEdits")
}  // namespace

namespace {

// How long a page chosen with the keyboard may take to turn its first control on: 5 s.
constexpr int kPageFocusRetryMs = 50;
constexpr int kPageFocusTries = 100;
// How many of those tries wait for a control before the first one that is on: 1 s.
constexpr int kFirstControlPatience = 20;

// Whether the keyboard is on `control` now, or in a list it opened (a menu's choices), which
// holds the keyboard for it in a window of its own.
bool keyboardOn(const QWidget* control) {
    for (const QWidget* at = QApplication::focusWidget(); at != nullptr; at = at->parentWidget()) {
        if (at == control) {
            return true;
        }
    }
    return false;
}

// The first control of `page` that is shown and reached with Tab, on or off.
QWidget* firstShownStopIn(QWidget* page) {
    for (QWidget* stop = page->nextInFocusChain(); stop != nullptr && stop != page;
         stop = stop->nextInFocusChain()) {
        if (page->isAncestorOf(stop) && stop->isVisible() && (stop->focusPolicy() & Qt::TabFocus) &&
            stop->focusProxy() == nullptr && qobject_cast<QScrollArea*>(stop) == nullptr) {
            return stop;
        }
    }
    return nullptr;
}

// Whether `control` is hidden with the page of a stack inside `page` that shows another of its
// pages now (a capture card's row giving way to the recording's progress): the stack hands the
// keyboard to the page it shows, straight, as it does after hiding the one that goes.
bool goesWithItsStackPage(const QWidget* control, const QWidget* page) {
    for (const QWidget* part = control; part != nullptr && part != page; part = part->parentWidget()) {
        const auto* stack = qobject_cast<const QStackedWidget*>(part->parentWidget());
        if (stack != nullptr && stack != page && stack->isVisible() && !part->isVisible() &&
            page->isAncestorOf(stack)) {
            return true;
        }
    }
    return false;
}

// The colour behind the toolbar in the light appearance, in both appearances the same.
QColor toolbarBlue() {
    return {1, 82, 234};
}

// The toolbar strip of the light appearance.
class ToolbarStrip : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), toolbarBlue());
    }
};

// The compact rail's background.
class RailHolder : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), TolmSidebarPalette::background.resolved());
    }
};

const char* unbuiltTitleKey(const TolmDetail& detail) {
    switch (detail.page) {
        case TolmPage::terminal:
            return "Terminal";
        case TolmPage::officeHub:
            return "Office";
        case TolmPage::utilitiesHub:
            return "Utilities";
        case TolmPage::tasks:
            return "Tasks";
        case TolmPage::account:
            return "Account";
        case TolmPage::git:
            return "Git repositories";
        case TolmPage::files:
            return "File transfer";
        case TolmPage::sharedNote:
            return "Shared Clipboard";
        case TolmPage::host:
            return "This computer";
        case TolmPage::client:
            return "Remote devices";
        default:
            return detail.tool ? detail.tool->titleKey() : "Brimvale";
    }
}

// The view the page is typed into when it shows one (a document, the shell of the terminal's
// focused pane): every way into the page but the user's Tab or a click on a control goes there.
QWidget* typingSurfaceIn(QWidget* page) {
    if (page == nullptr || !page->isVisible()) {
        return nullptr;
    }
    const QList<QWidget*> inPage = page->findChildren<QWidget*>();
    const auto surface = std::find_if(inPage.begin(), inPage.end(), [](const QWidget* widget) {
        // A web view takes the keyboard through the engine's widget it hands it to.
        const QWidget* taker = widget->focusProxy() != nullptr ? widget->focusProxy() : widget;
        return widget->property(FocusHandBack::kShowsADocument).toBool() && widget->isVisible() &&
               takesKeyboard(taker);
    });
    return surface != inPage.end() ? *surface : nullptr;
}

}  // namespace

TolmView::TolmView(TolmServices services, OpenWindow openWindow, std::optional<QString> computerName,
                   QWidget* parent)
    : QWidget(parent), model_(new TolmModel(services, this)), openWindow_(std::move(openWindow)) {
    setObjectName(QStringLiteral("tolmView"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const auto openFiles = [this] { model_->openFiles(); };
    sidebarModel_ = new TolmSidebarModel(model_->selectionState(), openFiles, false, this);
    railModel_ = new TolmSidebarModel(model_->selectionState(), openFiles, true, this);
    // The Account entry clicked on its own About or feedback page goes back to the account's
    // overview, as choosing a section shows its first page.
    for (TolmSidebarModel* sidebar : {sidebarModel_, railModel_}) {
        connect(sidebar, &TolmSidebarModel::chosenAgain, this, [this](const QString& id) {
            if (id != TolmSidebarEntries::account().id()) {
                return;
            }
            if (auto* account = qobject_cast<AccountDevicesView*>(pages_->currentWidget())) {
                account->setPage(AccountDevicesView::Page::overview);
            }
        });
    }

    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setChildrenCollapsible(true);
    splitter_->setHandleWidth(1);
    column_ = new TolmSidebarColumn(sidebarModel_, services.host, std::move(computerName), splitter_);
    splitter_->addWidget(column_);

    detail_ = new QWidget(splitter_);
    auto* detailLayout = new QVBoxLayout(detail_);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    detailLayout->setSpacing(0);
    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    railHolder_ = new RailHolder(detail_);
    railHolder_->setFixedWidth(64);
    auto* railLayout = new QVBoxLayout(railHolder_);
    railLayout->setContentsMargins(0, 8, 0, 8);
    railHolder_->hide();
    auto* railDivider = new QFrame(detail_);
    railDivider->setObjectName(QStringLiteral("railDivider"));
    railDivider->setFrameShape(QFrame::VLine);
    railDivider->setFrameShadow(QFrame::Plain);
    railDivider->hide();
    pages_ = new QStackedWidget(detail_);
    // The keyboard handed back to the nearest control of a page stays in the page.
    pages_->setProperty(FocusHandBack::kKeyboardStaysWithin, true);
    body->addWidget(railHolder_);
    body->addWidget(railDivider);
    body->addWidget(pages_, 1);
    settingsNotice_ = new StoreNoticeBar(detail_);
    settingsNotice_->setObjectName(QStringLiteral("settingsNotice"));
    auto* noticeRow = new QHBoxLayout;
    noticeRow->addWidget(settingsNotice_);
    // Without a notice the page meets the toolbar: the empty row's margins had left a strip of the
    // window's colour above every page, light over the terminal's dark one.
    new MarginsWhileShown(settingsNotice_, noticeRow, QMargins(16, 10, 16, 4));
    detailLayout->addLayout(noticeRow);
    detailLayout->addLayout(body, 1);
    splitter_->addWidget(detail_);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setCollapsible(1, false);
    splitter_->setSizes({TolmSidebarColumn::kWidth, 650});
    layout->addWidget(splitter_);
    connect(splitter_, &QSplitter::splitterMoved, this, &TolmView::splitterMoved);
    connect(column_->sidebar(), &TolmSidebar::pageChosenWithKeyboard, this, &TolmView::focusPage);
    connect(column_->sidebar(), &TolmSidebar::pageAboutToBeChosenWithMouse, this,
            &TolmView::leaveKeyboardForAClick);
    // Where the keyboard is in the page: F6 comes back to it, and a Tab pressed while nothing has
    // the keyboard (its control turned off) moves from it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (now != nullptr) {
            if (pages_->isAncestorOf(now)) {
                pageKeyboard_ = now;
            }
            leftNowhereFrom_.clear();
        } else if (old != nullptr && pages_->isAncestorOf(old)) {
            leftNowhereFrom_ = old;
        }
    });
    // F6 goes between the two parts of the window, as in a browser or a file manager; also when
    // nothing in the window has the keyboard yet (after a click on an entry, which takes none).
    for (const QKeySequence& key : {QKeySequence(Qt::Key_F6), QKeySequence(Qt::SHIFT | Qt::Key_F6)}) {
        auto* between = new QShortcut(key, this);
        between->setContext(Qt::WindowShortcut);
        connect(between, &QShortcut::activated, this, [this] {
            QWidget* focused = QApplication::focusWidget();
            const bool inSidebar = focused != nullptr && (column_->isAncestorOf(focused) ||
                                                          (rail_ != nullptr && rail_->isAncestorOf(focused)));
            if (inSidebar) {
                focusPageWhereLeft();
            } else {
                focusSidebar();
            }
        });
    }

    const auto refreshAttention = [this] {
        const auto ids = model_->attentionIDs();
        sidebarModel_->setAttentionIDs(ids);
        railModel_->setAttentionIDs(ids);
    };
    connect(model_, &TolmModel::attentionChanged, this, refreshAttention);
    refreshAttention();
    connect(model_, &TolmModel::selectionChanged, this, [this] {
        showCurrentPage();
        updateWindowTitle();
    });
    connect(model_, &TolmModel::sidesChanged, this, [this] {
        if (isVisible()) {
            showCurrentPage();
        }
    });
    connect(model_, &TolmModel::windowRequested, this, [this] {
        if (QWidget* top = window()) {
            top->show();
            top->raise();
            top->activateWindow();
        }
    });
    refreshChrome();
}

TolmView::~TolmView() {
    // The keyboard leaves each control as it goes, and the page stack may be gone by then.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // The model is a child made before the pages, so Qt would delete it first, while pages that
    // hold references into its tool models still have their own destructors to run.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

bool TolmView::select(const QString& identifier) {
    model_->select(identifier);
    showCurrentPage();
    return identifier == QLatin1String("control") || detailFor(identifier).page != TolmPage::client;
}

QWidget* TolmView::currentPage() {
    showCurrentPage();
    return pages_->currentWidget();
}

void TolmView::focusPage() {
    // Keys typed before the page takes the keyboard go where it takes it, not to the entry.
    if (inSidebar(QApplication::focusWidget())) {
        keysOnTheWayIn()->holdOnEntry(QApplication::focusWidget());
    }
    focusPageWhenUsable(pages_->currentWidget(), QApplication::focusWidget(), kPageFocusTries);
}

KeysHeldOnTheWayIn* TolmView::keysOnTheWayIn() {
    if (keysOnTheWayIn_ == nullptr) {
        keysOnTheWayIn_ = new KeysHeldOnTheWayIn(this);
    }
    return keysOnTheWayIn_;
}

void TolmView::focusPageWhereLeft() {
    QWidget* page = pages_->currentWidget();
    // A page typed into is entered in its typing surface, wherever else the keyboard left it.
    if (QWidget* surface = typingSurfaceIn(page);
        surface != nullptr && surface != pageKeyboard_ && !surface->isAncestorOf(pageKeyboard_)) {
        surface->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (page != nullptr && pageKeyboard_ != nullptr && page->isAncestorOf(pageKeyboard_) &&
        takesKeyboard(pageKeyboard_)) {
        pageKeyboard_->setFocus(Qt::TabFocusReason);
        return;
    }
    focusPage();
}

void TolmView::focusPageWhenUsable(QPointer<QWidget> page, QPointer<QWidget> from, int triesLeft) {
    // After the page has been laid out and shown: a page made just now has no visible controls
    // yet, and one that loads as it shows (Git's repositories, the displays, the volumes) turns
    // them on a moment later.
    const int wait = triesLeft == kPageFocusTries ? 0 : kPageFocusRetryMs;
    QTimer::singleShot(wait, this, [this, page, from, triesLeft] {
        // The pages hold the keyboard nowhere for the page entered from nowhere until this ends.
        const auto ended = [this, from] {
            if (from == nullptr && handingOn_ > 0 && --handingOn_ == 0) {
                pages_->setProperty(FocusHandBack::kKeyboardOnItsWay, false);
            }
        };
        if (page == nullptr || page != pages_->currentWidget() || QApplication::focusWidget() != from) {
            ended();
            keysOnTheWayIn()->release();
            return;  // another page, or the keyboard went elsewhere meanwhile
        }
        // The first control Tab would reach inside the page, never a scrolling area around the
        // controls while there are any. While a control before it is off (the page reads what it
        // shows), the page is waited for a moment: it is entered on its first control once on.
        if (QWidget* surface = typingSurfaceIn(page)) {
            ended();
            surface->setFocus(Qt::OtherFocusReason);
        } else if (QWidget* first = firstControlIn(page);
                   first != nullptr && (firstShownStopIn(page) == first ||
                                        triesLeft <= kPageFocusTries - kFirstControlPatience)) {
            ended();
            first->setFocus(Qt::TabFocusReason);
        } else if (triesLeft > 0) {
            focusPageWhenUsable(page, from, triesLeft - 1);
            return;
        } else {
            ended();
        }
        // Left on the entry: what was typed meanwhile goes there, as it would have.
        keysOnTheWayIn()->release();
    });
}

void TolmView::leaveKeyboardForAClick() {
    // A click on an entry takes no keyboard: the keyboard in the page goes nowhere, unheard, so the
    // first Tab enters the page shown as from the entry. Handed on to the new page's first control
    // (after the stack that held it on the way) it was one Tab further than the entry's.
    QWidget* focused = QApplication::focusWidget();
    if (focused != nullptr && isAncestorOf(focused) && !inSidebar(focused)) {
        clearFocusUnannounced(focused);
        leftNowhereFrom_.clear();
    }
    keysOnTheWayIn()->holdOverAClick(window());
    // But a page showing a document or a shell is typed into: its view takes the keyboard once
    // the page shows, and the keeper puts it into the document where the user left it.
    QTimer::singleShot(0, this, [this] {
        QWidget* surface = typingSurfaceIn(pages_->currentWidget());
        if (surface != nullptr && !surface->isAncestorOf(QApplication::focusWidget()) &&
            (QApplication::focusWidget() == nullptr || inSidebar(QApplication::focusWidget()))) {
            surface->setFocus(Qt::OtherFocusReason);
        }
    });
}

void TolmView::focusSidebar() {
    TolmSidebar* sidebar = collapsed_ && rail_ != nullptr ? rail_ : column_->sidebar();
    if (TolmSidebarRow* row = sidebar->selectedRow()) {
        row->setFocus(Qt::TabFocusReason);
    }
}

bool TolmView::inSidebar(const QWidget* widget) const {
    return widget != nullptr &&
           (column_->isAncestorOf(widget) || (rail_ != nullptr && rail_->isAncestorOf(widget)));
}

bool TolmView::onPageSide(const QWidget* widget) const {
    QWidget* page = pages_->currentWidget();
    return widget != nullptr && ((page != nullptr && page->isAncestorOf(widget)) ||
                                 settingsNotice_->isAncestorOf(widget) ||
                                 (toolbar_ != nullptr && toolbar_->isAncestorOf(widget)));
}

QWidget* TolmView::firstOnPageSide() const {
    // The notice over the page comes before it, as it reads.
    if (QWidget* notice = settingsNotice_->isVisible() ? firstControlIn(settingsNotice_) : nullptr) {
        return notice;
    }
    return firstControlIn(pages_->currentWidget());
}

QWidget* TolmView::lastOnPageSide() const {
    if (QWidget* last = lastControlIn(pages_->currentWidget())) {
        return last;
    }
    return settingsNotice_->isVisible() ? lastControlIn(settingsNotice_) : nullptr;
}

bool TolmView::focusNextPrevChild(bool next) {
    QWidget* page = pages_->currentWidget();
    QWidget* focused = window()->focusWidget();
    if (page == nullptr || !page->isVisible()) {
        return QWidget::focusNextPrevChild(next);
    }
    const Qt::FocusReason reason = next ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    // Nothing has the keyboard while the page is at work (its control turned off): Tab moves from
    // the place it had in the page.
    QWidget* from = focused;
    if (from == nullptr && leftNowhereFrom_ != nullptr && page->isAncestorOf(leftNowhereFrom_)) {
        from = leftNowhereFrom_;
    }
    // The sidebar is one stop, its current entry: Tab from it enters the page on its first
    // control, Shift+Tab on its last. So does the first Tab after a click on an entry, which
    // leaves the keyboard nowhere.
    if (from == nullptr || inSidebar(from)) {
        if (QWidget* target = next ? firstOnPageSide() : lastOnPageSide()) {
            target->setFocus(reason);
        }
        return true;
    }
    if (!onPageSide(from)) {
        return QWidget::focusNextPrevChild(next);
    }
    const bool usable = from->isVisible() && from->isEnabled();
    if (usable || from != focused) {
        // Qt's own order, past controls of no size (Qt would stop on them).
        QWidget* following = nextTabStop(from, next);
        if (following != nullptr && onPageSide(following)) {
            following->setFocus(reason);
            return true;
        }
        // Past the page's last control, or back from its first: the section's own entry, the
        // list left where it is but for bringing that entry into view.
        focusSidebar();
        return true;
    }
    // Qt passes the keyboard on from a control that went or turned off (what it did took it
    // away: a recording stopped, a commit made), and the next control is outside the page.
    const FocusHandBack place(page);
    if (from->isVisible()) {
        // Turned off while its page is at work: nothing has it meanwhile, and the application's
        // hand-back gives it back to the control once it is on again, or to the nearest control
        // once the page has settled without it. A Tab meanwhile moves from its place.
        clearFocusUnannounced(from);
        return true;
    }
    if (goesWithItsStackPage(from, page)) {
        // The stack takes it on to the page it shows once the old one is hidden; given to the
        // nearest control now, it would stop there first. Left where it is, the old page keeps
        // its control as its own, and the stack gives the keyboard straight back to it when that
        // page shows again. Should nothing take it on, the nearest control gets it.
        QTimer::singleShot(0, this, [place, from = QPointer<QWidget>(from)] {
            if (from != nullptr && QApplication::focusWidget() == from && !from->isVisible()) {
                if (QWidget* nearest = place.nearest()) {
                    nearest->setFocus(Qt::OtherFocusReason);
                }
            }
        });
    } else if (QWidget* nearest = place.nearest()) {
        nearest->setFocus(Qt::OtherFocusReason);
    } else {
        clearFocusUnannounced(from);  // given back once something in the page stands
    }
    return true;
}

void TolmView::openExternalFiles() {
    model_->handleExternalFiles();
}

void TolmView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The menus' "Files…" opens the file-transfer page of the window in front, and only while
    // its content is shown (a sign-in gate may cover it).
    FocusedActions::shared().publish(this, FocusedActions::kFileTransfer, [this] { model_->openFiles(); });
    // The settings file is read before any window shows; what it could not keep is said here.
    if (const std::optional<QString> copy = UserDefaults::standard().takeSetAsideCopy()) {
        settingsNotice_->say(
            LocalizedText::tr("The settings could not be read whole and were set aside as “%@”. "
                              "The settings that could be read are kept; the others are back to their "
                              "defaults.",
                              *copy));
    }
    sayKeptOfficeEditsOnce();
    // The owned models exist before the first page is shown, whether it is visited or not.
    model_->appear();
    showCurrentPage();
    updateWindowTitle();
}

void TolmView::sayKeptOfficeEditsOnce() {
    static bool looked = false;
    if (looked) {
        return;
    }
    looked = true;
    // The drafts are read off the main thread: a large document's whole package takes a moment.
    auto* watcher = new QFutureWatcher<std::vector<KeptOfficeEdits>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        const std::vector<KeptOfficeEdits> kept = watcher->result();
        watcher->deleteLater();
        // The settings' own notice, said first, stays.
        if (!kept.empty() && settingsNotice_->sentence().isEmpty()) {
            settingsNotice_->say(keptOfficeEditsNotice(kept));
            qCInfo(lcKeptEdits) << "said at the start: edits kept of" << kept.size() << "documents";
        }
    });
    watcher->setFuture(QtConcurrent::run([root = canvasStorageRoot()] { return keptOfficeEdits(root); }));
}

void TolmView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    FocusedActions::shared().withdraw(this, FocusedActions::kFileTransfer);
}

void TolmView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        rebuildPagesForLanguage();
        updateWindowTitle();
    } else if (event->type() == QEvent::PaletteChange) {
        refreshChrome();
    }
}

void TolmView::rebuildPagesForLanguage() {
    // These follow a change of language themselves, and the clean-up page holds a scan the window
    // made for it; every other page reads its texts when it is made (the host page and the remote
    // devices page among them). Their state lives in models the content or the process owns, so a
    // new page shows what the old one did.
    static constexpr TolmPage kRetranslating[] = {TolmPage::git, TolmPage::officeHub, TolmPage::utilitiesHub,
                                                  TolmPage::translation, TolmPage::diskCleanup};
    // The keyboard stays where it was on the shown page (the language's own menu, say), on the
    // same control of the page made anew, and the page keeps its scroll position.
    const FocusHandBack place(pages_->currentWidget());
    bool dropped = false;
    bool heldNowhere = false;
    for (auto it = builtPages_.begin(); it != builtPages_.end();) {
        const auto page = static_cast<TolmPage>(it->first.section(QLatin1Char(':'), 0, 0).toInt());
        if (std::find(std::begin(kRetranslating), std::end(kRetranslating), page) !=
                std::end(kRetranslating) ||
            !it->second) {
            ++it;
            continue;
        }
        if (it->second == pages_->currentWidget() && place.focused() != nullptr &&
            keyboardOn(place.focused()) && !heldNowhere) {
            // Nowhere meanwhile, unheard, until the page made anew has the control: Qt would pass
            // it on from the hidden page to the next control in the window, the sidebar's, which
            // scrolls the sidebar to it; held by the pages' stack, screen readers announced the
            // stack on the way.
            ++handingOn_;
            pages_->setProperty(FocusHandBack::kKeyboardOnItsWay, true);
            clearFocusUnannounced(place.focused());
            heldNowhere = true;
        }
        pages_->removeWidget(it->second);
        it->second->hide();
        it->second->deleteLater();
        it = builtPages_.erase(it);
        dropped = true;
    }
    if (dropped && isVisible()) {
        showCurrentPage();
        if (place.holds()) {
            // Once the new page's controls show.
            QMetaObject::invokeMethod(
                this,
                [this, place, heldNowhere, shown = QPointer<QWidget>(pages_->currentWidget())] {
                    if (heldNowhere && handingOn_ > 0 && --handingOn_ == 0) {
                        pages_->setProperty(FocusHandBack::kKeyboardOnItsWay, false);
                    }
                    if (shown != nullptr && shown == pages_->currentWidget()) {
                        place.handBack(shown);
                    }
                },
                Qt::QueuedConnection);
        }
    } else if (heldNowhere && --handingOn_ == 0) {
        pages_->setProperty(FocusHandBack::kKeyboardOnItsWay, false);
    }
}

void TolmView::showCurrentPage() {
    model_->makeOwnedModels();
    // A page's own button that opens another section (a hub's card, Connect on the files page)
    // takes the keyboard to the new page's first control, straight: the stack meanwhile holds it,
    // where Qt would pass it through the old page's next control or the sidebar.
    QWidget* focused = QApplication::focusWidget();
    QWidget* shown = pages_->currentWidget();
    const bool keyboardInPage = focused != nullptr && shown != nullptr && shown->isAncestorOf(focused);
    // On the entry of the section shown until now (Tab went there while the button's action ran):
    // it goes on to the entry of the section opened.
    // Not after a click on another entry, which takes no keyboard.
    auto* row = qobject_cast<TolmSidebarRow*>(focused);
    const bool onOldEntry = row != nullptr && FocusRing::keyboardInUse() && !shownSelection_.isEmpty() &&
                            row->row().id == shownSelection_ && shownSelection_ != model_->selection();
    shownSelection_ = model_->selection();
    QWidget* page = pageFor(model_->detail());
    if (pages_->indexOf(page) < 0) {
        pages_->addWidget(page);
    }
    // With the keyboard in use nothing has it until the new page's first control takes it: held
    // by the stack, assistive tools announced the stack on the way ("layered pane"). After the
    // mouse (a click on an entry, which then takes the keyboard away) the stack holds it.
    const bool handOn = keyboardInPage && page != shown;
    const bool fromNowhere = handOn && FocusRing::keyboardInUse();
    if (fromNowhere) {
        ++handingOn_;
        pages_->setProperty(FocusHandBack::kKeyboardOnItsWay, true);
        clearFocusUnannounced(focused);
    } else if (handOn) {
        pages_->setFocus(Qt::OtherFocusReason);
    }
    pages_->setCurrentWidget(page);
    if (handOn) {
        focusPageWhenUsable(page, fromNowhere ? nullptr : pages_, kPageFocusTries);
    } else if (onOldEntry) {
        focusSidebar();
    }
}

QWidget* TolmView::pageFor(const TolmDetail& detail) {
    QString key = QString::number(static_cast<int>(detail.page));
    if (detail.tool) {
        key += QLatin1Char(':') + detail.tool->rawValue();
    }
    // These pages start afresh when their side changes.
    if (detail.page == TolmPage::files) {
        key += model_->showingHostFiles() ? QStringLiteral(":host") : QStringLiteral(":client");
        for (auto it = builtPages_.begin(); it != builtPages_.end();) {
            if (it->first.startsWith(QString::number(static_cast<int>(TolmPage::files))) &&
                it->first != key) {
                if (it->second) {
                    it->second->deleteLater();
                }
                it = builtPages_.erase(it);
            } else {
                ++it;
            }
        }
    } else if (detail.page == TolmPage::sharedNote) {
        key += model_->showingHostNote() ? QStringLiteral(":host") : QStringLiteral(":client");
    }
    if (auto found = builtPages_.find(key); found != builtPages_.end() && found->second) {
        return found->second;
    }
    QWidget* page = nullptr;
    switch (detail.page) {
        case TolmPage::client: {
            auto* view = new ClientView(model_->services().client, openWindow_, pages_);
            auto* live = qobject_cast<LiveRemoteClientController*>(&model_->services().client);
            if (live != nullptr && live->client() != nullptr) {
                RemoteClient* real = live->client();
                view->setPickerFactory([real](QWidget* parent, std::function<void()> onOpen) -> QDialog* {
                    return new ContentPicker(*real, std::move(onOpen), parent);
                });
                AccountSession* account = live->account();
                view->setHomeFactory([real, account](QWidget* parent) -> QWidget* {
                    return new DeviceHomeView(account, *real, parent);
                });
            }
            page = view;
            break;
        }
        case TolmPage::host: {
            auto* live = qobject_cast<LiveHostController*>(&model_->services().host);
            if (live != nullptr && live->controller() != nullptr) {
                auto* hostPage = new HostPage(*live->controller(), KeepAwakeService::shared(), pages_);
                QPointer<TolmModel> model(model_);
                hostPage->setFilesSheet(
                    [files = &live->files()](QWidget* parent, std::function<void()> connect,
                                             std::function<void()> close) -> QWidget* {
                        auto* view = new FileTransferView(*files, false, std::move(connect), parent);
                        QObject::connect(view, &FileTransferView::closeRequested, parent, std::move(close));
                        return view;
                    },
                    [model] {
                        if (model) {
                            model->showRemoteDevices();
                        }
                    });
                page = hostPage;
            } else {
                page = new UnbuiltSectionPage(QString::fromUtf8(unbuiltTitleKey(detail)), pages_);
            }
            break;
        }
        case TolmPage::files: {
            // The side this section shows: the computer this one hosts, or the one it controls.
            FileTransferModel& files = model_->showingHostFiles() ? model_->services().host.files()
                                                                  : model_->services().client.files();
            QPointer<TolmModel> model(model_);
            page = new FileTransferView(
                files, true,
                [model] {
                    if (model) {
                        model->select(QStringLiteral("control"));
                    }
                },
                pages_);
            break;
        }
        case TolmPage::sharedNote: {
            // The text shared with the computer this one hosts, or with the one it controls.
            QPointer<TolmModel> model(model_);
            page = new SharedNotePage(
                &model_->shownNoteSession(), true,
                [model] {
                    if (model) {
                        model->showRemoteDevices();
                    }
                },
                pages_);
            break;
        }
        case TolmPage::archive:
            page = new ArchiveWorkspaceView(model_->archive(), pages_);
            break;
        case TolmPage::textDiff:
            page = new TextDiffWorkspaceView(model_->textDiff(), pages_);
            break;
        case TolmPage::translation:
            page = new TranslationWorkspaceView(model_->translation(), pages_);
            break;
        case TolmPage::containers:
            // One model per process: it outlives the page and polls only while a page shows.
            page = new ContainerManagerPage(ContainerManagerModel::shared(), pages_);
            break;
        case TolmPage::diskCleanup: {
            // The page is built once per window, so its model lives as long as the window's view.
            auto* cleanup = new DiskCleanupModel(DiskCleanupModel::probeFullDiskAccess,
                                                 DiskCleanupModel::defaultScan, this);
            QPointer<TolmModel> model(model_);
            page = new DiskCleanupPage(
                *cleanup,
                [model] {
                    if (model) {
                        model->requestDiskAccess();
                    }
                },
                std::make_shared<FileManagerRevealer>(), pages_);
            break;
        }
        case TolmPage::jsonFormatter:
            page = new JSONFormatterView(model_->jsonFormatter(), pages_);
            break;
        case TolmPage::apiDebugger:
            page = new ApiDebuggerView(model_->apiDebugger(), UserDefaults::standard(), pages_);
            break;
        case TolmPage::git: {
            GitWorkspaceView::Options options;
            options.hostName = QSysInfo::machineHostName();
            QPointer<TolmModel> model(model_);
            options.openTerminal = [model](const GitRepository& repository) {
                if (model) {
                    model->openInTerminal(repository.path);
                }
            };
            auto* git = new GitWorkspaceView(model_->gitWorkspace(), nullptr, std::move(options), pages_);
            // "Open in Terminal" in the menus follows what the workspace can open now.
            const auto offer = [git] {
                if (git->isVisible() && git->openRepositoryAction()) {
                    FocusedActions::shared().publish(git, FocusedActions::kTerminalOpenRepository, [git] {
                        if (auto action = git->openRepositoryAction()) {
                            action();
                        }
                    });
                } else {
                    FocusedActions::shared().withdraw(git, FocusedActions::kTerminalOpenRepository);
                }
            };
            connect(git, &GitWorkspaceView::openRepositoryActionChanged, git, offer);
            offer();
            page = git;
            break;
        }
        case TolmPage::terminal:
            page = model_->services().tools.makeTerminalPage(pages_);
            if (page == nullptr) {
                page = new UnbuiltSectionPage(QString::fromUtf8(unbuiltTitleKey(detail)), pages_);
            }
            break;
        case TolmPage::tasks:
            page = model_->services().tools.makeTasksPage(pages_);
            if (page == nullptr) {
                page = new UnbuiltSectionPage(QString::fromUtf8(unbuiltTitleKey(detail)), pages_);
            }
            break;
        case TolmPage::account: {
            auto* account =
                new AccountDevicesView(model_->services().utilities.account(), accountEnvironment(), pages_);
            // The section names its About and feedback pages in the window's title.
            connect(account, &AccountDevicesView::navigationTitleChanged, this,
                    [this, account](const QString& title) {
                        if (pages_->currentWidget() == account) {
                            window()->setWindowTitle(title);
                        }
                    });
            page = account;
            break;
        }
        case TolmPage::officeHub:
        case TolmPage::utilitiesHub: {
            QPointer<TolmModel> model(model_);
            page = new UtilitiesHomeView(
                detail.page == TolmPage::officeHub ? ToolGroup::office : ToolGroup::utilities,
                [model](UtilityTool tool) {
                    if (model) {
                        model->select(tool.selectionID());
                    }
                },
                pages_);
            break;
        }
        case TolmPage::toolDetail:
            page = UtilityDetailView::make(*detail.tool, model_->services(), pages_);
            break;
        default:
            page = new UnbuiltSectionPage(QString::fromUtf8(unbuiltTitleKey(detail)), pages_);
            break;
    }
    builtPages_[key] = page;
    return page;
}

AccountDevicesView::Environment TolmView::accountEnvironment() const {
    auto environment = AccountDevicesView::Environment::standard();
    environment.pendingTaskChanges = [&tools = model_->services().tools] {
        return tools.pendingTaskChanges();
    };
    // The storage folder is chosen in the settings window, as from the menu bar.
    environment.openSettings = [open = openWindow_] {
        if (open) {
            open(SceneWindows::kSettings);
        }
    };
    // Every recording opens with the state of the signalling link.
    environment.showConnectionDiagnostics = [record =
                                                 model_->services().recordSignalingStatus](QWidget* parent) {
        auto* sheet = new ConnectionDiagnosticsView(
            ConnectionDiagnostics::shared(), ConnectionDiagnosticsView::Services::standard(record), parent);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->open();
    };
    return environment;
}

void TolmView::updateWindowTitle() {
    const QLocale locale = AppLanguage::current().locale();
    QString title = navigationTitle(model_->selection(), locale);
    // The account section keeps the title of the page it was left on (About, Send Feedback).
    if (auto* account = qobject_cast<AccountDevicesView*>(pages_->currentWidget());
        account != nullptr && model_->detail().page == TolmPage::account) {
        title = account->navigationTitle();
    }
    window()->setWindowTitle(title);
}

void TolmView::setSidebarCollapsed(bool collapsed) {
    if (collapsed == collapsed_) {
        return;
    }
    collapsed_ = collapsed;
    const int total = std::max(splitter_->width(), 880);
    splitter_->setSizes(collapsed ? QList<int>{0, total}
                                  : QList<int>{TolmSidebarColumn::kWidth, total - TolmSidebarColumn::kWidth});
    updateRail();
}

void TolmView::splitterMoved() {
    const bool collapsed = splitter_->sizes().value(0) == 0;
    if (collapsed != collapsed_) {
        collapsed_ = collapsed;
        updateRail();
    }
}

void TolmView::updateRail() {
    auto* divider = detail_->findChild<QFrame*>(QStringLiteral("railDivider"));
    if (collapsed_ && rail_ == nullptr) {
        rail_ = new TolmSidebar(railModel_, pages_, railHolder_);
        connect(rail_, &TolmSidebar::pageChosenWithKeyboard, this, &TolmView::focusPage);
        connect(rail_, &TolmSidebar::pageAboutToBeChosenWithMouse, this, &TolmView::leaveKeyboardForAClick);
        railHolder_->layout()->addWidget(rail_);
    } else if (!collapsed_ && rail_ != nullptr) {
        rail_->hide();
        rail_->deleteLater();
        rail_ = nullptr;
    }
    railHolder_->setVisible(collapsed_);
    divider->setVisible(collapsed_);
    // The floating labels of the rail stand over the page.
    railHolder_->raise();
}

void TolmView::refreshChrome() {
    const bool light = currentAppearance() == Appearance::light;
    if (light && toolbar_ == nullptr) {
        toolbar_ = new ToolbarStrip(detail_);
        toolbar_->setObjectName(QStringLiteral("mainToolbar"));
        toolbar_->setFixedHeight(38);
        auto* toolbarLayout = new QHBoxLayout(toolbar_);
        toolbarLayout->setContentsMargins(12, 0, 12, 0);
        toolbarTitle_ = new QLabel(windowTitle_, toolbar_);
        toolbarTitle_->setObjectName(QStringLiteral("toolbarTitle"));
        toolbarTitle_->setTextFormat(Qt::PlainText);
        QFont titleFont = toolbarTitle_->font();
        titleFont.setPixelSize(15);
        titleFont.setWeight(QFont::DemiBold);
        toolbarTitle_->setFont(titleFont);
        QPalette palette = toolbarTitle_->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        toolbarTitle_->setPalette(palette);
        toolbarLayout->addWidget(toolbarTitle_);
        toolbarLayout->addStretch(1);
        auto* observer = new TolmWindowTitle(toolbar_);
        observer->setTitleChanged([this](const QString& title) {
            windowTitle_ = title;
            if (toolbarTitle_ != nullptr) {
                toolbarTitle_->setText(title);
            }
        });
        static_cast<QVBoxLayout*>(detail_->layout())->insertWidget(0, toolbar_);
    } else if (!light && toolbar_ != nullptr) {
        toolbar_->hide();
        toolbar_->deleteLater();
        toolbar_ = nullptr;
        toolbarTitle_ = nullptr;
    }
}

}  // namespace brimvale
