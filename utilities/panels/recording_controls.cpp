/*
 * Shows a running recording as a row of dot, time and buttons, and passes clicks on to the target.
 * State flows one way: the target signals a change, `refresh` reads phase and time again and
 * rewrites every widget that depends on them. A click never alters the row directly; it calls the
 * target, whose next signal brings the new look. Discarding takes a detour through a question, and
 * the target hears of it only after a confirmation. The target is held by reference and must
 * outlive the widget.
 */
#include "utilities/panels/recording_controls.h"

#include "foundation/controls/safe_answer.h"
#include "foundation/keyboard/focus_ring.h"
#include "foundation/localization/localizer.h"
#include "tasks/symbol_painter.h"
#include "tasks/tasks_palette.h"
#include "utilities/model/clock_duration.h"
#include "utilities/panels/panel_palette.h"
#include "utilities/panels/recording_controls_target.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>

namespace brimvale {

namespace {

// `paused` is a plain field that triggers no repaint, so whoever sets it must call `update()` as
// well. The colour is resolved on each paint.
class StatusDot : public QWidget {
public:
    explicit StatusDot(QWidget* parent) : QWidget(parent) { setFixedSize(10, 10); }
    bool paused = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush((paused ? PanelPalette::warning : PanelPalette::danger).resolved());
        painter.drawEllipse(QRectF(rect()));
    }
};

// A plain symbol button of the controls row: no bezel, the symbol in the row's size.
class ControlButton : public QAbstractButton {
public:
    ControlButton(const QString& symbol, AdaptiveColor color, QWidget* parent)
        : QAbstractButton(parent), color_(color) {
        setSymbol(symbol);
        setFixedSize(30, 30);
        // Reachable with Tab only, so a mouse click does not pull the keyboard focus onto the
        // button.
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
    }
    void setSymbol(const QString& symbol) {
        symbol_ = symbol;
        // Kept as a dynamic property too, so the current symbol can be read through a plain
        // QAbstractButton pointer; the class itself is local to this file.
        setProperty("symbol", symbol);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Disabled wins over pressed. The opacity stays set for the focus ring below as well.
        painter.setOpacity(!isEnabled() ? 0.35 : isDown() ? 0.6 : 1.0);
        paintSymbol(painter, symbol_, QRectF(rect()), color_.resolved(), 17, true);
        if (FocusRing::marksFocus(*this)) {
            // The ring is inset by 1 and its pen is 1.5 wide, so it covers 0.25 to 1.75 from the
            // edge and is not clipped.
            painter.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
        }
    }

private:
    QString symbol_;
    AdaptiveColor color_;
};

// The buttons carry a symbol and no text, so this one string serves both the tooltip and screen
// readers.
void setHelp(QAbstractButton* button, const QString& text) {
    button->setToolTip(text);
    button->setAccessibleName(text);
}

}  // namespace

UtilityRecordingControls::UtilityRecordingControls(RecordingControlsTarget& target, QWidget* parent)
    : QWidget(parent), target_(target) {
    setObjectName(QStringLiteral("utilityRecordingControls"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 20, 20, 20);
    row->setSpacing(18);
    dot_ = new StatusDot(this);
    time_ = new QLabel(this);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(17);
    time_->setFont(font);
    // Times narrower than this take the same room, so the buttons to the right stay put while the
    // digits change.
    time_->setMinimumWidth(58);
    time_->setAlignment(Qt::AlignCenter);
    QPalette text = time_->palette();
    text.setColor(QPalette::WindowText, PanelPalette::text.resolved());
    time_->setPalette(text);
    pause_ = new ControlButton(QStringLiteral("pause.fill"), PanelPalette::text, this);
    pause_->setObjectName(QStringLiteral("recordingControls.pause"));
    stop_ = new ControlButton(QStringLiteral("stop.fill"), PanelPalette::danger, this);
    stop_->setObjectName(QStringLiteral("recordingControls.stop"));
    setHelp(stop_, Localizer::tr("Stop Recording"));
    discard_ = new ControlButton(QStringLiteral("trash"), PanelPalette::text, this);
    discard_->setObjectName(QStringLiteral("recordingControls.discard"));
    setHelp(discard_, Localizer::tr("Discard Recording"));
    row->addWidget(dot_, 0, Qt::AlignVCenter);
    row->addWidget(time_, 0, Qt::AlignVCenter);
    row->addWidget(pause_, 0, Qt::AlignVCenter);
    row->addWidget(stop_, 0, Qt::AlignVCenter);
    row->addWidget(discard_, 0, Qt::AlignVCenter);
    row->addStretch(1);

    connect(pause_, &QAbstractButton::clicked, this, [this] { target_.pauseOrResumeRecording(); });
    connect(stop_, &QAbstractButton::clicked, this, [this] { target_.finishRecording(false); });
    connect(discard_, &QAbstractButton::clicked, this, &UtilityRecordingControls::askToDiscard);
    connect(&target_, &RecordingControlsTarget::recordingStateChanged, this,
            &UtilityRecordingControls::refresh);
    // The signal only reports later changes, so the first state is read here. It must come last,
    // as `refresh` touches the dot, the label and all three buttons.
    refresh();
}

bool UtilityRecordingControls::dotShowsPaused() const {
    return static_cast<StatusDot*>(dot_)->paused;
}

void UtilityRecordingControls::refresh() {
    const RecordingPhase phase = target_.recordingPhase();
    const bool paused = phase == RecordingPhase::paused;
    static_cast<StatusDot*>(dot_)->paused = paused;
    dot_->update();
    time_->setText(formatMinuteSecondDuration(target_.recordingElapsed()));
    static_cast<ControlButton*>(pause_)->setSymbol(paused ? QStringLiteral("play.fill")
                                                          : QStringLiteral("pause.fill"));
    setHelp(pause_, paused ? Localizer::tr("Resume Recording") : Localizer::tr("Pause Recording"));
    const bool live = phase == RecordingPhase::recording || paused;
    pause_->setEnabled(live);
    stop_->setEnabled(live);
    discard_->setEnabled(live);
}

void UtilityRecordingControls::askToDiscard() {
    // One question at a time: `open()` below does not block, so this method can be entered again
    // while the first is still unanswered.
    if (question_ != nullptr) {
        return;
    }
    question_ = new QMessageBox(QMessageBox::Warning, QString(),
                                Localizer::tr("Discard this recording?"), QMessageBox::NoButton, this);
    QPushButton* discard =
        question_->addButton(Localizer::tr("Discard Recording"), QMessageBox::DestructiveRole);
    discard->setObjectName(QStringLiteral("recordingControls.confirmDiscard"));
    QPushButton* cancel = question_->addButton(Localizer::tr("Cancel"), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("recordingControls.cancelDiscard"));
    // Takes the untranslated text: QT_TRANSLATE_NOOP marks the string for translation and returns
    // it unchanged.
    makeSafeAnswerTheDefault(*question_, cancel, QT_TRANSLATE_NOOP("Localizable", "Discard Recording"));
    question_->setAttribute(Qt::WA_DeleteOnClose);
    // Runs for every way the question can end. Only a click on the discard button counts as a yes.
    // The box can still be asked for its clicked button here, because Qt defers the deletion on
    // close.
    connect(question_, &QMessageBox::finished, this, [this, discard] {
        const bool confirmed = question_->clickedButton() == discard;
        // Cleared before the target is called, so anything that reacts to the finish already sees
        // no open question, and a later click can ask again.
        question_ = nullptr;
        if (confirmed) {
            target_.finishRecording(true);
        }
    });
    question_->open();
}

void UtilityRecordingControls::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), PanelPalette::surface.resolved());
}

}  // namespace brimvale
