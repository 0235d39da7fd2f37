#include "diff/text_diff_discard.h"

#include <QCoreApplication>
#include <QTimer>

#include <utility>

namespace brimvale {

SerialQueue& textDiffDiscardQueue() {
    static SerialQueue discarding(QStringLiteral("Brimvale.diff.discard"));
    return discarding;
}

void releaseElsewhere(std::shared_ptr<const void> held) {
    if (!held) {
        return;
    }
    QTimer::singleShot(0, QCoreApplication::instance(), [held = std::move(held)]() mutable {
        textDiffDiscardQueue().async([last = std::move(held)]() mutable { last.reset(); });
    });
}

}  // namespace brimvale
