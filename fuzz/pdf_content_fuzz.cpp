// The content-stream model and the text engine reading untrusted content: the input is a page's
// content (and that of a form it may draw, and of a form that one may draw). Whatever the input,
// parsing returns instructions inside the text, in order and without overlap, or throws; the text
// engine and a pick at a point return.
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
    // Two forms showing the input, the first drawing the second: forms within forms, each
    // drawing parsed once, without a form that draws itself. One that does costs the engine's
    // whole budget of drawings on every input naming it (a hundred times an input without), and
    // the engine's own tests hold that case (docs/fuzzing.md).
    const auto formShowing = [&](QPDFObjectHandle formResources) {
        auto form = QPDFObjectHandle::newStream(&pdf, data);
        form.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
        form.getDict().replaceKey("/Resources", formResources);
        return form;
    };
    auto innerResources = resources.shallowCopy();
    auto inner = formShowing(innerResources);
    auto outerResources = resources.shallowCopy();
    auto outerForms = QPDFObjectHandle::newDictionary();
    outerForms.replaceKey("/Fm0", inner);
    outerResources.replaceKey("/XObject", outerForms);
    auto xobjects = QPDFObjectHandle::newDictionary();
    xobjects.replaceKey("/Fm0", formShowing(outerResources));
    resources.replaceKey("/XObject", xobjects);
    auto page = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 612 792] >>"));
    page.replaceKey("/Resources", resources);
    page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, data));
    QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(page), false);
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    // Stored as they are: compressing them here and inflating them in every read after cost more
    // than the content's own parsing, and the input is the content, not its compression.
    writer.setCompressStreams(false);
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
    // One pick per input, at a point its last bytes name (each pick lays the page out again).
    const double x = size > 0 ? data[size - 1] * 612.0 / 255 : 100;
    const double y = size > 1 ? data[size - 2] * 792.0 / 255 : 700;
    (void)brimvale::BVPDFTextAtPoint(document, 0, x, y);
    return 0;
}
