/*
 * A notice holds two plain-text labels in a layout and paints its own tinted background and symbol
 * behind and beside them. The tone picks both colour and symbol at each paint, so changing it
 * needs only a repaint, while the texts go straight into the labels, which also serve as their
 * storage. The panel class shares nothing with the notice but the style of painting: it draws a
 * bordered card and leaves its content to others.
 */
#include "apidebugger/controls/api_notice.h"

#include "foundation/localization/localized_string.h"

#include "tasks/symbol_painter.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace brimvale {

namespace {

// Info leaves the switch and takes the accent colour at the end, so the function has a result on
// every path.
AdaptiveColor noticeColor(ApiNotice::Tone tone) {
    switch (tone) {
        case ApiNotice::Tone::warning:
            return tasksAmber;
        case ApiNotice::Tone::error:
            return tasksRed;
        case ApiNotice::Tone::info:
            break;
    }
    return tasksAccent;
}

}  // namespace

ApiNotice::ApiNotice(Tone tone, QWidget* parent) : QFrame(parent), tone_(tone) {
    setObjectName(QStringLiteral("apiNotice"));
    auto* row = new QHBoxLayout(this);
    // The left margin keeps the texts clear of the symbol, which paintEvent draws from x = 10 to
    // 26; 34 leaves a gap of 8. Change the two together.
    row->setContentsMargins(34, 8, 10, 8);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("apiNoticeMessage"));
    message_->setTextFormat(Qt::PlainText);
    message_->setWordWrap(true);
    message_->setFont(tasksFont(12.5, QFont::Medium));
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    detail_ = new QLabel(this);
    detail_->setObjectName(QStringLiteral("apiNoticeDetail"));
    detail_->setTextFormat(Qt::PlainText);
    detail_->setWordWrap(true);
    detail_->setFont(tasksFont(11.5));
    detail_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    detail_->hide();
    // One palette copy serves both labels: setPalette takes the colours as they are at the call,
    // so recolouring it afterwards does not touch message_.
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, tasksPrimaryText.resolved());
    message_->setPalette(colors);
    colors.setColor(QPalette::WindowText, tasksSecondaryText.resolved());
    detail_->setPalette(colors);
    texts->addWidget(message_);
    texts->addWidget(detail_);
    row->addLayout(texts, 1);
}

void ApiNotice::setMessage(const QString& key, const QString& detail) {
    // A key of ours reads in the app's language at each showing; any other text passes unchanged.
    const QString message = localizedStringForAppLanguage(key);
    message_->setText(message);
    detail_->setText(detail);
    detail_->setVisible(!detail.isEmpty());
    // The two labels are read as one name: "Failed" with detail "No route" gives "Failed. No
    // route", and an empty detail adds no trailing stop.
    setAccessibleName(detail.isEmpty() ? message : message + QStringLiteral(". ") + detail);
}

void ApiNotice::setTone(Tone tone) {
    if (tone != tone_) {
        tone_ = tone;
        update();
    }
}

// Returns the text as shown, after localization, not the key given to setMessage.
QString ApiNotice::message() const {
    return message_->text();
}

QString ApiNotice::detail() const {
    return detail_->text();
}

void ApiNotice::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = noticeColor(tone_).resolved();
    // The alpha goes on a copy, because the symbol below is painted in the full colour.
    QColor fill = color;
    fill.setAlphaF(0.12F);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
    const char16_t* symbol = tone_ == Tone::info    ? u"info.circle"
                             : tone_ == Tone::error ? u"xmark.octagon.fill"
                                                    : u"exclamationmark.triangle";
    paintSymbol(painter, symbol, QRectF(10, 8, 16, 18), color, 14);
}

ApiPanel::ApiPanel(QWidget* parent) : QFrame(parent) {
    setAttribute(Qt::WA_StyledBackground, false);
}

void ApiPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(tasksBorder.resolved(), 1));
    painter.setBrush(tasksCardBackground.resolved());
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

}  // namespace brimvale
