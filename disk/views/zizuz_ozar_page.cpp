/*
 * Puts a fixed header above one exchangeable body that follows the model's phase: picker,
 * scanning, results, disconnected or failed. Buttons and volume rows call the model or goHome_ and
 * do not touch the body themselves. The model's changed signal leads to scheduleRebuild, which
 * queues one rebuild, and that makes the body for the current phase from scratch. Texts, counts
 * and the selection are therefore read while building, not updated in place. The exception is the
 * results view, which is kept while its scan result is still the one to show.
 */
#include "disk/views/zizuz_ozar_page.h"

#include "disk/views/cleanup_widgets.h"
#include "disk/views/disk_byte_text.h"
#include "disk/views/disk_volume_label.h"
#include "disk/views/zizuz_ozar_results_view.h"
#include "disk/zizuzozar/zizuz_ozar_model.h"
#include "foundation/localization/localizer.h"
#include "foundation/theme/tool_palette.h"
#include "tasks/tasks_separator.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace brimvale {

namespace {

// One offered volume; the whole row chooses it.
class ZizuzOzarVolumeRow : public CleanupCardFrame {
public:
    // choose is later called without a check, so it must not be empty: calling an empty
    // std::function throws. Strong focus lets both Tab and a click reach the row, which
    // keyPressEvent depends on.
    ZizuzOzarVolumeRow(std::function<void()> choose, QWidget* parent)
        : CleanupCardFrame(parent), choose_(std::move(choose)) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // A release outside the row chooses nothing, so a press can be taken back by dragging off
        // it.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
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

// Adds only the upper stretch. The caller fills column and finishes with its own addStretch(1);
// without that the content would sit at the bottom instead of in the middle. The layout belongs to
// the returned widget.
QWidget* centredColumn(QWidget* parent, int spacing, QVBoxLayout*& column) {
    auto* body = new QWidget(parent);
    column = new QVBoxLayout(body);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(spacing);
    column->addStretch(1);
    return body;
}

QLabel* phaseTitle(const QString& text, QWidget* parent) {
    auto* label = cleanupLabel(text, 1.35, parent);
    setWeight(label, QFont::DemiBold);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    // Titles can contain a disk's name, which has to appear literally and not be read as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QProgressBar* spinner(QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setRange(0, 0);  // busy
    bar->setTextVisible(false);
    bar->setFixedWidth(160);
    return bar;
}

}  // namespace

// The model is held by reference, so it must outlive the page. The header widgets are made once
// here; rebuild() only changes their texts, visibility and enabled state.
ZizuzOzarPage::ZizuzOzarPage(ZizuzOzarModel& model, std::function<void()> goHome,
                             std::shared_ptr<ItemRevealer> revealer, QWidget* parent)
    : QWidget(parent),
      model_(model),
      goHome_(std::move(goHome)),
      revealer_(std::move(revealer)),
      home_(new QPushButton(this)),
      title_(cleanupLabel(QStringLiteral("Zizuz Ozar"), 1.9, this)),
      switchVolume_(new QPushButton(this)),
      rescan_(new QPushButton(this)),
      layout_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("zizuzOzarWorkspace"));
    // Without this a plain child widget would not paint the window colour set in the palette
    // below.
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, ToolPalette::pageBackground.resolved());
    page.setColor(QPalette::WindowText, ToolPalette::primaryText.resolved());
    setPalette(page);

    home_->setObjectName(QStringLiteral("zizuzOzarHome"));
    home_->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    switchVolume_->setObjectName(QStringLiteral("zizuzOzarSwitchVolume"));
    rescan_->setObjectName(QStringLiteral("zizuzOzarRescan"));
    rescan_->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    setWeight(title_, QFont::Bold);
    title_->setAccessibleDescription(QStringLiteral("heading"));

    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 16, 20, 16);
    header->setSpacing(12);
    header->addWidget(home_);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    divider->setFixedHeight(22);
    header->addWidget(divider);
    header->addWidget(title_);
    header->addStretch(1);
    header->addWidget(switchVolume_);
    header->addWidget(rescan_);
    // No outer margins, so the separator reaches both edges; the header brings its own.
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->addLayout(header);
    layout_->addWidget(new TasksSeparator(this));

    connect(home_, &QPushButton::clicked, this, [this] {
        // The callback may be empty, and then the button does nothing.
        if (goHome_) {
            goHome_();
        }
    });
    // This button and Rescan only tell the model. The page changes when the model emits changed.
    connect(switchVolume_, &QPushButton::clicked, this, [this] { model_.returnToPicker(); });
    connect(rescan_, &QPushButton::clicked, this, [this] { model_.startScan(); });
    connect(&model_, &ZizuzOzarModel::changed, this, &ZizuzOzarPage::scheduleRebuild);
    // Called directly and not queued, so the page has a body before it is first shown.
    rebuild();
}

void ZizuzOzarPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Texts are fetched through Localizer::tr while building, so a new language needs a rebuild.
    if (event->type() == QEvent::LanguageChange) {
        scheduleRebuild();
    }
}

void ZizuzOzarPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Compared with the width class of the last build, so dragging the window edge asks for a
    // rebuild only on crossing kWidePickerWidth, not at each step.
    if ((width() >= kWidePickerWidth) != widePicker_) {
        scheduleRebuild();
    }
}

void ZizuzOzarPage::scheduleRebuild() {
    // Rebuilding at once could delete the control whose signal is still being handled.
    if (rebuildQueued_) {
        // One queued rebuild covers any number of changes that arrive before it runs, since it
        // reads the model only then.
        return;
    }
    rebuildQueued_ = true;
    // With the page as context object, the queued call is dropped if the page is destroyed first.
    QMetaObject::invokeMethod(this, [this] { rebuild(); }, Qt::QueuedConnection);
}

void ZizuzOzarPage::rebuild() {
    // Cleared first, so a change announced while building queues another rebuild and is not lost.
    rebuildQueued_ = false;
    // Has to be set before makePicker(), which takes its side margins from it.
    widePicker_ = width() >= kWidePickerWidth;
    const ZizuzOzarPhase& phase = model_.phase();
    home_->setText(Localizer::tr("Disk Cleanup"));
    switchVolume_->setText(Localizer::tr("Switch disk"));
    switchVolume_->setToolTip(Localizer::tr("Switch disk"));
    rescan_->setText(Localizer::tr("Rescan"));
    rescan_->setToolTip(Localizer::tr("Rescan"));
    const bool results = phase.kind == ZizuzOzarPhase::Kind::results;
    switchVolume_->setVisible(results);
    rescan_->setVisible(results);
    // The results page keeps its folder, marks and removals while the same scan stays shown (the
    // model announces volume-list changes too).
    if (results && results_ && results_->result() == phase.result) {
        // By now the header texts are up to date, while the kept view is left as it is, also when
        // a language change or a resize led here.
        return;
    }
    results_ = nullptr;
    // A results view disables the header while it moves items. Once that view is being replaced,
    // the header must work again for the new body.
    setHeaderEnabled(true);

    QWidget* body = nullptr;
    switch (phase.kind) {
    case ZizuzOzarPhase::Kind::picker: body = makePicker(); break;
    case ZizuzOzarPhase::Kind::scanning: body = makeScanning(); break;
    case ZizuzOzarPhase::Kind::results: body = makeResults(phase.result); break;
    case ZizuzOzarPhase::Kind::disconnected: body = makeDisconnected(phase.scanIncomplete); break;
    case ZizuzOzarPhase::Kind::failed: body = makeFailed(phase.message); break;
    }
    // The new body already exists at this point. The old one leaves the layout and disappears at
    // once, while deleteLater() waits for the event loop, so code still running inside it can
    // finish.
    if (body_) {
        layout_->removeWidget(body_);
        body_->hide();
        body_->deleteLater();
    }
    body_ = body;
    layout_->addWidget(body, 1);
}

QWidget* ZizuzOzarPage::makePicker() {
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("zizuzOzarPicker"));
    auto* row = new QHBoxLayout(body);
    const int inset = widePicker_ ? 32 : 20;
    row->setContentsMargins(inset, 0, inset, 0);
    row->setSpacing(32);
    // Equal stretches on both sides centre the column, whose width stops at 450.
    row->addStretch(1);
    auto* columnBox = new QWidget(body);
    columnBox->setMaximumWidth(450);
    auto* column = new QVBoxLayout(columnBox);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(15);
    column->addStretch(1);
    auto* heading = cleanupLabel(Localizer::tr("Choose a disk to analyze"), 1.7, columnBox);
    setWeight(heading, QFont::Bold);
    heading->setAccessibleDescription(QStringLiteral("heading"));
    column->addWidget(heading);
    const auto& volumes = model_.volumes();
    if (volumes.empty()) {
        // An empty list alone does not mean that there are no volumes, as they may still be being
        // read.
        if (model_.isLoadingVolumes()) {
            auto* loading = new QHBoxLayout;
            loading->setSpacing(10);
            loading->addWidget(spinner(columnBox));
            loading->addWidget(cleanupLabel(Localizer::tr("Reading disk capacity…"), ToolPalette::secondaryText, 1.0,
                                            columnBox));
            loading->addStretch(1);
            column->addLayout(loading);
        } else {
            column->addWidget(
                cleanupLabel(Localizer::tr("No readable volumes"), ToolPalette::secondaryText, 1.0, columnBox));
        }
    } else {
        // Made without a parent; scroll->setWidget() below takes ownership.
        auto* list = new QWidget;
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(2, 2, 2, 2);
        rows->setSpacing(6);
        const auto selectedID = model_.selectionID();
        for (const ZizuzOzarVolume& volume : volumes) {
            rows->addWidget(makeVolumeRow(volume, selectedID == volume.id, list));
        }
        rows->addStretch(1);
        auto* scroll = new QScrollArea(columnBox);
        scroll->setObjectName(QStringLiteral("zizuzOzarVolumeList"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->viewport()->setAutoFillBackground(false);
        list->setAutoFillBackground(false);
        scroll->setWidget(list);
        // A long list scrolls inside the picker while the scan button stays below it.
        const int rowsHeight = 60 * static_cast<int>(volumes.size()) + 4;
        // Each row counts 60, its height of 54 plus the spacing of 6, and the 4 is the upper and
        // lower margin. On a page 600 high the limit is 330: five volumes need 304 and fit, six
        // need 364 and scroll.
        scroll->setFixedHeight(std::min(rowsHeight, static_cast<int>(0.55 * std::max(height(), 1))));
        column->addWidget(scroll);
        auto* scan = new QPushButton(columnBox);
        scan->setObjectName(QStringLiteral("zizuzOzarScanButton"));
        scan->setMinimumHeight(32);
        if (const auto listed = model_.listedSelection()) {
            // One line, shortened in the middle when the name is long.
            const QString text = Localizer::tr("Scan %@", listed->name);
            scan->setText(scan->fontMetrics().elidedText(text, Qt::ElideMiddle, 420));
            scan->setToolTip(text);
            scan->setDefault(true);
            connect(scan, &QPushButton::clicked, this, [this] { model_.startScan(); });
        } else {
            // Without a listed selection the button stays in place as a prompt, disabled and with
            // no click handler.
            scan->setText(Localizer::tr("Select a disk"));
            scan->setEnabled(false);
        }
        column->addWidget(scan, 0, Qt::AlignLeft);
    }
    column->addStretch(1);
    row->addWidget(columnBox, 0);
    row->addStretch(1);
    return body;
}

QWidget* ZizuzOzarPage::makeVolumeRow(const ZizuzOzarVolume& volume, bool selected, QWidget* parent) {
    // The lambda keeps its own copy of the volume, because the reference passed in need not last
    // as long as the row.
    auto* row = new ZizuzOzarVolumeRow([this, volume] { model_.selectVolume(volume); }, parent);
    row->setObjectName(QStringLiteral("zizuzOzarVolume.") + volume.url);
    row->setHighlighted(selected);
    // makePicker() counts on this height when it works out the height of the list, so the two have
    // to change together.
    row->setFixedHeight(54);
    row->setAccessibleName(volume.name);
    if (selected) {
        // Says in words what the highlight and the filled circle show only to the eye.
        row->setAccessibleDescription(QStringLiteral("selected"));
    }
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 0, 12, 0);
    line->setSpacing(10);
    // Each row is tested against the whole list, so both volumes of a pair with the same name show
    // their path.
    line->addWidget(new DiskVolumeLabel(volume, hasDuplicateName(volume, model_.volumes()), row), 1);
    line->addSpacing(4);
    const CapacityText capacity = capacityText(volume);
    auto* size = cleanupLabel(capacity.text, ToolPalette::secondaryText, 0.9, row);
    size->setToolTip(capacity.toolTip);
    setMonospaced(size);
    // A fixed width keeps the figures whole; when space is short the volume label gives way
    // instead.
    size->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    line->addWidget(size);
    line->addWidget(cleanupLabel(selected ? QStringLiteral("◉") : QStringLiteral("○"),
                                 selected ? ToolPalette::accent : ToolPalette::secondaryText, 1.2, row));
    return row;
}

QWidget* ZizuzOzarPage::makeScanning() {
    QVBoxLayout* column = nullptr;
    auto* body = centredColumn(this, 13, column);
    body->setObjectName(QStringLiteral("zizuzOzarScanning"));
    column->addWidget(spinner(body), 0, Qt::AlignHCenter);
    column->addWidget(phaseTitle(Localizer::tr("Scanning %@…", model_.selectionName().value_or(QString())), body));
    // The count is read once for each build, so the number moves on only when the model announces
    // a change and this body is made anew.
    auto* count = cleanupLabel(Localizer::tr("Items scanned · %lld", static_cast<qint64>(model_.scannedCount())),
                               ToolPalette::secondaryText, 1.0, body);
    count->setObjectName(QStringLiteral("zizuzOzarScannedCount"));
    setMonospaced(count);
    column->addWidget(count, 0, Qt::AlignHCenter);
    auto* stop = new QPushButton(Localizer::tr("Stop Scan"), body);
    stop->setObjectName(QStringLiteral("zizuzOzarStop"));
    // Stopping goes through the same model call as switching disks.
    connect(stop, &QPushButton::clicked, this, [this] { model_.returnToPicker(); });
    column->addWidget(stop, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return body;
}

QWidget* ZizuzOzarPage::makeRecoveryButtons(QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto* switchDisk = new QPushButton(Localizer::tr("Switch disk"), box);
    connect(switchDisk, &QPushButton::clicked, this, [this] { model_.returnToPicker(); });
    row->addWidget(switchDisk);
    // A new scan is offered only while the selected disk is listed. Otherwise switching to another
    // disk is the only button.
    if (model_.listedSelection()) {
        auto* again = new QPushButton(Localizer::tr("Rescan"), box);
        connect(again, &QPushButton::clicked, this, [this] { model_.startScan(); });
        row->addWidget(again);
    }
    return box;
}

QWidget* ZizuzOzarPage::makeDisconnected(bool scanIncomplete) {
    QVBoxLayout* column = nullptr;
    auto* body = centredColumn(this, 12, column);
    body->setObjectName(QStringLiteral("zizuzOzarDisconnected"));
    auto* symbol = cleanupLabel(QStringLiteral("⚠"), ToolPalette::warning, 2.6, body);
    column->addWidget(symbol, 0, Qt::AlignHCenter);
    const QString name = model_.selectionName().value_or(QString());
    // The disk can return while this body is shown, since changes to the volume list cause a
    // rebuild too. The title then says so, the hint is left out, and makeRecoveryButtons(), which
    // makes the same test, adds Rescan.
    const bool back = model_.listedSelection().has_value();
    column->addWidget(phaseTitle(back ? Localizer::tr("%@ is connected again.", name)
                                      : Localizer::tr("%@ was disconnected.", name),
                                 body));
    if (scanIncomplete) {
        column->addWidget(cleanupLabel(Localizer::tr("Scan incomplete"), 1.0, body), 0, Qt::AlignHCenter);
    }
    if (!back) {
        auto* hint = cleanupLabel(Localizer::tr("Reconnect this disk to scan again, or choose another disk."),
                                  ToolPalette::secondaryText, 1.0, body);
        hint->setWordWrap(true);
        hint->setAlignment(Qt::AlignHCenter);
        column->addWidget(hint);
    }
    column->addWidget(makeRecoveryButtons(body), 0, Qt::AlignHCenter);
    column->addStretch(1);
    return body;
}

QWidget* ZizuzOzarPage::makeFailed(const QString& message) {
    QVBoxLayout* column = nullptr;
    auto* body = centredColumn(this, 12, column);
    body->setObjectName(QStringLiteral("zizuzOzarFailed"));
    column->addWidget(cleanupLabel(QStringLiteral("ⓘ"), ToolPalette::warning, 2.6, body), 0, Qt::AlignHCenter);
    column->addWidget(phaseTitle(Localizer::tr("Scan incomplete"), body));
    auto* text = cleanupLabel(message, ToolPalette::secondaryText, 1.0, body);
    text->setObjectName(QStringLiteral("zizuzOzarFailureMessage"));
    // Shown literally, so an angle bracket in the message cannot turn it into markup.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignHCenter);
    column->addWidget(text);
    column->addWidget(makeRecoveryButtons(body), 0, Qt::AlignHCenter);
    column->addStretch(1);
    return body;
}

QWidget* ZizuzOzarPage::makeResults(const std::shared_ptr<const ZizuzOzarScanResult>& result) {
    // result must not be null: the argument of value_or() is evaluated even when there is a
    // selection name. The root's name is used only when there is none.
    auto* view = new ZizuzOzarResultsView(result, model_.selectionName().value_or(result->root.name()), revealer_, this);
    // While items move to the Trash the header does not respond either.
    connect(view, &ZizuzOzarResultsView::movingToTrashChanged, this,
            [this](bool moving) { setHeaderEnabled(!moving); });
    // Kept apart from body_, so rebuild() can ask the view which result it shows and leave it in
    // place.
    results_ = view;
    return view;
}

ZizuzOzarResultsView* ZizuzOzarPage::resultsView() const {
    return results_;
}

void ZizuzOzarPage::setHeaderEnabled(bool enabled) {
    // Home is included, so leaving the page, switching disks and rescanning are blocked together
    // while items are being moved.
    home_->setEnabled(enabled);
    switchVolume_->setEnabled(enabled);
    rescan_->setEnabled(enabled);
}

}  // namespace brimvale
