#pragma once

#include "core/kept_sentence.h"

#include <QString>

#include <exception>
#include <optional>

namespace brimvale {

// The one form in which the engine's errors are shown: a sentence and an optional detail. Our own
// sentences are kept as their English keys (a detail of ours as its format and values), looked up
// when shown, so that a failure shown before a language switch reads in the new language after it.
// A detail that is a server's or the system's own text is kept as it came.
struct ApiFailure {
    QString message;
    std::optional<QString> detail;
    std::optional<KeptSentence> detailSentence;

    bool operator==(const ApiFailure& other) const = default;

    // The detail in the app language of the moment.
    std::optional<QString> shownDetail() const;

    // Turns any error into what the panes show; used for the workspace's own errors too.
    static ApiFailure from(std::exception_ptr error);
};

// A sentence of ours in the app language of the moment, its sizes and its values of ours said in it
// too.
QString saidInTheAppLanguage(const KeptSentence& sentence);

}  // namespace brimvale
