/*
 * Reads a document's facts and reports failures as part of the result. A qpdf error on opening
 * chooses between locked and notAPdf, while a later exception resets everything to the defaults.
 * An encrypted file that opens is described here, whereas bv::read refuses it, so the opening is
 * done directly with qpdf.
 */
#include "pdf/bridge/document_facts.h"

#include "pdf/bridge/document_io.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <memory>

namespace brimvale {

namespace {

bool hasSignedField(QPDF& pdf) {
    QPDFAcroFormDocumentHelper form(pdf);
    if (!form.hasAcroForm()) {
        return false;
    }
    for (auto& field : form.getFormFields()) {
        if (field.getFieldType() != "/Sig") {
            continue;
        }
        auto value = field.getValue();
        // A signature field that is still unsigned has no such value and does not count.
        if (value.isDictionary() && value.getKey("/ByteRange").isArray()) {
            return true;
        }
    }
    return false;
}

}  // namespace

PdfDocumentFacts readDocumentFacts(const QByteArray& document) {
    PdfDocumentFacts facts;
    // The bytes outlive the QPDF object: qpdf reads them in place.
    const QByteArray held = document;
    try {
        auto pdf = std::make_unique<QPDF>();
        pdf->setSuppressWarnings(true);
        try {
            pdf->processMemoryFile("PDF", held.constData(), static_cast<size_t>(held.size()), nullptr);
        } catch (const QPDFExc& error) {
            facts.opening = error.getErrorCode() == qpdf_e_password ? PdfDocumentFacts::Opening::locked
                                                                    : PdfDocumentFacts::Opening::notAPdf;
            return facts;
        }
        bv::resolveAllObjects(*pdf);
        facts.pageCount = static_cast<qint64>(QPDFPageDocumentHelper(*pdf).getAllPages().size());
        facts.encrypted = pdf->isEncrypted();
        facts.allowsChanges = pdf->allowModifyAll();
        facts.allowsCopying = pdf->allowExtractAll();
        facts.signedFields = hasSignedField(*pdf);
        // Asked after pages and fields have been read, so warnings raised by those steps count
        // too. Suppressing warnings stops their output, not their recording.
        facts.repaired = pdf->anyWarnings();
        facts.opening = PdfDocumentFacts::Opening::opened;
    } catch (const std::exception&) {
        // Discards what was already filled in, such as a page count, and leaves opening at
        // notAPdf.
        facts = PdfDocumentFacts{};
    }
    return facts;
}

}  // namespace brimvale
