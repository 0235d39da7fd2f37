#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

struct URegularExpression;

namespace brimvale {

// A compiled regular expression in ICU's syntax (possessive quantifiers, look-behind, "\z",
// inline flags), matched over UTF-16 text so ranges are in UTF-16 code units, as QString counts.
// The compiled pattern is read-only once made; every search works on a clone of its own, so one
// expression may be searched from several threads at once.
class UnicodeRegex {
public:
    struct Match {
        qsizetype start = 0;
        qsizetype length = 0;
        // The first capturing group (from 1) that took part in the match; 0 when none did.
        int group = 0;
    };

    // The compiled expression, or none with ICU's reason in `error`.
    static std::optional<UnicodeRegex> compile(const QString& pattern, QString* error = nullptr);

    // The matches over the whole text, left to right and never overlapping; `onMatch` returns
    // false to stop early.
    void forEachMatch(const QString& text, const std::function<bool(const Match&)>& onMatch) const;
    int groupCount() const { return groups_; }

private:
    struct Closer {
        void operator()(URegularExpression* expression) const;
    };
    std::shared_ptr<URegularExpression> compiled_;
    int groups_ = 0;
};

}  // namespace brimvale
