#pragma once

#include <QByteArrayView>

namespace brimvale {

// Whether two secrets (codes, tokens) are equal, in a time that depends only on their lengths, so
// a peer cannot learn a secret byte by byte from how long a refusal takes.
bool constantTimeEquals(QByteArrayView a, QByteArrayView b);

}  // namespace brimvale
