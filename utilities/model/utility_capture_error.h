#pragma once

#include "core/error.h"

namespace brimvale {

// The error of the capture utilities. It carries the English sentence, which is also its key in
// the string tables (marked with QT_TRANSLATE_NOOP("Localizable", ...) where thrown); localizedMessage() gives it in the app language, or as written when the
// tables have no translation.
class UtilityCaptureError : public Error {
public:
    explicit UtilityCaptureError(const char* sentence) : Error(QString::fromUtf8(sentence)), sentence_(sentence) {}

    const char* sentence() const noexcept { return sentence_; }
    QString localizedMessage() const;

private:
    const char* sentence_;
};

}  // namespace brimvale
