#include "account/views/style/account_card.h"

#include "account/views/style/account_colors.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace brimvale {

AccountCard::AccountCard(QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this)) {
    layout_->setSpacing(0);
    layout_->setContentsMargins(kHorizontalPadding, 0, kHorizontalPadding, 0);
}

void AccountCard::addRow(QWidget* row) {
    if (rows_ > 0) {
        layout_->addWidget(new AccountDivider(systemDividers_, this));
    }
    layout_->addWidget(row);
    ++rows_;
}

void AccountCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    painter.fillPath(shape, AccountColors::cardBackground.resolved());
}

AccountDivider::AccountDivider(bool system, QWidget* parent) : QWidget(parent), system_(system) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void AccountDivider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), system_ ? palette().color(QPalette::Mid) : AccountColors::separator.resolved());
}

AccountBackground::AccountBackground(AdaptiveColor color, QWidget* parent) : QWidget(parent), color_(color) {}

void AccountBackground::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), color_.resolved());
}

}  // namespace brimvale
