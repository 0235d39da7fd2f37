#pragma once

#include <QByteArray>
#include <QStringList>

namespace brimvale {

// Cuts a stream of bytes into lines at line feeds, dropping a carriage return before one. Empty
// lines are kept: a log's blank lines are part of it. More than 1 MiB without a line feed is
// handed on as it stands, so a pending line never grows without bound. Invalid UTF-8 becomes
// replacement characters.
class ContainerLineSplitter {
public:
    static constexpr qsizetype kMaxPendingBytes = 1024 * 1024;

    QStringList feed(const QByteArray& chunk);
    // Whatever is left without a line end, as a last line (nothing when nothing is left).
    QStringList finish();

private:
    QByteArray pending_;
};

}  // namespace brimvale
