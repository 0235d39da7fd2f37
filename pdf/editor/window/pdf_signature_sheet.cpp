/*
 * Lets the user draw a signature as strokes on a pad and hands the finished drawing to a callback.
 * Mouse events on the pad gather clamped points into the current stroke, which joins the finished
 * strokes on release. Each change of the finished strokes is signalled, and the sheet then works
 * out anew which of its buttons can be pressed. Accepting builds the handwriting from those
 * strokes, passes it on and closes the dialog.
 */
#include "pdf/editor/window/pdf_signature_sheet.h"

#include "foundation/localization/localizer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brimvale {

PDFSignaturePad::PDFSignaturePad(std::vector<std::vector<QPointF>> strokes, QWidget* parent)
    : QWidget(parent), strokes_(std::move(strokes)) {
    setObjectName(QStringLiteral("signaturePad"));
    setAccessibleName(Localizer::tr("Signature Pad"));
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::CrossCursor);
}

void PDFSignaturePad::clear() {
    strokes_.clear();
    current_.clear();
    update();
    Q_EMIT strokesChanged();
}

void PDFSignaturePad::addPoint(const QPointF& position) {
    // Qt keeps sending moves to the pad while the button is held, even from outside it. A point at
    // (400, -5) is kept as (380, 0), so a stroke that leaves the pad follows its edge.
    current_.push_back(QPointF(std::clamp(position.x(), 0.0, double(kWidth)),
                               std::clamp(position.y(), 0.0, double(kHeight))));
    update();
}

void PDFSignaturePad::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    drawing_ = true;
    current_.clear();
    addPoint(event->position());
}

void PDFSignaturePad::mouseMoveEvent(QMouseEvent* event) {
    if (drawing_) {
        addPoint(event->position());
    }
}

void PDFSignaturePad::mouseReleaseEvent(QMouseEvent* event) {
    if (!drawing_ || event->button() != Qt::LeftButton) {
        return;
    }
    drawing_ = false;
    // A click without movement leaves no stroke.
    if (current_.size() > 1) {
        strokes_.push_back(current_);
    }
    current_.clear();
    update();
    Q_EMIT strokesChanged();
}

void PDFSignaturePad::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), 6, 6);
    painter.fillPath(card, Qt::white);
    QPen guide(QColor(128, 128, 128, 102));
    guide.setWidthF(1);
    guide.setCapStyle(Qt::FlatCap);
    guide.setDashPattern({3, 3});
    painter.setPen(guide);
    // On the 145 high pad the guide lies at 0.72 * 145 = 104.4 and runs from x 12 to x 368.
    const double y = 0.72 * height();
    painter.drawLine(QPointF(12, y), QPointF(width() - 12, y));
    QPen ink(Qt::black);
    ink.setWidthF(2);
    ink.setCapStyle(Qt::RoundCap);
    ink.setJoinStyle(Qt::RoundJoin);
    painter.setPen(ink);
    // A path needs two points to show as a line, so a press draws nothing until the first move.
    const auto drawStroke = [&](const std::vector<QPointF>& stroke) {
        if (stroke.size() < 2) {
            return;
        }
        QPainterPath path(stroke.front());
        for (size_t i = 1; i < stroke.size(); ++i) {
            path.lineTo(stroke[i]);
        }
        painter.drawPath(path);
    };
    for (const auto& stroke : strokes_) {
        drawStroke(stroke);
    }
    drawStroke(current_);
}

PDFSignatureSheet::PDFSignatureSheet(std::vector<std::vector<QPointF>> strokes,
                                     std::function<void(const PDFHandwriting&)> accept, QWidget* parent)
    : QDialog(parent), accept_(std::move(accept)) {
    setObjectName(QStringLiteral("signatureSheet"));
    setWindowModality(Qt::WindowModal);
    setWindowTitle(Localizer::tr("Signature"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(14);
    auto* title = new QLabel(Localizer::tr("Signature"), this);
    QFont font = title->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.35);
    title->setFont(font);
    layout->addWidget(title);
    auto* prompt = new QLabel(Localizer::tr("Draw your signature with the mouse or trackpad."), this);
    prompt->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(prompt);
    pad_ = new PDFSignaturePad(std::move(strokes), this);
    layout->addWidget(pad_);
    auto* row = new QHBoxLayout;
    clear_ = new QPushButton(Localizer::tr("Clear"), this);
    clear_->setObjectName(QStringLiteral("signatureClear"));
    // Buttons in a QDialog are auto-default, so Return would press whichever has the focus. With
    // this off here and on Cancel, Return goes to the default button.
    clear_->setAutoDefault(false);
    connect(clear_, &QPushButton::clicked, pad_, &PDFSignaturePad::clear);
    row->addWidget(clear_);
    row->addStretch(1);
    auto* cancel = new QPushButton(Localizer::tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("signatureCancel"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(cancel);
    use_ = new QPushButton(Localizer::tr("Use Signature"), this);
    use_->setObjectName(QStringLiteral("signatureUse"));
    use_->setDefault(true);
    connect(use_, &QPushButton::clicked, this, &PDFSignatureSheet::useSignature);
    row->addWidget(use_);
    layout->addLayout(row);
    connect(pad_, &PDFSignaturePad::strokesChanged, this, &PDFSignatureSheet::refreshButtons);
    // The pad was filled before the signal was connected, so the first state of the buttons is set
    // by hand.
    refreshButtons();
}

// Judges the finished strokes only; the one being drawn counts once the button is released.
void PDFSignatureSheet::refreshButtons() {
    clear_->setEnabled(!pad_->strokes().empty());
    use_->setEnabled(PDFHandwriting::make(pad_->strokes()).has_value());
}

void PDFSignatureSheet::useSignature() {
    const auto handwriting = PDFHandwriting::make(pad_->strokes());
    if (!handwriting) {
        return;
    }
    // The callback is moved to a local and the member emptied before the call, so coming back here
    // from within the callback finds nothing to call twice. A moved-from std::function may still
    // hold something, hence the explicit null.
    auto accept = std::move(accept_);
    accept_ = nullptr;
    if (accept) {
        accept(*handwriting);
    }
    QDialog::accept();
}

}  // namespace brimvale
