/*
 * Turns a held exception into a sentence for the user, or tells whether it is a cancellation, by
 * rethrowing it and letting the catch clauses sort it by type.
 */
#include "utilities/coordinator/capture_failure_text.h"

#include "core/error.h"
#include "foundation/localization/localized_string.h"
#include "utilities/model/utility_capture_error.h"
#include "utilities/recording/recording_error.h"

namespace brimvale {

QString describeCaptureFailure(const std::exception_ptr& failure) {
    try {
        // The pointer must not be null. Clauses are tried from the top, so the general ones stay
        // last.
        std::rethrow_exception(failure);
    } catch (const UtilityCaptureError& error) {
        return error.localizedMessage();
    } catch (const RecordingError& error) {
        return error.localizedDescription();
    } catch (const Error& error) {
        return localizedStringForAppLanguage(error.message());
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

bool isCancellation(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const CancellationError&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace brimvale
