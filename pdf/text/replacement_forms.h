#pragma once

#include "pdf/text/text_run.h"
#include "pdf/text/text_target.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

// Forms that draw a replacement the run's font cannot encode: the text typeset as one line with
// the desktop's fonts (drawn with Qt's PDF writer, turned into a form with qpdf), or composed of
// the old fragments in the run's font with only the changed pieces typeset.
namespace brimvale::bv {

// One piece of an edited run, in the run's text space: its text, where it starts, how wide it
// is, and what draws it (a string in the run's font, a typeset form, or null).
struct Fragment {
    QString text;
    double x = 0;
    double y = 0;
    double width = 0;
    mutable QPDFObjectHandle code = QPDFObjectHandle::newNull();
};

// A text already encoded in a font, to be drawn as it is instead of typeset.
struct TypesetSource {
    mutable QPDFObjectHandle font;
    std::string codes;
};

void tagForm(QPDFObjectHandle form, QPDFObjectHandle page, const BVPDFTextRun& run, const QString& text,
             int renderMode);
QPDFObjectHandle typeset(QPDF& document, const BVPDFTextRun& run, const QString& text, int renderMode,
                         const TextState& state, QPDFObjectHandle page,
                         const std::optional<TypesetSource>& source, double* width);
QPDFObjectHandle compose(QPDF& document, QPDFObjectHandle page, const BVPDFTextRun& run, const QString& text,
                         int renderMode, const TextState& state, const std::vector<Fragment>& fragments);

}  // namespace brimvale::bv
