/*
 * Shows an 18-point icon beside a title on one line, cut with an ellipsis when there is too little
 * room. The full title stays in title_, and the text label gets a version cut to the present
 * width, at construction and again at each resize.
 */
#include "app/shell/mac_toolbar_label.h"

#include "foundation/controls/tolm_icon.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

namespace brimvale {

MacToolbarLabel::MacToolbarLabel(const QString& title, const QString& symbol, QWidget* parent)
    : QWidget(parent), title_(title) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    icon_ = new TolmIcon(symbol, 18, this);
    text_ = new QLabel(this);
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(false);
    // Ignored keeps the text's own width out of the layout, so the widget can become narrower than
    // the text it shows.
    text_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(icon_, 0, Qt::AlignVCenter);
    layout->addWidget(text_, 1, Qt::AlignVCenter);
    elide();
}

QString MacToolbarLabel::symbol() const {
    return icon_->name();
}

QString MacToolbarLabel::shownText() const {
    return text_->text();
}

QSize MacToolbarLabel::sizeHint() const {
    const QFontMetrics metrics(text_->font());
    return {18 + 6 + metrics.horizontalAdvance(title_), std::max(18, metrics.height())};
}

QSize MacToolbarLabel::minimumSizeHint() const {
    return {18, sizeHint().height()};
}

void MacToolbarLabel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    elide();
}

void MacToolbarLabel::elide() {
    // A width of 140 leaves 116 for the text; at the minimum of 18 the difference is -6 and
    // becomes 0.
    const int available = std::max(0, width() - 18 - 6);
    text_->setText(QFontMetrics(text_->font()).elidedText(title_, Qt::ElideRight, available));
}

}  // namespace brimvale
