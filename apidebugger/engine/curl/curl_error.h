#pragma once

#include "core/error.h"

#include <QString>

namespace brimvale {

// Why a pasted curl command could not be read. missingValue carries the option as written; the
// sentence does not name it.
class ApiCurlError : public Error {
public:
    enum class Kind { missingValue, notCurl, unterminatedQuote, missingURL };

    explicit ApiCurlError(Kind kind, QString option = {});

    Kind kind() const { return kind_; }
    const QString& option() const { return option_; }
    bool operator==(const ApiCurlError& other) const {
        return kind_ == other.kind_ && option_ == other.option_;
    }

private:
    Kind kind_;
    QString option_;
};

}  // namespace brimvale
