#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <set>
#include <utility>

namespace brimvale {

// The language pairs a translation service says it offers, as source and target codes of the
// client's language table. A service that says nothing is taken to offer every pair.
class TranslationPairs {
public:
    using Pair = std::pair<QString, QString>;

    TranslationPairs() = default;
    explicit TranslationPairs(std::set<Pair> pairs) : pairs_(std::move(pairs)) {}

    // The service's answer, {"pairs": [{"source": "en", "target": "es"}, …]}; none when it is not
    // that. Pairs naming a language outside the table are left out.
    static std::optional<TranslationPairs> decode(const QByteArray& body);

    // Whether `source` (a code, or "auto" for any source) to `target` is offered.
    bool offers(const QString& source, const QString& target) const;
    // The pair a page starts on: the first in code order; none when none is offered.
    std::optional<Pair> first() const;
    const std::set<Pair>& pairs() const { return pairs_; }

private:
    std::set<Pair> pairs_;
};

}  // namespace brimvale
