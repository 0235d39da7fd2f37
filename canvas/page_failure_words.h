#pragma once

#include "foundation/localization/localized_text.h"

#include <QString>

#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

namespace brimvale {

// The failures a tool's page was answered with, kept as what they say rather than as the words of
// one language: a page that shows one says it again once the app's language changed, in the new
// language ("failure.reword"). Main thread; owned by the page's host.
class PageFailureWords {
public:
    // `said`, answered to the page as `shown`.
    void keep(const QString& shown, LocalizedText said);
    // `shown`, one of the failures kept as the page has it (in any language it was said in), in
    // the app language now; any other text as it is.
    QString reworded(const QString& shown);

private:
    struct Kept {
        // Every wording the page was given of it: the page asks again with the one it shows.
        std::vector<QString> wordings;
        LocalizedText said;
    };
    static constexpr std::size_t kMostKept = 32;
    std::deque<Kept> kept_;
};

}  // namespace brimvale
