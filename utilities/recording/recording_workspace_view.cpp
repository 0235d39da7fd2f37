/*
 * Shows the recording page: cards to start a recording, a progress card, the running recording's
 * controls, the options and the recent captures. The constructor builds the widgets once and wires
 * them to the settings and the coordinator. Changes come back as signals from the coordinator,
 * recorder, settings and screens, and lead to refresh(), which writes the page anew from their
 * current state. Input therefore travels from control to settings or coordinator and back through
 * refresh(), and the page holds little state of its own: the device list, the compact flag and the
 * open discard question. Sizes that depend on the window are set apart, in applyCompact().
 */
#include "utilities/recording/recording_workspace_view.h"

#include "foundation/controls/language_change.h"
#include "foundation/controls/safe_answer.h"
#include "foundation/controls/title_bar_room.h"
#include "foundation/localization/localizer.h"
#include "foundation/theme/tool_palette.h"
#include "utilities/coordinator/utilities_coordinator.h"
#include "utilities/history/capture_history_view.h"
#include "utilities/hotkeys/shortcut_desktop_text.h"
#include "utilities/hub/capture_card_button.h"
#include "utilities/hub/page_label.h"
#include "utilities/hub/segmented_picker.h"
#include "utilities/hub/utility_message_row.h"
#include "utilities/model/clock_duration.h"
#include "utilities/recording/recording_service.h"
#include "utilities/recording/recording_size_choices.h"
#include "utilities/settings/utilities_settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brimvale {

namespace {

// The rounded, bordered card behind the progress and the controls.
class RecordingCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // A 1-wide pen is centred on its path, so half of it would fall outside the widget and be
        // clipped. Moving the path in by 0.5 on each side keeps the whole border visible and on
        // full pixels.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        painter.fillPath(shape, ToolPalette::panelBackground.resolved());
        painter.setPen(QPen(ToolPalette::border.resolved(), 1));
        painter.drawPath(shape);
    }
};

// The 8-point dot of the controls: danger while recording, warning while paused.
class StatusDot : public QWidget {
public:
    explicit StatusDot(QWidget* parent) : QWidget(parent) { setFixedSize(8, 8); }
    void setPaused(bool paused) {
        paused_ = paused;
        // Only schedules a repaint; the colour is chosen in paintEvent() from the flag stored
        // above.
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(paused_ ? ToolPalette::warning.resolved() : ToolPalette::danger.resolved());
        painter.drawEllipse(QRectF(rect()));
    }

private:
    bool paused_ = false;
};

}  // namespace

// Builds from top to bottom in the order the page shows. The closing applyCompact() and refresh()
// use nearly all the widget members without null checks, so a widget they touch has to be created
// before them. The coordinator is held by reference and must outlive the page.
RecordingWorkspaceView::RecordingWorkspaceView(UtilitiesCoordinator& coordinator,
                                               RecentStripFactory recentStrip, DeviceList devices,
                                               DeviceWatch watch, QWidget* parent)
    : QWidget(parent), coordinator_(coordinator), listDevices_(std::move(devices)) {
    setObjectName(QStringLiteral("utility.recordingDetail"));
    // A child widget does not paint its own background by default; without this the Window colour
    // set below would not show.
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, ToolPalette::pageBackground.resolved());
    page.setColor(QPalette::WindowText, ToolPalette::primaryText.resolved());
    setPalette(page);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    title_ = makePageLabel(this, 30, ToolPalette::primaryText.resolved(), QFont::Bold);
    layout->addWidget(title_);
    layout->addSpacing(7);
    auto* line = new QBoxLayout(QBoxLayout::LeftToRight);
    headerLine_ = line;
    subtitle_ = makePageLabel(this, 16, ToolPalette::secondaryText.resolved());
    shortcutHint_ = makePageLabel(this, 12, ToolPalette::secondaryText.resolved(), QFont::Medium);
    shortcutHint_->setObjectName(QStringLiteral("utilitiesRecordingShortcut"));
    line->addWidget(subtitle_);
    line->addStretch(1);
    line->addWidget(shortcutHint_, 0, Qt::AlignLeft);
    layout->addLayout(line);
    layout->addSpacing(24);

    // refresh() and mainContent() find these pages by pointer, not by index, so their order
    // matters only for which one is current before the first refresh().
    main_ = new QStackedWidget(this);
    main_->addWidget(buildTargets());
    main_->addWidget(buildProgress());
    main_->addWidget(buildControls());
    layout->addWidget(main_);
    layout->addSpacing(26);

    UtilitiesSettings& settings = coordinator_.settings();
    captureRow_ = new QWidget(this);
    auto* capture = new QHBoxLayout(captureRow_);
    capture->setContentsMargins(0, 0, 0, 0);
    capture->setSpacing(20);
    systemAudio_ = new QCheckBox(captureRow_);
    systemAudio_->setObjectName(QStringLiteral("utilitiesRecordingSystemAudio"));
    microphone_ = new QCheckBox(captureRow_);
    microphone_->setObjectName(QStringLiteral("utilitiesRecordingMicrophone"));
    microphoneDevice_ = new QComboBox(captureRow_);
    microphoneDevice_->setObjectName(QStringLiteral("utilitiesRecordingMicrophoneDevice"));
    sayNowAndOnLanguageChange(*microphoneDevice_, [this] {
        microphoneDevice_->setAccessibleName(Localizer::tr("Microphone device"));
    });
    captureRow_->setMinimumHeight(28);
    capture->addWidget(systemAudio_);
    capture->addWidget(microphone_);
    capture->addWidget(microphoneDevice_);
    capture->addStretch(1);
    layout->addWidget(captureRow_);
    layout->addSpacing(16);
    // toggled is also emitted when code changes the check mark, which is why refresh() mutes these
    // boxes before it sets them. Capturing the local reference by reference binds to the settings
    // object itself, so the lambda stays valid after the constructor returns, for as long as that
    // object lives.
    connect(systemAudio_, &QCheckBox::toggled, this,
            [&settings](bool on) { settings.setRecordingSystemAudio(on); });
    connect(microphone_, &QCheckBox::toggled, this,
            [&settings](bool on) { settings.setRecordingMicrophone(on); });
    // activated is sent only when the user picks an entry, unlike currentIndexChanged. Refilling
    // the list in refreshMicrophonePicker() therefore never overwrites the stored input. The item
    // data holds the device's name, not the description shown in the list.
    connect(microphoneDevice_, &QComboBox::activated, this, [this, &settings](int index) {
        settings.setMicrophoneID(microphoneDevice_->itemData(index).toString());
    });

    optionsRow_ = new QWidget(this);
    auto* options = new QHBoxLayout(optionsRow_);
    options->setContentsMargins(0, 0, 0, 0);
    options->setSpacing(20);
    countdownLabel_ = makePageLabel(optionsRow_, 14, ToolPalette::primaryText.resolved());
    countdownLabel_->setObjectName(QStringLiteral("utilitiesRecordingCountdownLabel"));
    // QT_TRANSLATE_NOOP only marks the text for translation and leaves it unchanged. The number
    // paired with each label is the delay stored in the settings, so the values here must match
    // what recordingDelay() can return.
    countdown_ = new SegmentedPicker({{QT_TRANSLATE_NOOP("Localizable", "Now"), 0},
                                      {QT_TRANSLATE_NOOP("Localizable", "3 s"), 3},
                                      {QT_TRANSLATE_NOOP("Localizable", "5 s"), 5}},
                                     optionsRow_);
    countdown_->setObjectName(QStringLiteral("utilitiesRecordingCountdown"));
    resolutionLabel_ = makePageLabel(optionsRow_, 14, ToolPalette::primaryText.resolved());
    resolutionLabel_->setObjectName(QStringLiteral("utilitiesRecordingResolutionLabel"));
    resolution_ = new SegmentedPicker(
        {{QT_TRANSLATE_NOOP("Localizable", "1080p"), static_cast<int>(RecordingResolution::fullHD)},
         {QT_TRANSLATE_NOOP("Localizable", "Native"), static_cast<int>(RecordingResolution::native)}},
        optionsRow_);
    resolution_->setObjectName(QStringLiteral("utilitiesRecordingResolution"));
    pointer_ = new QCheckBox(optionsRow_);
    pointer_->setObjectName(QStringLiteral("utilitiesRecordingPointer"));
    options->addWidget(countdownLabel_);
    options->addWidget(countdown_);
    options->addWidget(makeDivider(optionsRow_));
    options->addWidget(resolutionLabel_);
    options->addWidget(resolution_);
    options->addWidget(makeDivider(optionsRow_));
    options->addWidget(pointer_);
    options->addStretch(1);
    layout->addWidget(optionsRow_);
    layout->addSpacing(18);
    connect(countdown_, &SegmentedPicker::valueChanged, this,
            [&settings](int value) { settings.setRecordingDelay(value); });
    connect(resolution_, &SegmentedPicker::valueChanged, this, [&settings](int value) {
        settings.setRecordingResolution(static_cast<RecordingResolution>(value));
    });
    connect(pointer_, &QCheckBox::toggled, this,
            [&settings](bool on) { settings.setRecordingShowsCursor(on); });

    footer_ = new QStackedWidget(this);
    footer_->setObjectName(QStringLiteral("footerLine"));
    message_ = new UtilityMessageRow(footer_);
    message_->setObjectName(QStringLiteral("messageRow"));
    footerHint_ = makePageLabel(footer_, 13, ToolPalette::secondaryText.resolved());
    footerHint_->setObjectName(QStringLiteral("fixedHint"));
    footer_->addWidget(message_);
    footer_->addWidget(footerHint_);
    // Fixed in height, the footer leaves spare room to the recent captures below, which are added
    // with the page layout's only stretch.
    footer_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The row does not hide itself here. Clearing the message at the coordinator is what makes the
    // next refresh() switch the footer back to the hint.
    connect(message_, &UtilityMessageRow::dismissed, this, [this] { coordinator_.setMessage(std::nullopt); });
    connect(message_, &UtilityMessageRow::revealRequested, this,
            [this] { coordinator_.revealMessageCopy(); });
    layout->addWidget(footer_);
    layout->addSpacing(20);

    // A missing factory and a factory that returns null are treated alike: both get the built-in
    // history list in a scroll area.
    QWidget* strip = recentStrip ? recentStrip(this) : nullptr;
    if (strip == nullptr) {
        auto* scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("recentCaptures"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setWidget(new CaptureHistoryView(coordinator_, coordinator_.history(),
                                                 UtilityMediaKind::recording, scroll));
        // These calls come after setWidget(), because that turns on the background fill of the
        // widget it is given. With both fills off, the page colour shows through.
        scroll->viewport()->setAutoFillBackground(false);
        scroll->widget()->setAutoFillBackground(false);
        strip = scroll;
    }
    layout->addWidget(strip, 1);

    connect(&coordinator_, &UtilitiesCoordinator::stateChanged, this, &RecordingWorkspaceView::refresh);
    // The sizes offered follow the displays.
    connect(qGuiApp, &QGuiApplication::screenAdded, this, &RecordingWorkspaceView::refresh);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &RecordingWorkspaceView::refresh);
    RecordingService& recorder = coordinator_.recorder();
    connect(&recorder, &RecordingService::phaseChanged, this, [this](RecordingPhase phase) {
        // An open confirmation closes once the recording ends by other means.
        if (phase != RecordingPhase::recording && phase != RecordingPhase::paused && discard_ != nullptr) {
            // reject() emits finished at once, so the handler set in askToDiscard() runs inside
            // this call. No button was clicked, so it clears discard_ and the recording is not
            // discarded.
            discard_->reject();
        }
        refresh();
    });
    // Each report of elapsed time runs the whole of refresh(), so work added there is repeated
    // throughout a recording.
    connect(&recorder, &RecordingService::elapsedChanged, this, &RecordingWorkspaceView::refresh);
    // A braced list deduces one element type, so these signals must all have the same signature.
    // One with other parameters needs its own connect().
    for (auto signal :
         {&UtilitiesSettings::recordingDelayChanged, &UtilitiesSettings::recordingShowsCursorChanged,
          &UtilitiesSettings::recordingSystemAudioChanged, &UtilitiesSettings::recordingMicrophoneChanged,
          &UtilitiesSettings::microphoneIDChanged, &UtilitiesSettings::recordingResolutionChanged,
          &UtilitiesSettings::shortcutsChanged}) {
        connect(&settings, signal, this, &RecordingWorkspaceView::refresh);
    }
    // Reads the devices before the first refresh(), which rebuilds the picker from the stored list
    // and does not ask for it again. Without a watch, nothing in this constructor arranges a later
    // reading.
    refreshDevices();
    if (watch) {
        // Whatever thread the watch reports on, the refresh is queued to the application's thread,
        // and the pointer is tested there, just before use. A report still in the queue when the
        // page is destroyed then finds null and does nothing. Testing before queueing would miss a
        // page destroyed in between, and for the same reason qApp is the context object rather
        // than the page.
        const QPointer<RecordingWorkspaceView> self(this);
        deviceWatch_ = watch([self] {
            QMetaObject::invokeMethod(
                qApp,
                [self] {
                    if (self) {
                        self->refreshDevices();
                    }
                },
                Qt::QueuedConnection);
        });
    }
    // Runs first because refresh() works with the compact flag and margins set here. The refresh()
    // below is still needed, as applyCompact() calls it only when the mode changes.
    applyCompact();
    refresh();
}

// The watch goes first, so no change is reported to a page being destroyed.
RecordingWorkspaceView::~RecordingWorkspaceView() {
    deviceWatch_.reset();
}

QWidget* RecordingWorkspaceView::buildTargets() {
    targets_ = new QWidget(this);
    targetsLayout_ = new QHBoxLayout(targets_);
    targetsLayout_->setContentsMargins(0, 0, 0, 0);
    const struct {
        CaptureSymbol symbol;
        const char* title;
        const char* subtitle;
        const char* name;
        CaptureMode mode;
    } rows[] = {
        {CaptureSymbol::viewfinder, QT_TRANSLATE_NOOP("Localizable", "Record area"),
         QT_TRANSLATE_NOOP("Localizable", "Drag to select"), "area", CaptureMode::area},
        {CaptureSymbol::window, QT_TRANSLATE_NOOP("Localizable", "Record window"),
         QT_TRANSLATE_NOOP("Localizable", "Click a window"), "window", CaptureMode::window},
        {CaptureSymbol::display, QT_TRANSLATE_NOOP("Localizable", "Record display"),
         QT_TRANSLATE_NOOP("Localizable", "Choose a display"), "display", CaptureMode::display},
    };
    for (const auto& row : rows) {
        auto* card =
            new CaptureCardButton(row.symbol, QString::fromUtf8(row.title), QString::fromUtf8(row.subtitle),
                                  row.mode == CaptureMode::area, targets_);
        card->setObjectName(QStringLiteral("utilitiesRecord.") + QString::fromUtf8(row.name));
        card->setFixedCardHeight(190);
        // Copied because rows is local to this function, while the click handler lives as long as
        // the card.
        const CaptureMode mode = row.mode;
        connect(card, &QAbstractButton::clicked, this, [this, mode] { coordinator_.startRecording(mode); });
        targetsLayout_->addWidget(card, 1);
        // Kept so that applyCompact() can resize the cards; their parent widget owns them.
        cards_.push_back(card);
    }
    return targets_;
}

QWidget* RecordingWorkspaceView::buildProgress() {
    progress_ = new RecordingCard(this);
    progress_->setObjectName(QStringLiteral("utilitiesRecordingProgress"));
    auto* column = new QVBoxLayout(progress_);
    column->setSpacing(14);
    column->addStretch(1);
    auto* spinner = new QProgressBar(progress_);
    // An empty range turns the bar into a busy indicator, as none of the steps shown here reports
    // how far it has got.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(120, 6);
    column->addWidget(spinner, 0, Qt::AlignHCenter);
    progressLabel_ = makePageLabel(progress_, 18, ToolPalette::primaryText.resolved(), QFont::Medium);
    progressLabel_->setObjectName(QStringLiteral("progressText"));
    column->addWidget(progressLabel_, 0, Qt::AlignHCenter);
    column->addStretch(1);
    progress_->setFixedHeight(190);
    return progress_;
}

QWidget* RecordingWorkspaceView::buildControls() {
    controls_ = new RecordingCard(this);
    controls_->setObjectName(QStringLiteral("utilitiesRecordingControls"));
    auto* column = new QVBoxLayout(controls_);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(18);
    auto* status = new QHBoxLayout;
    status->setSpacing(8);
    auto* dot = new StatusDot(controls_);
    // The member is a plain widget pointer, since StatusDot is local to this file. refresh() casts
    // it back with an unchecked static_cast, so nothing but a StatusDot may be stored in it.
    statusDot_ = dot;
    statusWord_ = makePageLabel(controls_, 14, ToolPalette::primaryText.resolved(), QFont::Medium);
    statusWord_->setObjectName(QStringLiteral("statusWord"));
    auto* note = makePageLabel(controls_, 12, ToolPalette::secondaryText.resolved(), QFont::Normal);
    note->setObjectName(QStringLiteral("formatNote"));
    sayNowAndOnLanguageChange(*note, [note] { note->setText(Localizer::tr("MP4 · up to 30 fps")); });
    status->addWidget(dot);
    status->addWidget(statusWord_);
    status->addStretch(1);
    status->addWidget(note);
    column->addLayout(status);

    auto* time = new QHBoxLayout;
    time->setSpacing(24);
    elapsed_ = makePageLabel(controls_, 48, ToolPalette::primaryText.resolved(), QFont::Medium);
    elapsed_->setObjectName(QStringLiteral("utilitiesRecordingElapsed"));
    sayNowAndOnLanguageChange(*elapsed_,
                              [this] { elapsed_->setAccessibleName(Localizer::tr("Recording time")); });
    QFont digits = elapsed_->font();
    // The hint asks for another fixed-width font when neither family below is installed. With
    // digits of equal width the time does not shift sideways as it counts.
    digits.setStyleHint(QFont::Monospace);
    digits.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono")});
    elapsed_->setFont(digits);
    time->addWidget(elapsed_);
    time->addStretch(1);
    pauseResume_ = new QPushButton(controls_);
    pauseResume_->setObjectName(QStringLiteral("utilitiesPauseResumeRecordingButton"));
    // The button does not decide between the two; the coordinator does. refresh() picks the
    // matching label from the phase.
    connect(pauseResume_, &QPushButton::clicked, this, [this] { coordinator_.pauseOrResumeRecording(); });
    stop_ = new QPushButton(controls_);
    stop_->setObjectName(QStringLiteral("utilitiesStopRecordingButton"));
    QPalette danger = stop_->palette();
    danger.setColor(QPalette::ButtonText, ToolPalette::danger.resolved());
    stop_->setPalette(danger);
    // The argument says whether to throw the recording away: false here keeps it, true is passed
    // only from the confirmed question in askToDiscard().
    connect(stop_, &QPushButton::clicked, this, [this] { coordinator_.finishRecording(false); });
    auto* more = new QToolButton(controls_);
    more->setObjectName(QStringLiteral("recordingActions"));
    more->setText(QStringLiteral("…"));
    more->setFixedSize(20, 28);
    more->setAutoRaise(true);
    // A press opens the menu directly, so the button needs no click handler of its own.
    more->setPopupMode(QToolButton::InstantPopup);
    more->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
    // setMenu() does not take ownership, so having the button as parent is what gets the menu
    // destroyed.
    auto* menu = new QMenu(more);
    QAction* discard = menu->addAction(QString());
    discard->setObjectName(QStringLiteral("discardRecording"));
    // The menu is ours and lives with the button, so the button says both.
    sayNowAndOnLanguageChange(*more, [more, discard] {
        more->setToolTip(Localizer::tr("Recording actions"));
        more->setAccessibleName(more->toolTip());  // not its "…"
        discard->setText(Localizer::tr("Discard Recording"));
    });
    connect(discard, &QAction::triggered, this, &RecordingWorkspaceView::askToDiscard);
    more->setMenu(menu);
    time->addWidget(pauseResume_);
    time->addWidget(stop_);
    time->addWidget(more);
    column->addLayout(time);
    controls_->setFixedHeight(190);
    return controls_;
}

// Asks without blocking: open() returns at once and the answer is handled in the finished handler.
// discard_ is set exactly while a question is open, which stops a second one from being stacked on
// top and is what confirmingDiscard() reports. Nothing here pauses the recorder, so a recording
// that is running goes on while the user decides.
void RecordingWorkspaceView::askToDiscard() {
    if (discard_ != nullptr) {
        return;
    }
    discard_ = new QMessageBox(this);
    discard_->setObjectName(QStringLiteral("discardConfirmation"));
    QPushButton* confirm = discard_->addButton(QString(), QMessageBox::DestructiveRole);
    confirm->setObjectName(QStringLiteral("confirmDiscard"));
    QPushButton* cancel = discard_->addButton(QString(), QMessageBox::RejectRole);
    makeSafeAnswerTheDefault(*discard_, cancel, QT_TRANSLATE_NOOP("Localizable", "Discard Recording"));
    // The question may stay open through a change of language.
    sayNowAndOnLanguageChange(*discard_, [box = discard_, confirm, cancel] {
        box->setText(Localizer::tr("Discard this recording?"));
        confirm->setText(Localizer::tr("Discard Recording"));
        cancel->setText(Localizer::tr("Cancel"));
    });
    // Its buttons alone would leave the title bar narrower than its title.
    keepTitleWhole(*discard_);
    connect(discard_, &QMessageBox::finished, this, [this, confirm](int) {
        // Read first, while discard_ still points to the box. Escape, Cancel and the reject() sent
        // when the phase changes all give something other than the confirm button, so only an
        // explicit click discards.
        const bool confirmed = discard_->clickedButton() == confirm;
        // The box is still emitting its signal, so it must not be deleted on the spot.
        discard_->deleteLater();
        // Cleared before finishRecording(), because a phase change caused by that call can reach
        // the phaseChanged handler, which would otherwise reject a box that is already closing.
        discard_ = nullptr;
        if (confirmed) {
            coordinator_.finishRecording(true);
        }
    });
    discard_->open();
}

bool RecordingWorkspaceView::confirmingDiscard() const {
    return discard_ != nullptr;
}

QString RecordingWorkspaceView::mainContent() const {
    if (main_->currentWidget() == controls_) {
        return QStringLiteral("controls");
    }
    return main_->currentWidget() == progress_ ? QStringLiteral("progress") : QStringLiteral("targets");
}

QString RecordingWorkspaceView::progressText() const {
    return progressLabel_->text();
}

// With no list function the result is an empty list, and the picker then offers the system default
// plus, if one is stored, the unavailable input.
void RecordingWorkspaceView::refreshDevices() {
    devices_ = listDevices_ ? listDevices_() : std::vector<AudioInputDevice>{};
    refreshMicrophonePicker();
}

// Rebuilds the entries from devices_ as last read. refresh() can thus call it often, also to pick
// up a new language, without listing the hardware again.
void RecordingWorkspaceView::refreshMicrophonePicker() {
    const QString selection = coordinator_.settings().microphoneID();
    const QSignalBlocker blocker(microphoneDevice_);
    microphoneDevice_->clear();
    microphoneDevice_->addItem(Localizer::tr("System Default"), QString());
    // An empty stored ID means the system default, whose entry is always present, so it never
    // counts as missing.
    bool found = selection.isEmpty();
    for (const AudioInputDevice& device : devices_) {
        microphoneDevice_->addItem(device.description, device.name);
        found = found || device.name == selection;
    }
    // A stored input that is not connected stays chosen rather than falling back to the default.
    if (!found) {
        microphoneDevice_->addItem(Localizer::tr("Device unavailable"), selection);
    }
    // With inputs a and b connected and c stored, the rows are default 0, a 1, b 2 and unavailable
    // 3, and findData() gives 3. Should nothing match, its -1 becomes row 0, the default.
    microphoneDevice_->setCurrentIndex(std::max(0, microphoneDevice_->findData(selection)));
}

// Writes the page from the current state and can be repeated at will. Texts pass through
// Localizer::tr() on each run, so the same method serves a change of language. It must not call
// applyCompact(), which calls it in turn.
void RecordingWorkspaceView::refresh() {
    title_->setText(Localizer::tr("Record"));
    subtitle_->setText(Localizer::tr("Choose a recording type."));
    const UtilitiesSettings& settings = coordinator_.settings();
    const auto toggle = settings.shortcuts().find(UtilityShortcutAction::recordingToggle);
    // The test against end() has to stay first: the later parts dereference the iterator. The text
    // below does so too, but only when hint is true, which implies a valid entry.
    const bool hint =
        toggle != settings.shortcuts().end() && toggle->second.enabled && !toggle->second.key.isEmpty();
    shortcutHint_->setVisible(hint);
    if (hint) {
        shortcutHint_->setText(Localizer::tr("Start / Stop Recording") + QStringLiteral("  ") +
                               shortcutDesktopText(toggle->second));
    }

    const RecordingPhase phase = coordinator_.recordingPhase();
    const bool running = phase == RecordingPhase::recording || phase == RecordingPhase::paused;
    const bool finishing = coordinator_.isFinishingRecording();
    const bool working = coordinator_.isBusy() || finishing || isActive(phase);
    // Finishing outranks the phase. If the user stops while the phase still reads recording,
    // finishing is already true, so the controls give way to the progress card and a second stop
    // cannot be clicked.
    if (running && !finishing) {
        main_->setCurrentWidget(controls_);
    } else if (working) {
        main_->setCurrentWidget(progress_);
    } else {
        main_->setCurrentWidget(targets_);
    }
    // The order sets the priority: a countdown first, then saving, then preparing, and the last
    // text for whatever other work keeps the page busy. The label is written even while another
    // page shows, so progressText() means something only when mainContent() is "progress".
    if (const std::optional<int>& count = coordinator_.countdown()) {
        progressLabel_->setText(Localizer::tr("Starting in ") + QString::number(*count) +
                                QStringLiteral("…"));
    } else if (finishing || phase == RecordingPhase::stopping) {
        progressLabel_->setText(Localizer::tr("Saving recording…"));
    } else if (phase == RecordingPhase::preparing) {
        progressLabel_->setText(Localizer::tr("Preparing recording…"));
    } else {
        progressLabel_->setText(Localizer::tr("Preparing capture…"));
    }
    const bool paused = phase == RecordingPhase::paused;
    static_cast<StatusDot*>(statusDot_)->setPaused(paused);
    statusWord_->setText(paused ? Localizer::tr("Paused") : Localizer::tr("Recording"));
    pauseResume_->setText(paused ? Localizer::tr("Resume") : Localizer::tr("Pause"));
    // "&" would mark a mnemonic in a button's text.
    stop_->setText(Localizer::tr("Stop & Save").replace(QLatin1Char('&'), QStringLiteral("&&")));
    elapsed_->setText(formatClockDuration(coordinator_.recorder().elapsed()));

    // Disabling a row disables everything in it, so the choices cannot be changed here while work
    // is under way.
    captureRow_->setEnabled(!working);
    optionsRow_->setEnabled(!working);
    systemAudio_->setText(Localizer::tr("System audio"));
    microphone_->setText(Localizer::tr("Microphone"));
    pointer_->setText(Localizer::tr("Pointer"));
    {
        // Without the blockers a changed check mark would emit toggled, write the value back to
        // the settings and possibly bring their change signal back into refresh(). They last only
        // to the end of this block, so the user's own clicks are still heard.
        const QSignalBlocker audio(systemAudio_);
        const QSignalBlocker mic(microphone_);
        const QSignalBlocker cursor(pointer_);
        systemAudio_->setChecked(settings.recordingSystemAudio());
        microphone_->setChecked(settings.recordingMicrophone());
        pointer_->setChecked(settings.recordingShowsCursor());
    }
    // Only hidden, not reset: the stored input is still chosen when the microphone is switched on
    // again.
    microphoneDevice_->setVisible(settings.recordingMicrophone());
    refreshMicrophonePicker();
    countdown_->setValue(settings.recordingDelay());
    // "1080p" only where it records something other than "Native" would; the setting is kept for
    // a larger display.
    const bool offersFullHD = fullHDReducesADisplay(desktopDisplaySizes());
    resolution_->button(static_cast<int>(RecordingResolution::fullHD))->setVisible(offersFullHD);
    resolution_->setValue(
        static_cast<int>(offersFullHD ? settings.recordingResolution() : RecordingResolution::native));
    // The hint stands beside the line while both fit, else below it.
    const int margin = compact_ ? 24 : 32;
    // Measured after both texts are set above, since the size hints depend on them; 20 is the
    // smallest gap allowed. At a width of 800 with margins of 32 there is room for 736: texts of
    // 400 and 300 need 720 and stay side by side, while 400 and 330 need 750 and are stacked.
    // Without a hint there is nothing to fit.
    const bool wideHeader = !hint || subtitle_->sizeHint().width() + 20 + shortcutHint_->sizeHint().width() <=
                                         width() - 2 * margin;
    headerLine_->setDirection(wideHeader ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // One set of words at every width: the options read the same when the window is made narrower.
    countdownLabel_->setText(Localizer::tr("Countdown"));
    resolutionLabel_->setText(Localizer::tr("Resolution"));

    // Once a movie was made, what it has; before, the most it can have.
    if (const std::optional<double>& rate = coordinator_.lastRecordingFrameRate()) {
        // Rounded to a whole number and never shown below 1: 29.6 reads as 30, and 0.3, which
        // rounds to 0, reads as 1.
        footerHint_->setText(Localizer::tr("MP4 · the last recording has %lld fps on average · Saved automatically.",
                                           qint64(std::max(1, qRound(*rate)))));
    } else {
        footerHint_->setText(Localizer::tr("MP4 · up to 30 fps · Saved automatically."));
    }
    if (const std::optional<QString>& text = coordinator_.message()) {
        message_->setMessage(*text, coordinator_.messageCopy().has_value());
        footer_->setCurrentWidget(message_);
    } else {
        footer_->setCurrentWidget(footerHint_);
    }
}

void RecordingWorkspaceView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // applyCompact() refreshes only when the mode flips, but the header's direction depends on the
    // exact width, so refresh() follows on each resize.
    applyCompact();
    refresh();
}

// Sets the sizes on each call, not just on a change, so the first call from the constructor
// replaces the starting values given while building.
void RecordingWorkspaceView::applyCompact() {
    const bool compact = compactFor(size());
    // Compared before compact_ is overwritten. The new value must then be stored before the
    // refresh() at the end, which reads it for the header's margin.
    const bool changed = compact != compact_;
    compact_ = compact;
    const int margin = compact_ ? 24 : 32;
    layout()->setContentsMargins(margin, margin, margin, margin);
    setDesignPoints(title_, compact_ ? 28 : 30);
    // Cards, progress and controls share one height, so the rows below do not jump when refresh()
    // swaps the pages.
    const int height = compact_ ? 145 : 190;
    for (CaptureCardButton* card : cards_) {
        card->setCompact(compact_);
        card->setFixedCardHeight(height);
    }
    targetsLayout_->setSpacing(compact_ ? 12 : 16);
    // Closer together when compact, so the options keep their full words at the window's
    // smallest size.
    optionsRow_->layout()->setSpacing(compact_ ? 14 : 20);
    progress_->setFixedHeight(height);
    controls_->setFixedHeight(height);
    // The margins shrink with the card: 190 - 2 × 24 leaves 142 for the contents, and 145 - 2 × 18
    // leaves 109. The smaller elapsed digits set below belong to the same fit.
    controls_->layout()->setContentsMargins(compact_ ? 18 : 24, compact_ ? 18 : 24, compact_ ? 18 : 24,
                                            compact_ ? 18 : 24);
    setDesignPoints(elapsed_, compact_ ? 40 : 48);
    microphoneDevice_->setFixedWidth(compact_ ? 160 : 200);
    countdown_->setFixedWidth(compact_ ? 136 : 180);
    resolution_->setFixedWidth(compact_ ? 132 : 160);
    if (changed) {
        refresh();
    }
}

void RecordingWorkspaceView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Asked at each show event rather than once in the constructor, so the search is repeated when
    // the user comes back to the page.
    coordinator_.lookForSoundServer();
}

void RecordingWorkspaceView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // Covers the texts that refresh() writes. Those registered through
        // sayNowAndOnLanguageChange(), such as the accessible names and the discard question, are
        // not touched here.
        refresh();
    }
}

}  // namespace brimvale
