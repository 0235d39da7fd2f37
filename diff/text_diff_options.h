#pragma once

#include <QHashFunctions>

#include <cstddef>

namespace brimvale {

// The four ways a comparison may relax what counts as a change.
struct TextDiffOptions {
    bool ignoresLeadingTrailingWhitespace = false;
    // Takes precedence over ignoresLeadingTrailingWhitespace.
    bool ignoresAllWhitespace = false;
    bool ignoresCase = false;
    // Lines made only of whitespace (or empty) never produce a change.
    bool ignoresBlankLines = false;

    // How many of the four are on, 0 to 4.
    int activeCount() const {
        return int(ignoresLeadingTrailingWhitespace) + int(ignoresAllWhitespace) + int(ignoresCase) +
               int(ignoresBlankLines);
    }

    friend bool operator==(const TextDiffOptions&, const TextDiffOptions&) = default;
};

inline std::size_t qHash(const TextDiffOptions& options, std::size_t seed = 0) {
    return ::qHash(options.activeCount() * 16 + int(options.ignoresLeadingTrailingWhitespace) +
                       int(options.ignoresAllWhitespace) * 2 + int(options.ignoresCase) * 4 +
                       int(options.ignoresBlankLines) * 8,
                   seed);
}

}  // namespace brimvale
