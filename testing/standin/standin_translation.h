#pragma once

#include "testing/standin/standin_server.h"

#include <QString>

#include <functional>
#include <optional>

namespace brimvale::testing {

// The chat-completions translation service on a StandInServer: "POST /v1/chat/completions" with
// the request and answer the translation client speaks. The prompt's language names are read
// back into codes ("auto" when the prompt names no source) and the text is handed to the
// translator; none from the translator is answered 503. A request that does not have the
// client's exact shape is answered 400. Faults are queued replies (server().enqueue) or, for the
// executable, a text that starts with "standin-fault:" and a status ("standin-fault:429").
class StandInTranslation {
public:
    // source ("auto" or a code), target, text -> the translation. Runs on the server's thread.
    using Translator = std::function<std::optional<QString>(const QString&, const QString&, const QString&)>;

    StandInTranslation(StandInServer& server, Translator translator);

    // Offline translation by Apertium (`apertium <pair>`) for the pairs installed here, none for
    // pairs Apertium does not have. From "auto" the text's language is detected first, as the
    // service does; a text already in the target language comes back as it is.
    static std::optional<QString> apertium(const QString& source, const QString& target, const QString& text);
    // The language of a text, as the service works it out for a request that names none: by its
    // script, and for Latin letters by its commonest short words ("en" when nothing tells).
    static QString detect(const QString& text);
    // The Apertium mode of a pair, such as "eng-spa" for "en" to "es".
    static std::optional<QString> apertiumMode(const QString& source, const QString& target);
};

}  // namespace brimvale::testing
