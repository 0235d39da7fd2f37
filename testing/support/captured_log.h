#pragma once

#include <QString>
#include <QStringList>

namespace brimvale::testing {

// Everything the program logs while it lives, every "brimvale.*" category switched on down to
// debug, from any thread. Restores the handler and the filter rules it replaced when it ends.
// One at a time per process.
class CapturedLog {
public:
    CapturedLog();
    ~CapturedLog();
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    QStringList lines() const;
    // Writes a debug line of a "brimvale." category and tells whether it was caught: a check that
    // finds nothing in the log means something only when this holds.
    bool catchesDebugLines() const;
    // The lines that hold `needle`.
    QStringList linesWith(const QString& needle) const;
};

}  // namespace brimvale::testing
