/*
 * Runs the clean-up page, which shows one of five screens: overview, scan progress, results,
 * clean-up progress or the disk-usage explorer. The page stores little itself; screen() derives
 * the current screen from the model and a flag, and rebuild() replaces the whole body to match.
 * Model signals and user actions go through scheduleRebuild, which merges them into one queued
 * rebuild. What has to outlast a body, such as the selected volume, the open groups, the scroll
 * position and the keyboard focus, is held in members or carried over by rebuild(). Cleaning goes
 * through a review sheet, and the model starts the work once that sheet's callback runs.
 */
#include "disk/views/disk_cleanup_page.h"

#include "disk/views/cleanup_widgets.h"
#include "disk/views/disk_byte_text.h"
#include "disk/views/disk_cleanup_home.h"
#include "disk/views/disk_cleanup_review.h"
#include "disk/views/disk_volume_label.h"
#include "disk/views/zizuz_ozar_page.h"
#include "disk/zizuzozar/zizuz_ozar_model.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"
#include "foundation/theme/tool_palette.h"
#include "platform/files/item_revealer.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace brimvale {

namespace {

// A clickable summary of one volume's results.
class VolumeTile : public CleanupCardFrame {
public:
    // The tile reports a choice through the callback and doesn't mark itself; the page highlights
    // the right tile when it rebuilds.
    VolumeTile(std::function<void()> choose, QWidget* parent) : CleanupCardFrame(parent), choose_(std::move(choose)) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            // The callback must not delete the tile directly, as its event handler is still
            // running; the page's callback just queues a rebuild.
            choose_();
        }
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
            event->key() == Qt::Key_Enter) {
            choose_();
            return;
        }
        CleanupCardFrame::keyPressEvent(event);
    }

private:
    std::function<void()> choose_;
};

// Stacks a small caption over a large number and joins both into one accessible name.
QWidget* figure(const QString& label, const QString& value, const AdaptiveColor& color, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    column->addWidget(cleanupLabel(label, ToolPalette::secondaryText, 0.85, box));
    auto* number = cleanupLabel(value, color, 1.6, box);
    setWeight(number, QFont::DemiBold);
    column->addWidget(number);
    box->setAccessibleName(label + u' ' + value);
    return box;
}

}  // namespace

// The model is kept by reference and must outlive the page. The header and its buttons are made
// once here, while the body below them is made by rebuild().
DiskCleanupPage::DiskCleanupPage(DiskCleanupModel& model, std::function<void()> requestDiskAccess,
                                 std::shared_ptr<ItemRevealer> revealer, QWidget* parent,
                                 ExplorerModelFactory explorerModel)
    : QWidget(parent),
      model_(model),
      requestDiskAccess_(std::move(requestDiskAccess)),
      revealer_(std::move(revealer)),
      makeExplorerModel_(std::move(explorerModel)),
      title_(cleanupLabel(Localizer::tr("Disk Cleanup"), 2.0, this)),
      clean_(new QPushButton(this)),
      back_(new QPushButton(Localizer::tr("Back"), this)),
      stop_(new QPushButton(this)),
      layout_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("diskCleanupWorkspace"));
    setAutoFillBackground(true);
    // The colours are set on the page's own palette, which child widgets inherit where they set
    // none themselves.
    QPalette page = palette();
    page.setColor(QPalette::Window, ToolPalette::pageBackground.resolved());
    page.setColor(QPalette::WindowText, ToolPalette::primaryText.resolved());
    setPalette(page);
    setWeight(title_, QFont::Bold);
    title_->setAccessibleDescription(QStringLiteral("heading"));
    clean_->setObjectName(QStringLiteral("diskCleanupCleanButton"));
    back_->setObjectName(QStringLiteral("diskCleanupBackButton"));
    stop_->setObjectName(QStringLiteral("diskCleanupStopScanButton"));
    clean_->setDefault(true);

    auto* header = new QHBoxLayout;
    header_ = header;
    header->setContentsMargins(28, 23, 28, 23);
    header->setSpacing(18);
    header->addWidget(title_);
    header->addStretch(1);
    header->addWidget(clean_);
    header->addWidget(back_);
    header->addWidget(stop_);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->addLayout(header);

    connect(clean_, &QPushButton::clicked, this, &DiskCleanupPage::startReview);
    connect(back_, &QPushButton::clicked, this, [this] {
        // shownResult looks for this id first and takes the first volume when no result has it, so
        // the next scan doesn't open on the tile chosen last time.
        selectedVolumeID_ = QStringLiteral("/");
        model_.clearResults();
        scheduleRebuild();
    });
    connect(stop_, &QPushButton::clicked, this, [this] { model_.stopScan(); });
    // One scan step may signal several changes; they are gathered into a single rebuild.
    connect(&model_, &DiskCleanupModel::changed, this, &DiskCleanupPage::scheduleRebuild);
    // Access granted meanwhile in the system settings is picked up when the application returns.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // A hidden page skips this, since showEvent reads the access again when the page comes
        // back.
        if (state == Qt::ApplicationActive && isVisible()) {
            model_.refreshFullDiskAccess();
            this->explorerModel().loadVolumes();
        }
    });
    // Called directly so that the page has a body from the start. With no body before it, an
    // overview counts as newly appeared and its volumes are loaded.
    rebuild();
}

// Defined here, where ZizuzOzarModel is a complete type, which the unique_ptr that owns it needs
// to delete it.
DiskCleanupPage::~DiskCleanupPage() = default;

// Coming back to the page starts afresh: the access is read again and earlier results are dropped.
void DiskCleanupPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    model_.refreshFullDiskAccess();
    model_.clearResults();
    scheduleRebuild();
}

void DiskCleanupPage::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Leaving the section stops an explorer scan.
    if (explorer_) {
        explorer_->returnToPicker();
    }
}

void DiskCleanupPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // These two texts are set once in the constructor and need translating here; the other buttons
    // and the body get theirs in rebuild().
    if (event->type() == QEvent::LanguageChange) {
        title_->setText(Localizer::tr("Disk Cleanup"));
        back_->setText(Localizer::tr("Back"));
        scheduleRebuild();
    }
}

void DiskCleanupPage::scheduleRebuild() {
    // Rebuilding at once could delete the control whose signal is still being handled.
    if (rebuildQueued_) {
        return;
    }
    rebuildQueued_ = true;
    // The page is the context object, so the call is dropped if the page is destroyed first.
    QMetaObject::invokeMethod(this, [this] { rebuild(); }, Qt::QueuedConnection);
}

// The order of the tests decides which screen wins: the explorer covers a running scan or
// clean-up, and results appear when nothing is running.
DiskCleanupPage::Screen DiskCleanupPage::screen() const {
    if (showingLens_) {
        return Screen::lens;
    }
    if (model_.cleanupProgress()) {
        return Screen::cleaning;
    }
    if (model_.progress()) {
        return Screen::scanning;
    }
    if (shownResult()) {
        return Screen::results;
    }
    return Screen::overview;
}

// Gives the result of the selected volume, or the first one if that volume has none, and null
// while work is running or there are no results. The pointer leads into the model's own list, so
// don't keep it across anything that may change the results.
const DiskCleanupVolumeResult* DiskCleanupPage::shownResult() const {
    if (model_.progress() || model_.cleanupProgress() || !model_.results() || model_.results()->empty()) {
        return nullptr;
    }
    for (const auto& volume : *model_.results()) {
        if (volume.volume.id == selectedVolumeID_) {
            return &volume;
        }
    }
    return &model_.results()->front();
}

void DiskCleanupPage::rebuild() {
    // Cleared first, so a change signalled during the rebuild queues another one instead of being
    // lost.
    rebuildQueued_ = false;
    const Screen now = screen();
    const DiskCleanupVolumeResult* shown = shownResult();
    int keptScroll = 0;
    // The position is kept just for the same volume on the same screen; another volume starts at
    // the top. It has to be read here, before the members describing the old body are overwritten.
    if (now == Screen::results && shownScreen_ == Screen::results && resultsScroll_ && shown &&
        shown->volume.id == shownVolume_) {
        keptScroll = resultsScroll_->verticalScrollBar()->value();
    }
    // Compares with the previous screen, so it must come before shownScreen_ is updated. Without
    // this test, each rebuild of the overview would read the volumes again.
    const bool overviewAppears = now == Screen::overview && (shownScreen_ != Screen::overview || !body_);
    shownScreen_ = now;
    shownVolume_ = shown ? shown->volume.id : QString();

    title_->setVisible(now != Screen::lens);
    // The explorer's page brings its own header.
    header_->setContentsMargins(now == Screen::lens ? QMargins() : QMargins(28, 23, 28, 23));
    const bool results = now == Screen::results;
    // Asked for once and used for the button's state: cleaning needs at least one selected finding
    // and no review already in preparation.
    const auto request = shown ? std::optional(model_.makeCleanupRequest(*shown)) : std::nullopt;
    clean_->setVisible(results);
    back_->setVisible(results);
    clean_->setText(preparingCleanup_ ? Localizer::tr("Preparing cleanup…") : Localizer::tr("Clean Selected…"));
    clean_->setEnabled(request && !request->findings.empty() && !preparingCleanup_);
    stop_->setVisible(now == Screen::scanning);
    stop_->setText(model_.isStopping() ? Localizer::tr("Stopping Scan…") : Localizer::tr("Stop Scan"));
    stop_->setEnabled(!model_.isStopping());

    QWidget* body = nullptr;
    switch (now) {
    case Screen::lens: body = makeLens(); break;
    case Screen::cleaning: {
        const auto& progress = *model_.cleanupProgress();
        body = makeProgress(Localizer::tr("Cleaning selected items…"),
                            progress.total > 0 ? static_cast<double>(progress.completed) / progress.total : 0.0,
                            Localizer::tr("Cleanup progress"),
                            Localizer::tr("Processed · %lld of %lld", static_cast<qint64>(progress.completed),
                                          static_cast<qint64>(progress.total)));
        break;
    }
    case Screen::scanning: {
        const auto& progress = *model_.progress();
        body = makeProgress(model_.isStopping() ? Localizer::tr("Stopping Scan…") : Localizer::tr("Scanning your Mac…"),
                            progress.total > 0 ? static_cast<double>(progress.completed) / progress.total : 0.0,
                            Localizer::tr("Scan progress"),
                            progress.rule ? localizedStringForAppLanguage(progress.rule->title) : QString());
        break;
    }
    // `shown` can't be null here, because screen() answers `results` just when shownResult() found
    // one.
    case Screen::results: body = makeResults(*shown); break;
    case Screen::overview: body = makeOverview(); break;
    }
    // The page is rebuilt on every change of its model (a box ticked, the volumes read): the
    // control that had the keyboard focus gets it back in the new body, found by its name and
    // its place among the controls of that name. Only while the page is shown and its window's
    // focus is in it: a page rebuilt behind another one still names its last focused control, and
    // focusing the new one would take the keyboard into a page nobody sees.
    QString focusedName;
    qsizetype focusedIndex = -1;
    if (QWidget* focused = window()->focusWidget(); isVisible() && focused != nullptr && body_ &&
                                                    body_->isAncestorOf(focused) &&
                                                    !focused->objectName().isEmpty()) {
        focusedName = focused->objectName();
        // The focused control is remembered by its place among those sharing its name: the third
        // of them gets index 2.
        focusedIndex = body_->findChildren<QWidget*>(focusedName).indexOf(focused);
    }
    if (body_) {
        layout_->removeWidget(body_);
        // The old body may hold the control whose action led here, so it is hidden now and deleted
        // from the event loop.
        body_->hide();
        body_->deleteLater();
    }
    body_ = body;
    layout_->addWidget(body, 1);
    if (focusedIndex >= 0) {
        const auto again = body->findChildren<QWidget*>(focusedName);
        // The new body may have fewer controls of that name, or one that takes no focus; the focus
        // is then not restored.
        if (focusedIndex < again.size() && again[focusedIndex]->focusPolicy() != Qt::NoFocus) {
            again[focusedIndex]->setFocus(Qt::OtherFocusReason);
        }
    }
    if (resultsScroll_ && keptScroll > 0) {
        resultsScroll_->verticalScrollBar()->setValue(keptScroll);
    }
    // Done last, when home_ and shownScreen_ already describe the new body, because the model's
    // change handler uses both.
    if (overviewAppears) {
        explorerModel().loadVolumes();
    }
}

// `value` runs from 0 to 1 and is shown in thousandths, so 0.75 sets the bar to 750. An empty
// detail adds no line.
QWidget* DiskCleanupPage::makeProgress(const QString& title, double value, const QString& accessibleName,
                                       const QString& detail) {
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("diskCleanupProgress"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addStretch(1);
    auto* heading = cleanupLabel(title, 1.35, body);
    heading->setObjectName(QStringLiteral("diskCleanupProgressTitle"));
    setWeight(heading, QFont::DemiBold);
    column->addWidget(heading, 0, Qt::AlignHCenter);
    auto* bar = new QProgressBar(body);
    bar->setRange(0, 1000);
    bar->setValue(static_cast<int>(value * 1000));
    bar->setTextVisible(false);
    bar->setMaximumWidth(290);
    bar->setMinimumWidth(290);
    bar->setAccessibleName(accessibleName);
    column->addWidget(bar, 0, Qt::AlignHCenter);
    if (!detail.isEmpty()) {
        auto* line = cleanupLabel(detail, ToolPalette::secondaryText, 1.0, body);
        line->setObjectName(QStringLiteral("diskCleanupProgressDetail"));
        column->addWidget(line, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    return body;
}

// The model must hold a report, since it is dereferenced without a test; both callers check first.
// The card has no parent until the caller places it in a scroll area or a layout.
QWidget* DiskCleanupPage::makeSummaryCard() {
    auto* card = new CleanupCardFrame(nullptr);
    card->setObjectName(QStringLiteral("diskCleanupCleanupSummary"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(14, 14, 14, 14);
    column->addWidget(makeCleanupSummary(*model_.cleanupReport(), *revealer_, card));
    return card;
}

QWidget* DiskCleanupPage::makeOverview() {
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("diskCleanupOverview"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(12);
    if (model_.cleanupReport()) {
        auto* scroll = new QScrollArea(body);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        // A long report scrolls within this height instead of pushing the volumes and cards off
        // the page.
        scroll->setMaximumHeight(115);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->viewport()->setAutoFillBackground(false);
        auto* card = makeSummaryCard();
        scroll->setWidget(card);
        // QScrollArea::setWidget has just turned the background filling on; the card paints its
        // own rounded background.
        card->setAutoFillBackground(false);
        column->addWidget(scroll);
    }
    auto* home = new DiskCleanupHome([this] { scanMac(); }, [this] { openZizuzOzar(); }, body);
    // Kept so that a change of the volumes can refresh this widget without a rebuild.
    home_ = home;
    ZizuzOzarModel& explorer = explorerModel();
    // Fills the screen at once with what the explorer model already knows; a later reading arrives
    // through its change signal.
    home->present(explorer.volumes(), explorer.isLoadingVolumes(), model_.hasFullDiskAccess());
    column->addWidget(home, 1);
    return body;
}

QWidget* DiskCleanupPage::makeVolumeTile(const DiskCleanupVolumeResult& volume, bool marked) {
    // The id is copied because the tile's callback can run after the results that `volume` belongs
    // to are gone.
    const QString id = volume.volume.id;
    auto* tile = new VolumeTile(
        [this, id] {
            selectedVolumeID_ = id;
            scheduleRebuild();
        },
        nullptr);
    tile->setHighlighted(marked);
    // With the id in its name, the tile that was chosen can be found again by rebuild() and keeps
    // the keyboard focus.
    tile->setObjectName(QStringLiteral("diskCleanupVolumeSummary.") + id);
    tile->setToolTip(Localizer::tr("Show results for this volume"));
    tile->setMinimumWidth(260);
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);
    auto* first = new QHBoxLayout;
    first->addWidget(makeVolumeHeading(volume.volume, tile), 1);
    first->addWidget(cleanupLabel(marked ? QStringLiteral("●") : QStringLiteral("○"),
                                  marked ? ToolPalette::accent : ToolPalette::secondaryText, 1.2, tile));
    column->addLayout(first);
    auto* figures = new QHBoxLayout;
    figures->setSpacing(16);
    figures->addWidget(figure(Localizer::tr("Cleanable space"), cleanupSizeText(cleanableBytes(volume.rules)),
                              ToolPalette::primaryText, tile),
                       1);
    // Adds up what is ticked on this tile's volume, so each tile shows its own selection even when
    // another is marked.
    auto* selected = figure(Localizer::tr("Selected for cleanup"), cleanupSizeText(model_.selectedBytes(volume.rules)),
                            ToolPalette::accent, tile);
    selected->setObjectName(QStringLiteral("diskCleanupSelectedBytes"));
    figures->addWidget(selected, 1);
    column->addLayout(figures);
    return tile;
}

// Puts the volume tiles at the top and the selection's count and size at the bottom, both fixed,
// with the findings of the shown volume scrolling between them.
QWidget* DiskCleanupPage::makeResults(const DiskCleanupVolumeResult& shown) {
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("diskCleanupResultsScreen"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* tiles = new QHBoxLayout;
    tiles->setContentsMargins(28, 16, 28, 10);
    tiles->setSpacing(12);
    for (const auto& volume : *model_.results()) {
        auto* tile = makeVolumeTile(volume, volume.volume.id == shown.volume.id);
        // The tile is made without a parent and would otherwise be a window of its own until a
        // layout takes it over.
        tile->setParent(body);
        tiles->addWidget(tile, 1);
    }
    column->addLayout(tiles);

    auto* content = new QWidget;
    auto* inner = new QVBoxLayout(content);
    inner->setContentsMargins(28, 10, 28, 10);
    inner->setSpacing(16);
    if (model_.cleanupReport()) {
        inner->addWidget(makeSummaryCard());
    }
    inner->addWidget(cleanupLabel(Localizer::tr("Only locations covered by scan rules are measured on each volume."),
                                  ToolPalette::secondaryText, 0.85, content));
    // Looks at the shown volume alone, so the notice comes and goes as another tile is chosen.
    const bool unread = std::any_of(shown.rules.begin(), shown.rules.end(),
                                    [](const DiskCleanupResult& r) { return !r.readIssues.empty(); });
    if (unread) {
        auto* notice = cleanupLabel(
            QStringLiteral("⚠ ") + Localizer::tr("Some locations could not be read. Their contents are excluded from the totals."),
            ToolPalette::warning, 0.95, content);
        notice->setObjectName(QStringLiteral("diskCleanupReadNotice"));
        notice->setWordWrap(true);
        inner->addWidget(notice);
    }
    // listState_ belongs to the page and is handed to each new list, so what the list stores there
    // survives the rebuild that its callback asks for.
    inner->addWidget(makeCleanupResultsList(model_, listState_, shown, *revealer_, [this] { scheduleRebuild(); },
                                            content));
    // The open state is stored in the page and the list made again from it, as the group goes with
    // the old body.
    inner->addWidget(makeKeptOutList(showingPreserved_,
                                     [this](bool open) {
                                         showingPreserved_ = open;
                                         scheduleRebuild();
                                     },
                                     content));
    inner->addStretch(1);
    auto* scroll = new QScrollArea(body);
    scroll->setObjectName(QStringLiteral("diskCleanupResults"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(content);
    content->setAutoFillBackground(false);
    // From here on this points to the new list; rebuild() has already read the old one's position
    // and sets it again once the body is in place.
    resultsScroll_ = scroll;
    column->addWidget(scroll, 1);

    // The footer counts the same request that startReview would send, so it agrees with what the
    // review is prepared from.
    const auto request = model_.makeCleanupRequest(shown);
    std::int64_t bytes = 0;
    for (const auto& finding : request.findings) {
        // A plain signed addition that overflows is undefined, hence the helper.
        bytes = saturatingAdd(bytes, finding.bytes);
    }
    auto* footer = new QVBoxLayout;
    footer->setContentsMargins(28, 14, 28, 14);
    footer->setSpacing(3);
    auto* count = cleanupLabel(Localizer::tr("Selected on this volume · %lld", static_cast<qint64>(request.findings.size())),
                               0.95, body);
    count->setObjectName(QStringLiteral("diskCleanupSelectedCount"));
    setWeight(count, QFont::Medium);
    footer->addWidget(count);
    footer->addWidget(cleanupLabel(Localizer::tr("Estimated size · %@", cleanupSizeText(bytes)), ToolPalette::secondaryText,
                                   0.85, body));
    column->addLayout(footer);
    return body;
}

// explorer_ must already exist: openZizuzOzar creates it before it sets showingLens_. The callback
// runs inside the page it closes, so it queues a rebuild instead of deleting that page at once.
QWidget* DiskCleanupPage::makeLens() {
    return new ZizuzOzarPage(*explorer_, [page = QPointer(this)] {
        if (!page) {
            return;
        }
        page->explorer_->returnToPicker();
        page->showingLens_ = false;
        page->scheduleRebuild();
    }, revealer_, this);
}

// The access is read again at the click, so a permission given since the last check counts.
// Without it the page asks for access, if it was given a way to, and starts no scan; that takes
// another click.
void DiskCleanupPage::scanMac() {
    if (model_.refreshFullDiskAccess()) {
        model_.startScan();
    } else if (requestDiskAccess_) {
        requestDiskAccess_();
    }
}

// Creates the explorer model on first use and connects it that one time, so go through this method
// unless the model is known to exist. A factory, when given, must return a model, since the result
// is used without a test.
ZizuzOzarModel& DiskCleanupPage::explorerModel() {
    if (!explorer_) {
        explorer_ = makeExplorerModel_ ? makeExplorerModel_() : std::make_unique<ZizuzOzarModel>();
        // The home screen lists the explorer's volumes; only its own screen follows the rest.
        connect(explorer_.get(), &ZizuzOzarModel::changed, this, [this] {
            // The second test covers the moment after the explorer was opened but before the
            // queued rebuild has changed shownScreen_.
            if (shownScreen_ != Screen::overview || showingLens_) {
                return;
            }
            // Only the volumes' panel shows it, refreshed in place: the volumes are read again on
            // every mount anywhere in the system, and a rebuild would replace the cards under the
            // keyboard (the one it is on, and those Tab passed) with new ones.
            if (home_ && !rebuildQueued_) {
                home_->present(explorer_->volumes(), explorer_->isLoadingVolumes(),
                               model_.hasFullDiskAccess());
            } else {
                scheduleRebuild();
            }
        });
    }
    return *explorer_;
}

// Resets the explorer to its picker and has the volumes read again, so it opens on a current list
// rather than where it was left. The screen itself changes in the queued rebuild.
void DiskCleanupPage::openZizuzOzar() {
    explorerModel().returnToPicker();
    explorer_->loadVolumes();
    showingLens_ = true;
    scheduleRebuild();
}

// Prepares a clean-up of the shown volume's selection and then opens the review sheet. The
// conditions that disable the button are tested again, because its state is refreshed just at the
// next rebuild.
void DiskCleanupPage::startReview() {
    const DiskCleanupVolumeResult* shown = shownResult();
    if (!shown || preparingCleanup_) {
        return;
    }
    const auto request = model_.makeCleanupRequest(*shown);
    if (request.findings.empty()) {
        return;
    }
    // This is reset in the callback below and nowhere else here, so prepareReview has to call back
    // after a failure too; an empty review stands for that case.
    preparingCleanup_ = true;
    scheduleRebuild();
    // The volume's id is captured rather than the `shown` pointer, because the results may be
    // replaced while the review is being prepared. The guarded page pointer covers a page closed
    // meanwhile.
    model_.prepareReview(request, [page = QPointer(this), volume = request.volume.id](
                                      std::optional<DiskCleanupModel::CleanupReview> review) {
        if (!page) {
            return;
        }
        page->preparingCleanup_ = false;
        page->scheduleRebuild();
        const DiskCleanupVolumeResult* now = page->shownResult();
        // If the user has chosen another volume or left the results by now, the review is dropped,
        // so a sheet never opens over a volume it wasn't made for.
        if (!review || !now || now->volume.id != volume) {
            return;
        }
        // The sheet outlives this callback, so its action holds its own copy of the review and
        // tests the page again when it runs.
        auto* sheet = new DiskCleanupReviewSheet(*review, [page, review = *review] {
            if (page) {
                page->model_.performCleanup(review);
            }
        }, page);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        page->sheet_ = sheet;
        // open() returns at once and leaves the sheet showing, which is why it lives on the heap
        // and deletes itself when closed.
        sheet->open();
    });
}

}  // namespace brimvale
