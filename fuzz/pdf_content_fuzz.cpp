// The content-stream model and the text engine reading untrusted content: the input is a page's
// content (and that of a form it may draw, which may draw itself). Whatever the input, parsing
// returns instructions inside the text, in order and without overlap, or throws; the text engine
// and a pick at a few points return.
#include "fuzz/fuzz_check.h"
#include "pdf/bridge/content.h"
#include "pdf/bridge/document_io.h"
#include "pdf/text/pdf_text_engine.h"
#include "pdf/text/text_at_point.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <string>

#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace {

void checkInstructions(QPDF& pdf, const std::string& data, bool collapse) {
    try {
        const brimvale::bv::Content content(pdf, data, collapse);
        size_t previous = 0;
        for (const auto& instruction : content.instructions) {
            BRIMVALE_FUZZ_CHECK(instruction.begin <= instruction.end);
            BRIMVALE_FUZZ_CHECK(instruction.end <= content.text.size());
            BRIMVALE_FUZZ_CHECK(instruction.begin >= previous);
            previous = instruction.end;
        }
    } catch (const std::exception&) {
    }
}

QByteArray documentShowing(const std::string& data) {
    QPDF pdf;
    pdf.emptyPDF();
    auto resources = QPDFObjectHandle::parse(
        "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> "
        "/F2 << /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Identity-H "
        "/DescendantFonts [ << /Type /Font /Subtype /CIDFontType2 /W [ 1 [ 500 600 ] 3 9 700 ] >> ] >> >> "
        ">>");
    auto form = QPDFObjectHandle::newStream(&pdf, data);
    form.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
    auto xobjects = QPDFObjectHandle::newDictionary();
    xobjects.replaceKey("/Fm0", form);
    resources.replaceKey("/XObject", xobjects);
    auto page = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 612 792] >>"));
    page.replaceKey("/Resources", resources);
    page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, data));
    QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(page), false);
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.write();
    auto buffer = writer.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()),
                      static_cast<qsizetype>(buffer->getSize()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A form that draws itself multiplies the work by the nesting depth; small inputs say it all.
    if (size > 16 * 1024) {
        return 0;
    }
    const std::string content(reinterpret_cast<const char*>(data), size);
    QPDF scratch;
    scratch.emptyPDF();
    checkInstructions(scratch, content, false);
    checkInstructions(scratch, content, true);

    QByteArray document;
    try {
        document = documentShowing(content);
    } catch (const std::exception&) {
        return 0;
    }
    try {
        const auto pdf = brimvale::bv::read(document);
        const brimvale::PdfTextEngine engine(*pdf, brimvale::bv::pageAt(*pdf, 0));
        for (const auto& character : engine.characters()) {
            BRIMVALE_FUZZ_CHECK(character.object >= 0 &&
                                static_cast<size_t>(character.object) < engine.objects().size());
        }
    } catch (const std::exception&) {
    }
    for (const auto& [x, y] : {std::pair{100.0, 700.0}, std::pair{0.0, 0.0}, std::pair{306.0, 396.0}}) {
        (void)brimvale::BVPDFTextAtPoint(document, 0, x, y);
    }
    return 0;
}
