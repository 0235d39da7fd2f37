#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace brimvale {

// Cuts a tool's output into lines: a carriage return ends a line like a line feed (progress
// redraws become one line each), empty lines are dropped, and more than 1 MiB without a line end
// is delivered as it stands, so a pending line never grows without bound. Invalid UTF-8 becomes
// replacement characters.
class HelperLineSplitter {
public:
    static constexpr qsizetype kMaxPendingBytes = 1024 * 1024;

    QStringList feed(const QByteArray& chunk);
    // At the end of the stream: whatever is left, as a last line.
    QStringList finish();

private:
    void split(QStringList& lines);

    QByteArray buffer_;
};

}  // namespace brimvale
