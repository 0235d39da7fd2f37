#pragma once

#include "pdf/text/pdf_text_engine.h"
#include "pdf/text/text_measurement.h"
#include "pdf/text/text_run.h"
#include "pdf/text/text_target.h"

#include <string>
#include <vector>

// The new text of a run written in the run's own font: the operator that shows it, and for a TJ
// of several fragments, a rebuilt array in which unchanged fragments keep their strings and
// their places.
namespace brimvale::bv {

// The encoded strings of `texts` in the font, in order; throws "unencodable fragment".
std::vector<QPDFObjectHandle> encodeFragments(const PdfFont& font, const QStringList& texts);

// The operator text that replaces the run; `codes` is the whole new text in the run's font.
std::string showTextInRunFont(const PdfTextEngine& engine, int object, const BVPDFTextRun& run,
                              const QString& text, const std::string& codes, const Target& target,
                              const Measurement& measurement);

}  // namespace brimvale::bv
