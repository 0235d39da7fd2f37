// The PDF bridge opening untrusted files: the facts the editor reads, the rewrite every saved
// file passes through, a quarter turn of the first page, the image recompression, one of the
// first page's annotations and form fields with its write-back, the reader's drawing copy, and
// page edits that drop pages (pruning links, outline and form) and merge the file with itself
// (joining forms), each on the same bytes. Whatever the input, every call returns (an answer or
// nothing), a rewritten document that opened before opens again with the same page count, and
// compression never grows a file.
#include "fuzz/fuzz_check.h"
#include "pdf/bridge/display_copy.h"
#include "pdf/bridge/document_facts.h"
#include "pdf/bridge/document_rewrite.h"
#include "pdf/bridge/form_fields.h"
#include "pdf/bridge/form_write_back.h"
#include "pdf/bridge/image_recompression.h"
#include "pdf/bridge/page_layout.h"
#include "pdf/bridge/page_list_edit.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QHash>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

// Field appearances are drawn with Qt's fonts, which need a GUI application; no screen. It lives
// as long as the process: destroyed at exit, it would leave the fonts it loaded behind.
void ensureApplication() {
    if (QCoreApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "pdf_bridge_fuzz";
        static char* argv[] = {name, nullptr};
        static const QGuiApplication* application = new QGuiApplication(argc, argv);
        (void)application;
    }
}

// A changed document the bridge hands back opens again.
void checkOpens(const std::optional<QByteArray>& changed) {
    if (changed) {
        BRIMVALE_FUZZ_CHECK(brimvale::readDocumentFacts(*changed).opening ==
                            brimvale::PdfDocumentFacts::Opening::opened);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Larger inputs only make the fuzzer slower; the bridge's bounds are about decoded sizes.
    if (size > 1024 * 1024) {
        return 0;
    }
    ensureApplication();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const brimvale::PdfDocumentFacts facts = brimvale::readDocumentFacts(bytes);
    BRIMVALE_FUZZ_CHECK(facts.pageCount >= 0);
    const auto rewritten = brimvale::BVPDFRewrite(bytes);
    // A document the editor opened keeps opening, with its pages, after the rewrite.
    if (rewritten && facts.opening == brimvale::PdfDocumentFacts::Opening::opened) {
        const brimvale::PdfDocumentFacts again = brimvale::readDocumentFacts(*rewritten);
        BRIMVALE_FUZZ_CHECK(again.opening == brimvale::PdfDocumentFacts::Opening::opened);
        BRIMVALE_FUZZ_CHECK(again.pageCount == facts.pageCount);
    }
    if (facts.pageCount > 0) {
        (void)brimvale::BVPDFTransformPages(bytes, {0});
    }
    if (const auto layout = brimvale::BVPDFPageLayout(bytes, 0); layout && !layout->annotations.empty()) {
        // One of the first eight annotations, picked by the input's bytes: each write-back reads
        // the document again and draws an appearance with Qt's PDF writer, so writing back all
        // eight made one input cost as much as twenty (docs/fuzzing.md).
        const std::size_t among = std::min<std::size_t>(layout->annotations.size(), 8);
        const int position = layout->annotations[qHash(bytes) % among].position;
        // The write-back reads and redraws the widget's appearance: a click on a button, the
        // first option of a choice field, a value for a text field.
        const auto field = brimvale::BVPDFFormFields(bytes, 0, position);
        if (field && !field->exports.isEmpty()) {
            checkOpens(brimvale::BVPDFSetFormValues(bytes, 0, position, {field->exports.first()}));
        } else {
            checkOpens(brimvale::BVPDFSetFormValues(bytes, 0, position, {}));
            checkOpens(brimvale::BVPDFSetTextFieldValue(bytes, 0, position, QStringLiteral("Ada")));
        }
    }
    (void)brimvale::BVPDFDisplayCopy(bytes);
    if (facts.pageCount > 1 && facts.pageCount < 200) {
        // Keep the last page only: everything that pointed at the others is mended.
        if (const auto kept =
                brimvale::BVPDFEditPages({bytes}, {0}, {facts.pageCount - 1}, brimvale::PageEditMode::edit)) {
            BRIMVALE_FUZZ_CHECK(brimvale::readDocumentFacts(*kept).pageCount == 1);
        }
    }
    if (facts.pageCount > 0) {
        if (const auto merged =
                brimvale::BVPDFEditPages({bytes, bytes}, {0, 1}, {0, 0}, brimvale::PageEditMode::merge)) {
            BRIMVALE_FUZZ_CHECK(brimvale::readDocumentFacts(*merged).pageCount == 2);
        }
    }
    if (const auto compressed = brimvale::BVPDFCompress(bytes, 48)) {
        BRIMVALE_FUZZ_CHECK(compressed->size() <= bytes.size());
    }
    return 0;
}
