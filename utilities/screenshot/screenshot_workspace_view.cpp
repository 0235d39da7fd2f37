/*
 * Builds the screenshot page and keeps it in step with the coordinator and the settings. Data runs
 * in a loop: a click on a card calls the coordinator and a changed option writes to the settings,
 * then their change signals call refresh, which rewrites the texts, options and status line from
 * the stored state. The widgets hold no state of their own that refresh wouldn't overwrite. Size
 * is handled apart from this: applyCompact switches spacing and widths between two fixed sets, and
 * resizeEvent calls it when the page crosses the limit. Both passes need the complete widget tree,
 * so the constructor runs them last.
 */
#include "utilities/screenshot/screenshot_workspace_view.h"

#include "foundation/localization/localizer.h"
#include "foundation/theme/tool_palette.h"
#include "utilities/coordinator/utilities_coordinator.h"
#include "utilities/history/capture_history_view.h"
#include "utilities/hotkeys/shortcut_desktop_text.h"
#include "utilities/hub/capture_card_button.h"
#include "utilities/hub/page_label.h"
#include "utilities/hub/segmented_picker.h"
#include "utilities/hub/utility_message_row.h"
#include "utilities/settings/utilities_settings.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace brimvale {

namespace {}  // namespace

ScreenshotWorkspaceView::ScreenshotWorkspaceView(UtilitiesCoordinator& coordinator,
                                                 RecentStripFactory recentStrip, QWidget* parent)
    : QWidget(parent), coordinator_(coordinator) {
    setObjectName(QStringLiteral("utility.screenshotDetail"));
    // A plain child widget doesn't paint its palette's Window colour by itself, so without this
    // the page background set below would not show.
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, ToolPalette::pageBackground.resolved());
    page.setColor(QPalette::WindowText, ToolPalette::primaryText.resolved());
    setPalette(page);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    title_ = makePageLabel(this, 30, ToolPalette::primaryText.resolved(), QFont::Bold);
    subtitle_ = makePageLabel(this, 16, ToolPalette::secondaryText.resolved());
    layout->addWidget(title_);
    layout->addSpacing(7);
    layout->addWidget(subtitle_);
    layout->addSpacing(26);

    auto* cards = new QHBoxLayout;
    cardsLayout_ = cards;
    // The order matters: refresh pairs each card with a shortcut action by position, so a row
    // added or moved here needs the same change in its actions array.
    const struct {
        CaptureSymbol symbol;
        const char* title;
        const char* subtitle;
        const char* mode;
        CaptureMode capture;
    } rows[] = {
        {CaptureSymbol::viewfinder, QT_TRANSLATE_NOOP("Localizable", "Capture area"),
         QT_TRANSLATE_NOOP("Localizable", "Drag to select"), "area", CaptureMode::area},
        {CaptureSymbol::window, QT_TRANSLATE_NOOP("Localizable", "Capture window"),
         QT_TRANSLATE_NOOP("Localizable", "Click a window"), "window", CaptureMode::window},
        {CaptureSymbol::display, QT_TRANSLATE_NOOP("Localizable", "Capture display"),
         QT_TRANSLATE_NOOP("Localizable", "Choose a display"), "display", CaptureMode::display},
    };
    for (const auto& row : rows) {
        auto* card =
            new CaptureCardButton(row.symbol, QString::fromUtf8(row.title), QString::fromUtf8(row.subtitle),
                                  row.capture == CaptureMode::area, this);
        card->setObjectName(QStringLiteral("utilitiesCapture.") + QString::fromUtf8(row.mode));
        // Copied out of the row because the lambda runs long after this local array is gone;
        // capturing row by reference would leave it dangling.
        const CaptureMode mode = row.capture;
        connect(card, &QAbstractButton::clicked, this,
                [this, mode] { coordinator_.takeScreenshot(mode, true); });
        cards->addWidget(card, 1);
        cards_.push_back(card);
    }
    layout->addLayout(cards);
    layout->addSpacing(30);

    options_ = new QWidget(this);
    auto* options = new QHBoxLayout(options_);
    options->setContentsMargins(0, 0, 0, 0);
    auto* delayLabel = makePageLabel(options_, 14, ToolPalette::primaryText.resolved());
    // The two option labels have no members; refresh finds them by object name and uses the result
    // without a null check, so these names must match the ones there.
    delayLabel->setObjectName(QStringLiteral("delayLabel"));
    delay_ = new SegmentedPicker({{QT_TRANSLATE_NOOP("Localizable", "Now"), 0},
                                  {QT_TRANSLATE_NOOP("Localizable", "3 s"), 3},
                                  {QT_TRANSLATE_NOOP("Localizable", "5 s"), 5}},
                                 options_);
    delay_->setObjectName(QStringLiteral("utilitiesScreenshotDelay"));
    auto* formatLabel = makePageLabel(options_, 14, ToolPalette::primaryText.resolved());
    formatLabel->setObjectName(QStringLiteral("formatLabel"));
    format_ = new SegmentedPicker(
        {{QT_TRANSLATE_NOOP("Localizable", "PNG"), static_cast<int>(UtilityImageFormat::png)},
         {QT_TRANSLATE_NOOP("Localizable", "JPEG"), static_cast<int>(UtilityImageFormat::jpeg)}},
        options_);
    format_->setObjectName(QStringLiteral("utilitiesScreenshotFormat"));
    pointer_ = new QCheckBox(options_);
    pointer_->setObjectName(QStringLiteral("utilitiesScreenshotPointer"));
    options->addWidget(delayLabel);
    options->addWidget(delay_);
    options->addWidget(makeDivider(options_));
    options->addWidget(formatLabel);
    options->addWidget(format_);
    options->addWidget(makeDivider(options_));
    options->addWidget(pointer_);
    options->addStretch(1);
    layout->addWidget(options_);
    layout->addSpacing(20);

    // The lambdas below keep a reference to the settings, so the settings must outlive the page.
    // Having the page as context ends the connections when it is destroyed.
    UtilitiesSettings& settings = coordinator_.settings();
    connect(delay_, &SegmentedPicker::valueChanged, this,
            [&settings](int value) { settings.setScreenshotDelay(value); });
    connect(format_, &SegmentedPicker::valueChanged, this,
            [&settings](int value) { settings.setScreenshotFormat(static_cast<UtilityImageFormat>(value)); });
    connect(pointer_, &QCheckBox::toggled, this,
            [&settings](bool on) { settings.setScreenshotShowsCursor(on); });

    status_ = new QStackedWidget(this);
    status_->setObjectName(QStringLiteral("statusLine"));
    countdown_ = makePageLabel(status_, 13, ToolPalette::secondaryText.resolved());
    countdown_->setObjectName(QStringLiteral("countdownText"));
    message_ = new UtilityMessageRow(status_);
    message_->setObjectName(QStringLiteral("messageRow"));
    hint_ = makePageLabel(status_, 13, ToolPalette::secondaryText.resolved());
    hint_->setObjectName(QStringLiteral("fixedHint"));
    // Exactly three pages go into the stack: two labels and the message row. statusText relies on
    // this when it casts the current page.
    status_->addWidget(countdown_);
    status_->addWidget(message_);
    status_->addWidget(hint_);
    // A stacked widget's size hint covers its largest page, so with a fixed height the line
    // doesn't make the rest of the page jump when it switches between countdown, message and hint.
    status_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(message_, &UtilityMessageRow::dismissed, this, [this] { coordinator_.setMessage(std::nullopt); });
    connect(message_, &UtilityMessageRow::revealRequested, this,
            [this] { coordinator_.revealMessageCopy(); });
    layout->addWidget(status_);
    layout->addSpacing(24);

    // An empty factory and a factory that returns null end the same way, with the scrolling
    // history list.
    QWidget* strip = recentStrip ? recentStrip(this) : nullptr;
    if (strip == nullptr) {
        auto* scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("recentCaptures"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setWidget(new CaptureHistoryView(coordinator_, coordinator_.history(),
                                                 UtilityMediaKind::screenshot, scroll));
        // Must come after setWidget, which turns the content's background fill on. With both fills
        // off, the page colour shows through the list.
        scroll->viewport()->setAutoFillBackground(false);
        scroll->widget()->setAutoFillBackground(false);
        strip = scroll;
    }
    // The one item with a stretch factor, so spare height goes to the recent captures and the rows
    // above keep theirs.
    layout->addWidget(strip, 1);

    connect(&coordinator_, &UtilitiesCoordinator::stateChanged, this, &ScreenshotWorkspaceView::refresh);
    // The braces need pointers of one type, so a signal with different parameters can't join this
    // list and needs its own connect.
    for (auto signal :
         {&UtilitiesSettings::screenshotDelayChanged, &UtilitiesSettings::screenshotFormatChanged,
          &UtilitiesSettings::screenshotShowsCursorChanged, &UtilitiesSettings::shortcutsChanged}) {
        connect(&settings, signal, this, &ScreenshotWorkspaceView::refresh);
    }
    applyCompact();
    refresh();
}

QString ScreenshotWorkspaceView::statusText() const {
    if (status_->currentWidget() == message_) {
        return message_->shownText();
    }
    // The cast holds because each page other than the message row is a QLabel.
    return static_cast<QLabel*>(status_->currentWidget())->text();
}

// Safe to repeat at any time after construction: it reads everything afresh and adds no widgets.
// It also sets the translated texts, which is why a language change needs nothing more than this
// call.
void ScreenshotWorkspaceView::refresh() {
    title_->setText(Localizer::tr("Capture"));
    subtitle_->setText(Localizer::tr("Choose a capture type."));
    findChild<QLabel*>(QStringLiteral("delayLabel"))->setText(Localizer::tr("Delay"));
    findChild<QLabel*>(QStringLiteral("formatLabel"))->setText(Localizer::tr("Format"));
    pointer_->setText(Localizer::tr("Pointer"));
    hint_->setText(Localizer::tr("Saves automatically and copies to clipboard."));

    const UtilitiesSettings& settings = coordinator_.settings();
    const UtilityShortcutAction actions[] = {UtilityShortcutAction::screenshotArea,
                                             UtilityShortcutAction::screenshotWindow,
                                             UtilityShortcutAction::screenshotDisplay};
    const bool busy = coordinator_.isBusy();
    for (std::size_t index = 0; index < cards_.size(); ++index) {
        QString shortcut;
        const auto found = settings.shortcuts().find(actions[index]);
        // The text stays empty when the action has no entry, is switched off or has no key. It is
        // still passed on below, so a card loses its old text when its shortcut is turned off.
        if (found != settings.shortcuts().end() && found->second.enabled && !found->second.key.isEmpty()) {
            shortcut = shortcutDesktopText(found->second);
        }
        cards_[index]->setShortcutText(shortcut);
        cards_[index]->setEnabled(!busy);
    }
    options_->setEnabled(!busy);
    delay_->setValue(settings.screenshotDelay());
    format_->setValue(static_cast<int>(settings.screenshotFormat()));
    {
        // setChecked emits toggled when the state changes, and the slot connected to it writes to
        // the settings. Blocking it keeps a refresh from storing the value it has just read.
        const QSignalBlocker blocker(pointer_);
        pointer_->setChecked(settings.screenshotShowsCursor());
    }

    // The countdown comes first, then the message, then the hint, so a message waiting during a
    // countdown appears once the countdown ends, if it is still set. The test is on the optional,
    // not its number: a countdown of 0 would still show.
    if (const std::optional<int>& countdown = coordinator_.countdown()) {
        countdown_->setText(Localizer::tr("Starting in ") + QString::number(*countdown) +
                            QStringLiteral("…"));
        status_->setCurrentWidget(countdown_);
    } else if (const std::optional<QString>& message = coordinator_.message()) {
        message_->setMessage(*message, coordinator_.messageCopy().has_value());
        status_->setCurrentWidget(message_);
    } else {
        status_->setCurrentWidget(hint_);
    }
}

void ScreenshotWorkspaceView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Dragging a window edge sends many resize events; the layout is reworked just when the answer
    // flips, as in going from 700 by 640 to 700 by 639.
    if (compactFor(size()) != compact_) {
        applyCompact();
    }
}

void ScreenshotWorkspaceView::applyCompact() {
    // Stored before anything else, since the rest of the method and isCompact read it. The
    // constructor calls this directly so the sizes are right even if no resize event has crossed
    // the limit.
    compact_ = compactFor(size());
    const int margin = compact_ ? 24 : 32;
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->setContentsMargins(margin, margin, margin, margin);
    // Spacer items after the subtitle, the cards and the options row, in that order.
    const int gaps[] = {compact_ ? 16 : 26, compact_ ? 18 : 30, compact_ ? 12 : 20, compact_ ? 0 : 24};
    int gap = 0;
    // The gap between title and subtitle is a spacer too, but keeps its 7 points in both sizes.
    // Counting starts after the subtitle so that it isn't taken for the first entry of gaps.
    bool afterSubtitle = false;
    for (int index = 0; index < column->count(); ++index) {
        QLayoutItem* item = column->itemAt(index);
        if (item->widget() == subtitle_) {
            afterSubtitle = true;
            continue;
        }
        // Spacers are matched by order alone, so a new addSpacing between the subtitle and the
        // strip shifts the later values. The limit of 4 is the length of gaps and must change with
        // it. At 1000 by 760 the four become 26, 30, 20 and 24, the constructor's values; compact,
        // they become 16, 18, 12 and 0.
        if (afterSubtitle && item->spacerItem() != nullptr && gap < 4) {
            item->spacerItem()->changeSize(0, gaps[gap++], QSizePolicy::Minimum, QSizePolicy::Fixed);
        }
    }
    // Changing a spacer's size doesn't tell its layout, which would go on using cached sizes
    // without this.
    column->invalidate();
    setDesignPoints(title_, compact_ ? 28 : 30);
    cardsLayout_->setSpacing(compact_ ? 12 : 16);
    for (CaptureCardButton* card : cards_) {
        card->setCompact(compact_);
    }
    auto* options = static_cast<QHBoxLayout*>(options_->layout());
    options->setSpacing(compact_ ? 12 : 20);
    delay_->setFixedWidth(compact_ ? 142 : 180);
    format_->setFixedWidth(compact_ ? 126 : 140);
}

void ScreenshotWorkspaceView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Other change events must pass by: setPalette in the constructor already sends one, before
    // the labels exist.
    if (event->type() == QEvent::LanguageChange) {
        refresh();
    }
}

}  // namespace brimvale
