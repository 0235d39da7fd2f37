#include "remote/client/screens/remote_voice_menu.h"

#include "foundation/localization/localizer.h"
#include "media/remote_microphone_client.h"
#include "remote/client/screens/session_notice.h"

#include <QEvent>
#include <QLabel>
#include <QWidgetAction>

#include <algorithm>

namespace brimvale {

namespace {

// A sentence of the state reads on a few lines, not one line wider than the session window.
constexpr int kStateWidth = 300;

}  // namespace

RemoteVoiceMenu::RemoteVoiceMenu(RemoteMicrophoneClient& microphone, QWidget* parent)
    : QMenu(parent), microphone_(microphone), state_(new QLabel(this)) {
    setObjectName(QStringLiteral("remoteVoiceMenu"));
    // The state is read, not chosen: a label in the page's own text colour, where a disabled
    // item's grey on the menu's white was hard to read.
    state_->setObjectName(QStringLiteral("remoteVoiceMenuState"));
    state_->setWordWrap(true);
    state_->setFixedWidth(kStateWidth);
    state_->setContentsMargins(12, 8, 12, 8);
    auto* item = new QWidgetAction(this);
    item->setDefaultWidget(state_);
    addAction(item);
    connect(&microphone_, &RemoteMicrophoneClient::changed, this, [this] { refresh(); });
    refresh();
}

void RemoteVoiceMenu::popUpUnder(const QWidget* button, const QWidget* keepInView, const QWidget* window) {
    int top = button->mapToGlobal(QPoint(0, button->height())).y();
    if (keepInView != nullptr && keepInView->isVisible()) {
        top = std::max(top, keepInView->mapToGlobal(QPoint(0, keepInView->height())).y());
    }
    const int right = button->mapToGlobal(QPoint(button->width(), 0)).x();
    const int left = std::max(window->mapToGlobal(QPoint(0, 0)).x(), right - sizeHint().width());
    popup(QPoint(left, top));
}

void RemoteVoiceMenu::refresh() {
    const bool on = microphone_.recording();
    setTitle(on ? Localizer::tr("Microphone on") : Localizer::tr("Microphone off"));
    state_->setText(on ? Localizer::tr("The remote computer hears this microphone.")
                       : shownSessionText(microphone_.status()));
    adjustSize();
    Q_EMIT retitled(title());
}

void RemoteVoiceMenu::changeEvent(QEvent* event) {
    QMenu::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        refresh();
    }
}

}  // namespace brimvale
