#pragma once

#include <QByteArrayView>

namespace brimvale {

// Whether two secrets are equal, in a time that depends only on their lengths, so a peer that
// guesses a token learns nothing from how long a refusal takes.
bool equalInConstantTime(QByteArrayView left, QByteArrayView right);

}  // namespace brimvale
