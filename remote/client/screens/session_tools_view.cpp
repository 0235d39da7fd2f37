#include "remote/client/screens/session_tools_view.h"

#include "foundation/controls/tolm_button_style.h"
#include "foundation/controls/tolm_label.h"
#include "foundation/localization/localizer.h"
#include "media/controller_microphone_recording.h"
#include "media/remote_microphone_client.h"
#include "media/system_audio_client.h"
#include "remote/client/screens/session_notice.h"
#include "sharing/assistant/views/approval_notification_controls.h"
#include "sharing/clipboard/clipboard_section.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <qcoro/qcorotask.h>

namespace brimvale {

namespace {

QCoro::Task<> askMicrophonePermission(QPointer<RemoteMicrophoneClient> microphone) {
    if (!microphone) {
        co_return;
    }
    try {
        co_await microphone->recorder().ensurePermission();
    } catch (...) {
        // The microphone row shows the client's own status; a refusal changes nothing here.
    }
}

}  // namespace

SessionToolsView::SessionToolsView(Actions actions, SystemAudioClient* audio, RemoteMicrophoneClient* microphone,
                                   LocalApprovalNotifications* notifications, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)), audio_(audio), microphone_(microphone) {
    setObjectName(QStringLiteral("sessionTools"));
    // The rows keep the heights their sentences need and scroll when the window is short, rather
    // than being squeezed into one another.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("sessionToolsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll_ = scroll;
    content_ = new QWidget(scroll);
    content_->setAutoFillBackground(false);
    scroll->setWidget(content_);
    outer->addWidget(scroll);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    dialogs_ = new QPushButton(this);
    dialogs_->setObjectName(QStringLiteral("showDialogs"));
    applyTolmButtonStyle(dialogs_, false);
    connect(dialogs_, &QPushButton::clicked, this, [this] {
        if (actions_.showWindowsAndDialogs) {
            actions_.showWindowsAndDialogs();
        }
    });
    column->addWidget(dialogs_);
    restore_ = new QPushButton(this);
    restore_->setObjectName(QStringLiteral("restoreWindows"));
    applyTolmButtonStyle(restore_, false);
    connect(restore_, &QPushButton::clicked, this, [this] {
        if (actions_.restoreWindow) {
            actions_.restoreWindow();
        }
    });
    column->addWidget(restore_);

    if (audio_) {
        audioSwitch_ = new QCheckBox(this);
        audioSwitch_->setObjectName(QStringLiteral("playComputerAudio"));
        audioStatus_ = new QLabel(this);
        audioStatus_->setObjectName(QStringLiteral("computerAudioStatus"));
        // The panel is narrow and the sentences are long ("Could not play computer audio: …").
        audioStatus_->setWordWrap(true);
        column->addWidget(audioSwitch_);
        column->addWidget(audioStatus_);
        connect(audioSwitch_, &QCheckBox::toggled, this, [this](bool on) {
            if (audio_ && on != audio_->playbackEnabled()) {
                audio_->setPlaybackEnabled(on);
            }
        });
        connect(audio_, &SystemAudioClient::changed, this, [this] { refreshAudio(); });
    }
    if (microphone_) {
        column->addWidget(new TolmLabel(QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "Microphone")),
                                        QStringLiteral("mic"), true, this));
        microphoneStatus_ = new QLabel(this);
        microphoneStatus_->setObjectName(QStringLiteral("microphoneStatus"));
        microphoneStatus_->setWordWrap(true);
        column->addWidget(microphoneStatus_);
        microphoneAccess_ = new QPushButton(this);
        microphoneAccess_->setObjectName(QStringLiteral("microphoneAccess"));
        applyTolmButtonStyle(microphoneAccess_, false);
        column->addWidget(microphoneAccess_);
        connect(microphoneAccess_, &QPushButton::clicked, this,
                [this] { askMicrophonePermission(QPointer<RemoteMicrophoneClient>(microphone_)); });
        connect(microphone_, &RemoteMicrophoneClient::changed, this, [this] { refreshMicrophone(); });
    }
    if (notifications != nullptr) {
        auto* approvals = new ApprovalNotificationControls(*notifications, this);
        approvals->setObjectName(QStringLiteral("approvalNotifications"));
        approvals->layout()->setContentsMargins(0, 8, 0, 0);
        column->addWidget(approvals);
    }
    column->addStretch(1);
    retranslate();
}

void SessionToolsView::retranslate() {
    dialogs_->setText(Localizer::tr("Show the desktop to handle dialogs"));
    restore_->setText(Localizer::tr("Restore windows and stop control"));
    if (audio_) {
        audioSwitch_->setText(Localizer::tr("Play computer audio"));
        refreshAudio();
    }
    if (microphone_) {
        microphoneAccess_->setText(Localizer::tr("Allow microphone access"));
        refreshMicrophone();
    }
}

void SessionToolsView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

void SessionToolsView::addClipboard(TextClipboard& clipboard, DesktopClipboard* desktop) {
    if (clipboard_ != nullptr) {
        return;
    }
    clipboard_ = new ClipboardSection(clipboard, desktop, this);
    // Above the closing stretch.
    auto* column = static_cast<QVBoxLayout*>(content_->layout());
    column->insertWidget(column->count() - 1, clipboard_);
    // The question comes while the user looks elsewhere, and the panel may end above it. It is
    // kept in view while the rows above it settle (a wrapped sentence taking its second line
    // later), until it is answered or the user scrolls.
    connect(clipboard_, &ClipboardSection::questionShown, this, [this] {
        followQuestion_ = true;
        if (isVisible()) {
            revealQuestion();
        }
    });
    QScrollBar* bar = scroll_->verticalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, this, [this] {
        if (followQuestion_ && isVisible()) {
            // Once the rows have their places at the content's new height.
            QMetaObject::invokeMethod(this, &SessionToolsView::revealQuestion, Qt::QueuedConnection);
        }
    });
    connect(bar, &QScrollBar::actionTriggered, this, [this] { followQuestion_ = false; });
}

void SessionToolsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (clipboard_ != nullptr && !clipboard_->prompt()->isHidden()) {
        followQuestion_ = true;
        // Once the window has given the panel its height, in the layout requests already posted.
        QMetaObject::invokeMethod(this, &SessionToolsView::revealQuestion, Qt::QueuedConnection);
    }
}

void SessionToolsView::revealQuestion() {
    if (clipboard_->prompt()->isHidden()) {
        followQuestion_ = false;
        return;
    }
    // The rows take their new heights at once rather than in the requests posted for them, so
    // that the scroll range already counts the question.
    clipboard_->layout()->activate();
    content_->layout()->activate();
    constexpr int margin = 12;
    scroll_->ensureWidgetVisible(clipboard_->acceptButton(), 0, margin);
    scroll_->ensureWidgetVisible(clipboard_->prompt(), 0, margin);
}

void SessionToolsView::refreshAudio() {
    const QSignalBlocker quiet(audioSwitch_);
    audioSwitch_->setChecked(audio_->playbackEnabled());
    audioStatus_->setText(shownSessionText(audio_->status()));
}

void SessionToolsView::refreshMicrophone() {
    microphoneStatus_->setText(microphone_->recording() ? Localizer::tr("The microphone is on.")
                                                        : shownSessionText(microphone_->status()));
}

}  // namespace brimvale
