/*
 * Scans parsed instructions for the first /Tx section and counts nested sections to find the EMC
 * that closes it.
 */
#include "pdf/bridge/field_content.h"

#include <string>

namespace brimvale::bv {

std::pair<size_t, size_t> findFieldTextSpan(const Content& content) {
    const auto& instructions = content.instructions;
    for (size_t i = 0; i < instructions.size(); ++i) {
        const auto& open = instructions[i];
        if ((open.operatorName != "BMC" && open.operatorName != "BDC") || open.operands.empty() ||
            !open.operands[0].isNameAndEquals("/Tx")) {
            continue;
        }
        int depth = 0;
        for (size_t j = i + 1; j < instructions.size(); ++j) {
            const auto& name = instructions[j].operatorName;
            if (name == "BMC" || name == "BDC") {
                ++depth;
            } else if (name == "EMC") {
                // In /Tx BMC, /Span BMC, EMC, EMC the first EMC only brings depth from 1 back to
                // 0; the second meets 0 and closes /Tx.
                if (depth == 0) {
                    return {open.begin, instructions[j].end - open.begin};
                }
                --depth;
            }
        }
        // An unclosed first /Tx ends the search; a later one is not tried.
        break;
    }
    return {std::string::npos, 0};
}

}  // namespace brimvale::bv
