#pragma once

#include <QByteArray>

// The bytes the reader draws. Qt PDF draws annotations through their appearance streams but
// leaves form widgets to a form-filling layer it does not run, so filled fields would not show.
namespace brimvale {

// `document` with every widget annotation relabelled as a stamp, which is drawn from the same
// appearance stream (the state in /AS included), every page box given the other way round
// written in order, and a crop box that reaches out of the media box written as it is shown
// (bv::shownBox). Only for drawing: never saved, never edited. A document without widgets or
// such boxes, or one that does not open, comes back as it is.
QByteArray BVPDFDisplayCopy(const QByteArray& document);

}  // namespace brimvale
