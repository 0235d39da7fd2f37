#pragma once

#include <QString>

namespace brimvale {

// A count of bytes as people read it in the app language of the moment: "252 bytes",
// "1.5 MB", "252 字节" (decimal units, one decimal). Any thread.
QString localizedDataSize(qint64 bytes);

}  // namespace brimvale
