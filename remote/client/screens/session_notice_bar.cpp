/*
 * Shows one session notice as a coloured strip that the user can dismiss. Callers hand in a notice
 * through setNotice; the notice and the dismissed text are the only state, and follow() derives
 * label, colours and visibility from them. The constructor, a new notice, a click on the button
 * and a language change all end in follow(), so a new kind of change should end there too.
 */
#include "remote/client/screens/session_notice_bar.h"

#include "foundation/controls/tolm_button_style.h"
#include "foundation/localization/localizer.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace brimvale {

namespace {

// Dark text on light fills, both well above 4.5:1 whatever the desktop's theme.
const QString kNoteStyle =
    QStringLiteral("#sessionNoticeBar { background: #FFF4CE; } #sessionNoticeText { color: #3D2E00; }");
const QString kErrorStyle =
    QStringLiteral("#sessionNoticeBar { background: #FDE7E9; } #sessionNoticeText { color: #6B0A13; }");

}  // namespace

SessionNoticeBar::SessionNoticeBar(QWidget* parent)
    : QWidget(parent), text_(new QLabel(this)), dismiss_(new QPushButton(this)) {
    setObjectName(QStringLiteral("sessionNoticeBar"));
    setAttribute(Qt::WA_StyledBackground);
    text_->setObjectName(QStringLiteral("sessionNoticeText"));
    text_->setWordWrap(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    dismiss_->setObjectName(QStringLiteral("sessionNoticeDismiss"));
    applyTolmButtonStyle(dismiss_, false);
    // The picture keeps the keyboard: a click on the bar must not take it away.
    dismiss_->setFocusPolicy(Qt::NoFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 8, 6);
    row->addWidget(text_, 1);
    row->addWidget(dismiss_);
    connect(dismiss_, &QPushButton::clicked, this, [this] {
        // The untranslated message is remembered, so a dismissed notice stays hidden when the
        // language changes.
        dismissed_ = notice_.message;
        follow();
    });
    follow();
}

void SessionNoticeBar::setNotice(const SessionNotice& notice) {
    // Equality covers isError too, so the same text turning into an error still gets the error
    // colours.
    if (notice == notice_) {
        return;
    }
    notice_ = notice;
    // Any other message forgets the dismissal, a missing one included: dismiss "A", receive none,
    // then "A" again, and the bar shows it.
    if (notice_.message != dismissed_) {
        dismissed_.reset();
    }
    follow();
}

QString SessionNoticeBar::shownText() const {
    // The label keeps its last text while the bar is hidden, so visibility decides. isVisibleTo
    // asks about the bar itself, even if its window is not on screen yet.
    return isVisibleTo(parentWidget()) ? text_->text() : QString();
}

void SessionNoticeBar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        follow();
    }
}

void SessionNoticeBar::follow() {
    dismiss_->setText(Localizer::tr("Dismiss"));
    const bool visible = notice_.message && !notice_.message->isEmpty() && notice_.message != dismissed_;
    if (visible) {
        text_->setText(shownSessionText(*notice_.message));
        setStyleSheet(notice_.isError ? kErrorStyle : kNoteStyle);
    }
    setVisible(visible);
}

}  // namespace brimvale
