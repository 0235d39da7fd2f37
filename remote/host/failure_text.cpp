/*
 * Rethrows a captured exception to sort it by type in the catch clauses. Both functions need a
 * non-null pointer, as std::rethrow_exception requires.
 */
#include "remote/host/failure_text.h"

#include "core/error.h"

namespace brimvale {

QString failureSentence(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const Error& error) {
        return error.message();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        // A thrown value that is not a std::exception carries no text, so the sentence is empty.
        return {};
    }
}

bool isCancellation(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const CancellationError&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace brimvale
