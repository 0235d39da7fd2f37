#include "utilities/hub/utility_message_row.h"

#include "foundation/controls/language_change.h"
#include "foundation/controls/text_link_button.h"
#include "foundation/controls/wrapped_sentence.h"
#include "foundation/keyboard/focus_ring.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"
#include "foundation/theme/tool_palette.h"
#include "utilities/hub/capture_symbol.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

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
    // A file name longer than a line breaks where it must, rather than widening the page.
    text_ = new WrappedSentence(this);
    text_->setObjectName(QStringLiteral("messageText"));
    QFont font = text_->font();
    font.setPointSizeF(13 * 0.75);
    text_->setFont(font);
    // Four lines: the damaged history index's notice names its copy, whose name alone takes most of
    // a line; at the pages' real widths two lines cut it.
    QTextDocument fourLines;
    fourLines.setDefaultFont(font);
    fourLines.setDocumentMargin(0);
    fourLines.setPlainText(QStringLiteral("X\nX\nX\nX"));
    text_->setMaximumHeight(static_cast<int>(std::ceil(fourLines.size().height())));
    QPalette palette = text_->palette();
    palette.setColor(QPalette::WindowText, ToolPalette::secondaryText.resolved());
    text_->setPalette(palette);
    reveal_ = new TextLinkButton(QString(), this);
    reveal_->setObjectName(QStringLiteral("revealMessageFile"));
    reveal_->setFont(font);
    reveal_->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 0; }")
                               .arg(ToolPalette::accent.resolved().name()));
    reveal_->hide();
    dismiss_ = new CloseButton(this);
    dismiss_->setObjectName(QStringLiteral("dismissMessage"));
    sayNowAndOnLanguageChange(*dismiss_,
                              [this] { dismiss_->setAccessibleName(Localizer::tr("Dismiss message")); });
    dismiss_->setFixedSize(20, 20);
    dismiss_->setCursor(Qt::PointingHandCursor);
    // Under the sentence, which keeps the row's width for its two lines.
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(text_);
    column->addWidget(reveal_, 0, Qt::AlignLeft);
    layout->addLayout(column, 1);
    layout->addWidget(dismiss_, 0, Qt::AlignTop);
    connect(reveal_, &QPushButton::clicked, this, &UtilityMessageRow::revealRequested);
    connect(dismiss_, &QToolButton::clicked, this, &UtilityMessageRow::dismissed);
}

void UtilityMessageRow::setMessage(const QString& message, bool offersReveal) {
    const QString shown = localizedStringForAppLanguage(message);
    text_->setText(shown);
    text_->setToolTip(shown);
    reveal_->setText(Localizer::tr("Show in Finder"));
    reveal_->setVisible(offersReveal);
    keepLinesInRoom();
}

void UtilityMessageRow::keepLinesInRoom() {
    const int needed = isVisible() && width() > 0 ? heightForWidth(width()) : 0;
    if (needed != minimumHeight()) {
        setMinimumHeight(needed);
    }
}

void UtilityMessageRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    keepLinesInRoom();
}

void UtilityMessageRow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    keepLinesInRoom();
}

void UtilityMessageRow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    keepLinesInRoom();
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
