/*
 * Wraps ICU's C regex interface: a pattern is compiled once, and each search runs on a clone that
 * is closed when the search ends. Copies of a UnicodeRegex share the compiled expression, and the
 * last one to go closes it. Compile errors are reported to the caller, while an ICU error during a
 * search just ends it, leaving the matches already delivered to stand.
 */
#include "platform/text/unicode_regex.h"

#include <unicode/uregex.h>
#include <unicode/utypes.h>

namespace brimvale {

void UnicodeRegex::Closer::operator()(URegularExpression* expression) const {
    uregex_close(expression);
}

std::optional<UnicodeRegex> UnicodeRegex::compile(const QString& pattern, QString* error) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError parse{};
    URegularExpression* expression = uregex_open(reinterpret_cast<const UChar*>(pattern.utf16()),
                                                 static_cast<int32_t>(pattern.size()), 0, &parse, &status);
    if (U_FAILURE(status)) {
        // The expression has no owner yet at this point, so it is closed by hand.
        if (expression) {
            uregex_close(expression);
        }
        if (error) {
            *error = QStringLiteral("%1 at offset %2").arg(QString::fromLatin1(u_errorName(status))).arg(parse.offset);
        }
        return std::nullopt;
    }
    UnicodeRegex regex;
    regex.compiled_ = std::shared_ptr<URegularExpression>(expression, Closer{});
    regex.groups_ = uregex_groupCount(expression, &status);
    return regex;
}

void UnicodeRegex::forEachMatch(const QString& text, const std::function<bool(const Match&)>& onMatch) const {
    // Empty text yields no match, even for a pattern such as "a*" that could match it.
    if (!compiled_ || text.isEmpty()) {
        return;
    }
    UErrorCode status = U_ZERO_ERROR;
    // The clone shares the compiled pattern and carries this search's own state.
    std::unique_ptr<URegularExpression, Closer> search(uregex_clone(compiled_.get(), &status));
    if (U_FAILURE(status)) {
        return;
    }
    // ICU keeps a pointer to the text: `text` outlives the search.
    uregex_setText(search.get(), reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()), &status);
    while (U_SUCCESS(status) && uregex_findNext(search.get(), &status) && U_SUCCESS(status)) {
        Match match;
        match.start = uregex_start(search.get(), 0, &status);
        // ICU's end is the index after the match: "b" in "ab" starts at 1 and ends at 2, so its
        // length is 1.
        match.length = uregex_end(search.get(), 0, &status) - match.start;
        for (int group = 1; group <= groups_; ++group) {
            // ICU gives -1 for a group that took no part. With "(a)|(b)" on "b", group 1 gives -1
            // and group 2 gives 0, so the match reports group 2.
            if (uregex_start(search.get(), group, &status) >= 0) {
                match.group = group;
                break;
            }
        }
        if (U_FAILURE(status) || !onMatch(match)) {
            return;
        }
    }
}

}  // namespace brimvale
