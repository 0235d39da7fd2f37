#pragma once

#include <QByteArray>

// What the editor needs to know of a document before it shows it: whether it opens at all, its
// pages and the flags that decide which changes are allowed. Read with qpdf; never throws.
namespace brimvale {

struct PdfDocumentFacts {
    enum class Opening { opened, notAPdf, locked };

    Opening opening = Opening::notAPdf;
    qint64 pageCount = 0;
    // Opens without a password but carries a security handler: it may be read, never changed.
    bool encrypted = false;
    bool allowsChanges = true;
    bool allowsCopying = true;
    // qpdf had to rebuild damaged structure to read it; saving writes the repaired form.
    bool repaired = false;
    // A signature field holds a signed byte range that any saved change invalidates.
    bool signedFields = false;
};

PdfDocumentFacts readDocumentFacts(const QByteArray& document);

}  // namespace brimvale
