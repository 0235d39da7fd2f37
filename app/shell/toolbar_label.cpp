#include "app/shell/toolbar_label.h"

#include "foundation/controls/tolm_icon.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

namespace brimvale {

ToolbarLabel::ToolbarLabel(const QString& title, const QString& symbol, QWidget* parent)
    : QWidget(parent), title_(title) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    icon_ = new TolmIcon(symbol, 18, this);
    text_ = new QLabel(this);
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(false);
    text_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(icon_, 0, Qt::AlignVCenter);
    layout->addWidget(text_, 1, Qt::AlignVCenter);
    elide();
}

QString ToolbarLabel::symbol() const {
    return icon_->name();
}

QString ToolbarLabel::shownText() const {
    return text_->text();
}

QSize ToolbarLabel::sizeHint() const {
    const QFontMetrics metrics(text_->font());
    return {18 + 6 + metrics.horizontalAdvance(title_), std::max(18, metrics.height())};
}

QSize ToolbarLabel::minimumSizeHint() const {
    return {18, sizeHint().height()};
}

void ToolbarLabel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    elide();
}

void ToolbarLabel::elide() {
    const int available = std::max(0, width() - 18 - 6);
    text_->setText(QFontMetrics(text_->font()).elidedText(title_, Qt::ElideRight, available));
}

}  // namespace brimvale
