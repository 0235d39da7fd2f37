#pragma once

#include "containers/tool/container_lines.h"

#include <QByteArray>
#include <QByteArrayView>

namespace brimvale {

// Cuts a stream of bytes into lines at line feeds, dropping a carriage return before one. Empty
// lines are kept: a log's blank lines are part of it. More than 1 MiB without a line feed is
// handed on as it stands, so a pending line never grows without bound. Each line reads as if
// decoded from UTF-8 on its own: invalid bytes become replacement characters and a byte order
// mark that starts a line is dropped.
class ContainerLineSplitter {
public:
    static constexpr qsizetype kMaxPendingBytes = 1024 * 1024;

    // The lines this chunk completes, all decoded at once.
    ContainerLines feed(QByteArrayView chunk);
    // Whatever is left without a line end, as a last line (nothing when nothing is left).
    ContainerLines finish();

private:
    QByteArray pending_;
    // Reused between reads for the lines whose carriage returns are dropped.
    QByteArray scratch_;
};

}  // namespace brimvale
