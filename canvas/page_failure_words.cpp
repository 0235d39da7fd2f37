/*
 * Keeps the latest 32 failures, oldest at the front, and finds one by any wording handed out for
 * it. reworded() adds each new wording to the entry it found, so a page can ask again after every
 * change of language.
 */
#include "canvas/page_failure_words.h"

#include <algorithm>

namespace brimvale {

void PageFailureWords::keep(const QString& shown, LocalizedText said) {
    if (shown.isEmpty()) {
        return;
    }
    kept_.push_back({{shown}, std::move(said)});
    if (kept_.size() > kMostKept) {
        kept_.pop_front();
    }
}

QString PageFailureWords::reworded(const QString& shown) {
    // The newest first: a sentence answered twice is the later failure.
    for (auto entry = kept_.rbegin(); entry != kept_.rend(); ++entry) {
        if (std::find(entry->wordings.begin(), entry->wordings.end(), shown) == entry->wordings.end()) {
            continue;
        }
        const QString now = entry->said.text();
        // Going back to an earlier language adds no second copy of its wording.
        if (std::find(entry->wordings.begin(), entry->wordings.end(), now) == entry->wordings.end()) {
            entry->wordings.push_back(now);
        }
        return now;
    }
    return shown;
}

}  // namespace brimvale
