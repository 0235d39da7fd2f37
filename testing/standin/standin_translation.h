#pragma once

#include "testing/standin/standin_server.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace brimvale::testing {

// The chat-completions translation service on a StandInServer: "POST /v1/chat/completions" with
// the request and answer the translation client speaks, and, when it is given a list of them,
// "GET /v1/translation/pairs" with the pairs it translates ({"pairs": [{"source", "target"}]}). The prompt's
// language names are read back into codes ("auto" when the prompt names no source) and the text is handed to
// the translator; none from the translator is answered 503. A request that does not have the client's exact
// shape is answered 400. Faults are queued replies (server().enqueue) or, for the executable, a text that
// starts with "standin-fault:" and a status ("standin-fault:429").
class StandInTranslation {
public:
    // source ("auto" or a code), target, text -> the translation. Runs on the server's thread.
    using Translator = std::function<std::optional<QString>(const QString&, const QString&, const QString&)>;
    // The pairs the translator has, as source and target codes. Runs on the server's thread.
    using Pairs = std::function<std::vector<std::pair<QString, QString>>()>;

    StandInTranslation(StandInServer& server, Translator translator, Pairs pairs = {});

    // The pairs of the Apertium modes installed here (`apertium -l`), such as "en" to "es" for
    // "eng-spa"; variants of a mode ("spa-eng_US") are not pairs of their own.
    static std::vector<std::pair<QString, QString>> apertiumPairs();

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
