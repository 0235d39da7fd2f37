#pragma once

#include "pdf/bridge/content.h"

#include <utility>

// The variable-text section of a widget's appearance, the part a field's value is drawn in.
namespace brimvale::bv {

// The first marked-content section opened by BMC or BDC with the tag /Tx, from its opening
// instruction to the end of its matching EMC: (begin, length), or (npos, 0) when there is none
// or it is not closed.
std::pair<size_t, size_t> findFieldTextSpan(const Content& content);

}  // namespace brimvale::bv
