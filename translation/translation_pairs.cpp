/*
 * Reads a service's list of language pairs into an ordered set and answers lookups in it, where an
 * empty set means nothing is offered and no value means there was no usable answer.
 */
#include "translation/translation_pairs.h"

#include "translation/vavar_evuzavuraro_didudi.h"

#include <nlohmann/json.hpp>

namespace brimvale {

std::optional<TranslationPairs> TranslationPairs::decode(const QByteArray& body) {
    // With exceptions turned off, a parse failure gives a discarded value, which is_object() turns
    // away.
    const nlohmann::json answer = nlohmann::json::parse(body.constBegin(), body.constEnd(), nullptr, false);
    if (!answer.is_object() || !answer.contains("pairs") || !answer["pairs"].is_array()) {
        return std::nullopt;
    }
    const auto& languages = VavarEvuzavuraroDidudi::languageNames();
    std::set<Pair> pairs;
    for (const nlohmann::json& pair : answer["pairs"]) {
        if (!pair.is_object() || !pair.contains("source") || !pair.contains("target") ||
            !pair["source"].is_string() || !pair["target"].is_string()) {
            // One malformed entry voids the whole answer, while an unknown language only drops its
            // pair.
            return std::nullopt;
        }
        const QString source = QString::fromStdString(pair["source"].get<std::string>());
        const QString target = QString::fromStdString(pair["target"].get<std::string>());
        if (languages.count(source) > 0 && languages.count(target) > 0) {
            pairs.insert({source, target});
        }
    }
    return TranslationPairs(std::move(pairs));
}

bool TranslationPairs::offers(const QString& source, const QString& target) const {
    if (source == QLatin1String("auto")) {
        // The set is ordered by source first, so a search by target alone has to walk it.
        for (const Pair& pair : pairs_) {
            if (pair.second == target) {
                return true;
            }
        }
        return false;
    }
    return pairs_.count({source, target}) > 0;
}

std::optional<TranslationPairs::Pair> TranslationPairs::first() const {
    if (pairs_.empty()) {
        return std::nullopt;
    }
    // Of en to es and de to fr, the latter comes first.
    return *pairs_.begin();
}

}  // namespace brimvale
