/*
 * Shows a titled sentence with up to three buttons in a bar that stays hidden until say() is
 * called. say() stores the full sentence and the copy's path, and showSentence derives the
 * displayed text from them. That derivation depends on the label's width and on the language, so
 * it runs again on a resize and, for a kept sentence, on a change of language. sentence_ therefore
 * holds the full text while the label may hold a shortened one.
 */
#include "foundation/controls/store_notice_bar.h"

#include "foundation/controls/reveal_in_file_manager.h"
#include "foundation/controls/wrapped_sentence.h"
#include "foundation/localization/localizer.h"
#include "foundation/theme/tool_palette.h"
#include "platform/files/file_manager_revealer.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace brimvale {

StoreNoticeBar::StoreNoticeBar(QWidget* parent, std::shared_ptr<ItemRevealer> revealer)
    : QFrame(parent),
      title_(new QLabel(this)),
      text_(new WrappedSentence(this)),
      reveal_(new QPushButton(this)),
      action_(new QPushButton(this)),
      close_(new QToolButton(this)),
      revealer_(revealer ? std::move(revealer) : std::make_shared<FileManagerRevealer>()) {
    setObjectName(QStringLiteral("storeNotice"));
    title_->setObjectName(QStringLiteral("storeNoticeTitle"));
    title_->setWordWrap(true);
    title_->setTextFormat(Qt::PlainText);
    QFont heading = title_->font();
    heading.setBold(true);
    title_->setFont(heading);
    title_->hide();
    text_->setObjectName(QStringLiteral("storeNoticeText"));
    reveal_->setObjectName(QStringLiteral("storeNoticeReveal"));
    close_->setObjectName(QStringLiteral("storeNoticeDismiss"));
    action_->setObjectName(QStringLiteral("storeNoticeAction"));
    action_->hide();
    close_->setAutoRaise(true);
    close_->setText(QStringLiteral("\u2715"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 8, 8, 8);
    layout->setSpacing(10);
    auto* words = new QVBoxLayout;
    words->setContentsMargins(0, 0, 0, 0);
    words->setSpacing(2);
    words->addWidget(title_);
    words->addWidget(text_);
    below_ = new QHBoxLayout;
    below_->setContentsMargins(0, 4, 0, 0);
    below_->setSpacing(10);
    // The stretch stays last: resizeEvent inserts the buttons before it at 0 and 1, which keeps
    // them at the leading edge.
    below_->addStretch(1);
    words->addLayout(below_);
    layout->addLayout(words, 1);
    // The order in this row is words 0, action 1, reveal 2, close 3; resizeEvent relies on it when
    // it puts the two buttons back at 1 and 2.
    side_ = layout;
    layout->addWidget(action_, 0, Qt::AlignVCenter);
    layout->addWidget(reveal_, 0, Qt::AlignVCenter);
    layout->addWidget(close_, 0, Qt::AlignVCenter);
    connect(reveal_, &QPushButton::clicked, this, [this] {
        // copy_ is read at the click, so the button leads to the copy of the latest say().
        if (copy_) {
            revealShowingFailure(*revealer_, {*copy_}, this);
        }
    });
    connect(action_, &QPushButton::clicked, this, &StoreNoticeBar::triggered);
    connect(close_, &QToolButton::clicked, this, &StoreNoticeBar::dismiss);
    retranslate();
    // An explicit hide keeps the bar hidden when its parent is shown; without it the bar would
    // appear empty along with the page.
    hide();
}

StoreNoticeBar::~StoreNoticeBar() = default;

void StoreNoticeBar::say(const LocalizedText& sentence, const std::optional<QString>& copy) {
    say(sentence.text(), copy);
    // Set after the call, because the other overload clears kept_.
    kept_ = sentence;
}

void StoreNoticeBar::say(const QString& sentence, const std::optional<QString>& copy) {
    // Forgets an earlier kept sentence, which a change of language would otherwise put in place of
    // this one.
    kept_.reset();
    copy_ = copy;
    sentence_ = sentence;
    reveal_->setVisible(copy.has_value());
    showSentence();
    show();
}

void StoreNoticeBar::showSentence() {
    // The copy's folder is cut in its middle to about a line, its file name shown whole (it is
    // what to look for): "Show in Files" leads to it, and the tooltip has the whole sentence.
    QString shown = sentence_;
    // Before the label has a width there is nothing to cut to; resizeEvent calls this again once
    // the bar is laid out. Only the folder is measured: "/home/ada/projects/notes.db" may become
    // "/home/…jects/notes.db", and the rest of the sentence wraps around it.
    if (copy_ && sentence_.contains(*copy_) && text_->width() > 0) {
        const QFileInfo file(*copy_);
        const QString folder = file.path();
        const QString elided = text_->fontMetrics().elidedText(folder, Qt::ElideMiddle, text_->width());
        if (elided != folder) {
            shown.replace(*copy_, elided + QLatin1Char('/') + file.fileName());
        }
    }
    text_->setToolTip(shown == sentence_ ? QString() : sentence_);
    // Setting the text only when it differs also ends the cycle in which updateGeometry leads to a
    // resize and the resize leads back here.
    if (shown != text_->text()) {
        text_->setText(shown);
        // The bar's height for its width changed with the text: the page lays it out again.
        updateGeometry();
    }
}

void StoreNoticeBar::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // A narrow bar puts its buttons under the sentence, which keeps the width of the bar.
    const bool narrow = width() < kNarrowWidth;
    // The buttons move only when the width crosses the limit: 559 puts them below, 560 beside.
    // buttonsBelow_ starts false, which matches the constructor's layout.
    if (narrow != buttonsBelow_) {
        buttonsBelow_ = narrow;
        for (QPushButton* button : {action_, reveal_}) {
            // The button is in just one of the two rows; removing it from the other does nothing.
            side_->removeWidget(button);
            below_->removeWidget(button);
        }
        if (narrow) {
            below_->insertWidget(0, action_);
            below_->insertWidget(1, reveal_);
        } else {
            side_->insertWidget(1, action_, 0, Qt::AlignVCenter);
            side_->insertWidget(2, reveal_, 0, Qt::AlignVCenter);
        }
    }
    showSentence();
}

void StoreNoticeBar::setTitle(const QString& title) {
    title_->setText(title);
    // Hiding the empty label frees its line in the layout.
    title_->setVisible(!title.isEmpty());
}

QString StoreNoticeBar::title() const {
    return isHidden() ? QString() : title_->text();
}

void StoreNoticeBar::setAction(const QString& title) {
    action_->setText(title);
    action_->setVisible(!title.isEmpty());
}

void StoreNoticeBar::dismiss() {
    // isHidden is about the bar itself, not its parents, so a bar on a page that is not showing
    // can still be dismissed. A second call emits nothing.
    if (isHidden()) {
        return;
    }
    hide();
    Q_EMIT dismissed();
}

QString StoreNoticeBar::sentence() const {
    // Empty once dismissed, although sentence_ keeps its text.
    return isHidden() ? QString() : sentence_;
}

void StoreNoticeBar::paintEvent(QPaintEvent* event) {
    // A tint of the warning colour over the page, with a line of it along the edge.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = ToolPalette::warning.resolved();
    fill.setAlphaF(0.12);
    QColor edge = ToolPalette::warning.resolved();
    edge.setAlphaF(0.45);
    painter.setPen(QPen(edge, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    QFrame::paintEvent(event);
}

void StoreNoticeBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QFrame::changeEvent(event);
}

void StoreNoticeBar::retranslate() {
    // A sentence given as a plain string stays in the language it came in. This refreshes the text
    // without calling show(), so a dismissed bar stays hidden.
    if (kept_) {
        sentence_ = kept_->text();
        showSentence();
    }
    reveal_->setText(Localizer::tr("Show in Finder"));
    close_->setToolTip(Localizer::tr("Dismiss"));
    close_->setAccessibleName(Localizer::tr("Dismiss"));
}

}  // namespace brimvale
