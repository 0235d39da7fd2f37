#pragma once

#include "core/error.h"

#include <QString>

namespace brimvale {

// The one error of the PDF editor's operations. `key` is the English message and the key under
// which its translation is looked up; message() is the text in the app's language.
class PDFToolError : public Error {
public:
    // `key` is marked for the string tables where it is written (QT_TRANSLATE_NOOP).
    explicit PDFToolError(const char* key);
    // The same sentence after the name of the file it speaks of ("notes.txt: This file could not
    // be opened as a PDF."), for a refusal among files opened together.
    PDFToolError(const PDFToolError& refusal, const QString& fileName);

    const QString& key() const noexcept { return key_; }

private:
    QString key_;
};

}  // namespace brimvale
