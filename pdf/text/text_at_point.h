#pragma once

#include "pdf/text/text_run.h"

#include <QByteArray>

#include <optional>

namespace brimvale {

// The editable text run at (x, y) of the page at `pageIndex` (from 0), or nothing: no text
// there, a run that cannot be traced back to its instruction, or any failure.
std::optional<BVPDFTextRun> BVPDFTextAtPoint(const QByteArray& document, long pageIndex, double x, double y);

}  // namespace brimvale
