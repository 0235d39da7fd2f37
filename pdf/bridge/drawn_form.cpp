/*
 * Lets Qt draw one page into a memory buffer, parses that PDF with qpdf, turns its page into a
 * form whose box and matrix fit the requested rectangle, and copies the form into the target
 * document.
 */
#include "pdf/bridge/drawn_form.h"

#include "pdf/bridge/document_io.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include <qpdf/QPDFPageObjectHelper.hh>

#include <stdexcept>

namespace brimvale::bv {

QPDFObjectHandle drawnForm(QPDF& pdf, const QRectF& box,
                           const std::function<void(QPainter&, QPdfWriter&)>& draw) {
    QBuffer output;
    output.open(QIODevice::WriteOnly);
    QPdfWriter writer(&output);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(box.size(), QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // Qt keeps page sizes in whole points: the picture is drawn against that page and moved onto
    // the box by the form's matrix.
    const double pageHeight = writer.pageLayout().fullRectPoints().height();
    QPainter painter;
    if (!painter.begin(&writer)) {
        throw std::runtime_error("unable to create widget appearance");
    }
    draw(painter, writer);
    painter.end();
    output.close();

    auto drawn = read(output.data());
    // `drawn` is gone when this function returns, so stream data has to be copied at once and not
    // read from it later.
    drawn->setImmediateCopyFrom(true);
    auto form = QPDFPageObjectHelper(drawn->getAllPages().at(0)).getFormXObjectForPage(false);
    // With a box 20.4 high on a page 20 high, /BBox runs from -0.4 to 20 and the matrix lifts it
    // by box.y + 0.4, so its edges land on box.y and box.y + 20.4.
    form.getDict().replaceKey("/BBox", QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(
                                           0, pageHeight - box.height(), box.width(), pageHeight)));
    form.getDict().replaceKey("/Matrix", QPDFObjectHandle::newArray(QPDFObjectHandle::Matrix(
                                             1, 0, 0, 1, box.x(), box.y() + box.height() - pageHeight)));
    return pdf.copyForeignObject(form);
}

}  // namespace brimvale::bv
