#pragma once

#include <QString>

#include <exception>

namespace brimvale {

// The sentence a user reads for a caught failure: an Error's message, else the exception's text.
QString failureSentence(std::exception_ptr failure);
bool isCancellation(std::exception_ptr failure);

}  // namespace brimvale
