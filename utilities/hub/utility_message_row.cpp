#include "utilities/hub/utility_message_row.h"

#include "foundation/controls/focus_ring.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"
#include "foundation/theme/tool_palette.h"
#include "utilities/hub/capture_symbol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace brimvale {

namespace {

// The dismiss button's cross, drawn in the secondary colour.
class CloseButton : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintCaptureSymbol(painter, CaptureSymbol::close, rect(), ToolPalette::secondaryText.resolved(), 12);
        if (FocusRing::marksFocus(*this)) {
            painter.setPen(QPen(ToolPalette::accent.resolved(), 1));
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        }
    }
};

}  // namespace

UtilityMessageRow::UtilityMessageRow(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(22, 0, 0, 0);
    layout->setSpacing(8);
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("messageText"));
    text_->setWordWrap(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = text_->font();
    font.setPointSizeF(13 * 0.75);
    text_->setFont(font);
    text_->setMaximumHeight(QFontMetrics(font).lineSpacing() * 2 + 2);
    QPalette palette = text_->palette();
    palette.setColor(QPalette::WindowText, ToolPalette::secondaryText.resolved());
    text_->setPalette(palette);
    dismiss_ = new CloseButton(this);
    dismiss_->setObjectName(QStringLiteral("dismissMessage"));
    dismiss_->setAccessibleName(Localizer::tr("Dismiss message"));
    dismiss_->setFixedSize(20, 20);
    dismiss_->setCursor(Qt::PointingHandCursor);
    layout->addWidget(text_, 1, Qt::AlignTop);
    layout->addWidget(dismiss_, 0, Qt::AlignTop);
    connect(dismiss_, &QToolButton::clicked, this, &UtilityMessageRow::dismissed);
}

void UtilityMessageRow::setMessage(const QString& message) {
    const QString shown = localizedStringForAppLanguage(message);
    text_->setText(shown);
    text_->setToolTip(shown);
}

QString UtilityMessageRow::shownText() const {
    return text_->text();
}

void UtilityMessageRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintCaptureSymbol(painter, CaptureSymbol::info, QRectF(0, 0, 16, 16), ToolPalette::accent.resolved(),
                       14);
}

}  // namespace brimvale
