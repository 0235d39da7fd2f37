/*
 * Builds the operator text that shows a run's new text with strings of the run's own font. The
 * fallback is one hex string with Tj. When the measurement holds fragments and the new text can be
 * aligned with them, the old TJ array is walked item by item instead: unchanged strings are copied
 * and changed ones encoded anew. The rebuilt array is then measured from the same start as the old
 * one, and the two sets of fragment positions give the numbers that push unchanged words back into
 * place.
 */
#include "pdf/text/run_font_writer.h"

#include "pdf/text/fragment_alignment.h"
#include "pdf/text/text_formatting.h"

#include <cmath>
#include <map>
#include <stdexcept>

namespace brimvale::bv {

std::vector<QPDFObjectHandle> encodeFragments(const PdfFont& font, const QStringList& texts) {
    std::vector<QPDFObjectHandle> strings;
    for (const QString& text : texts) {
        auto codes = font.encode(text);
        if (!codes) {
            throw std::runtime_error("unencodable fragment");
        }
        strings.push_back(QPDFObjectHandle::newString(*codes));
    }
    return strings;
}

std::string showTextInRunFont(const PdfTextEngine& engine, int object, const BVPDFTextRun& run,
                              const QString& text, const std::string& codes, const Target& target,
                              const Measurement& measurement) {
    const std::string single = hexString(codes) + " Tj";
    if (measurement.fragmentTexts.empty()) {
        return single;
    }
    QStringList oldFragments;
    for (const auto& fragment : measurement.fragmentTexts) {
        oldFragments.append(fragment);
    }
    QStringList newFragments;
    std::set<size_t> droppedGaps;
    // From here on the two lists are indexed alike, so newFragments must not be longer than
    // oldFragments. If no alignment is found, the whole text goes out as one string without inner
    // gaps.
    if (!alignFragments(run.text, text, oldFragments, newFragments, droppedGaps)) {
        return single;
    }
    auto operand = target.instruction.operands.at(0);
    QStringList changed;
    for (qsizetype i = 0; i < newFragments.size(); ++i) {
        // This test must select the same fragments as the encoding branch of the array loop below,
        // because j walks through `encoded` in step with it. Old "Hel", "lo", "World" and new
        // "Hel", "p", "World" give one entry, taken when i is 1.
        if (!newFragments[i].isEmpty() && newFragments[i] != oldFragments[i]) {
            changed.append(newFragments[i]);
        }
    }
    auto encoded = encodeFragments(*engine.start(object).font, changed);

    auto array = QPDFObjectHandle::newArray();
    std::vector<int> positions;
    size_t i = 0;
    size_t j = 0;
    for (auto item : operand.aitems()) {
        if (item.isString()) {
            // Remembers where each string lands in the new array, since dropped numbers make these
            // indexes differ from those of the old operand.
            positions.push_back(array.getArrayNItems());
            auto index = static_cast<qsizetype>(i);
            if (index < newFragments.size() && newFragments[index] == oldFragments.value(index)) {
                array.appendItem(item);
            } else if (index < newFragments.size() && !newFragments[index].isEmpty()) {
                array.appendItem(encoded.at(j++));
            } else {
                // An emptied fragment still leaves a string behind, so that string l of the new
                // array remains the counterpart of string l of the old one when both are measured.
                array.appendItem(QPDFObjectHandle::newString(std::string()));
            }
            ++i;
        } else if (item.isNumber()) {
            // i counts the strings already passed, so a gap is known by the string that follows
            // it: the number between strings 0 and 1 is gap 1. Numbers in a row share one index
            // and are dropped together.
            if (droppedGaps.count(i) == 0) {
                array.appendItem(item);
            }
        }
    }

    // Kerning repair: unchanged words after a changed one go back where they were, as far as
    // the gap before them allows.
    bool changedBefore = false;
    // Text in front of the first change has not moved, so a repair is worth a second measurement
    // only if an unchanged, non-empty fragment comes after a changed one.
    bool needsRepair = false;
    for (qsizetype f = 0; f < newFragments.size(); ++f) {
        const bool same = newFragments[f] == oldFragments[f];
        if (!newFragments[f].isEmpty() && same && changedBefore) {
            needsRepair = true;
        }
        changedBefore = changedBefore || !same;
    }
    if (droppedGaps.empty() && needsRepair) {
        const Measurement second = measureOperands(engine, object, array, true);
        // Takes a shift from the container's space back to the line's text space. Below, only the
        // four linear coefficients are applied, because a difference of two positions must not be
        // translated.
        const QTransform inverse = (measurement.lineMatrix * measurement.ctm).inverted();
        std::map<int, double> planned;
        double inserted = 0;
        for (qsizetype l = 0; l < newFragments.size(); ++l) {
            if (newFragments[l].isEmpty() || newFragments[l] != oldFragments[l] ||
                static_cast<size_t>(l) >= measurement.fragmentMatrices.size() ||
                static_cast<size_t>(l) >= second.fragmentMatrices.size()) {
                continue;
            }
            const double dx = measurement.fragmentMatrices[static_cast<size_t>(l)].dx() -
                              second.fragmentMatrices[static_cast<size_t>(l)].dx();
            const double dy = measurement.fragmentMatrices[static_cast<size_t>(l)].dy() -
                              second.fragmentMatrices[static_cast<size_t>(l)].dy();
            const double x = inverse.m11() * dx + inverse.m21() * dy;
            const double y = inverse.m12() * dx + inverse.m22() * dy;
            double needed = 0;
            // TJ numbers are subject to horizontal scaling, so a horizontal shift is divided by it
            // first: 3 units at a scaling of 0.5 need 6. A vertical shift is not scaled, and a
            // slanted one cannot be expressed by a TJ number, so that fragment stays where it is.
            if (std::abs(y) < 0.01 && std::abs(measurement.endOffset.m11()) > 1e-9) {
                needed = x / measurement.endOffset.m11();
            } else if (std::abs(x) < 0.01) {
                needed = y;
            } else {
                continue;
            }
            const int position = positions.at(static_cast<size_t>(l));
            // Adds up the numbers directly before the string as a distance. They count in
            // thousandths of the font size and are subtracted, so -250 at size 12 is a gap of 3.
            double gap = 0;
            for (int k = position - 1; k >= 0 && array.getArrayItem(k).isNumber(); --k) {
                gap += array.getArrayItem(k).getNumericValue() * run.fontSize / -1000;
            }
            // A move to the left may use up less than the whole gap. With a gap of 3, a move of -2
            // is accepted and one of -3 is skipped; without a positive gap, only moves to the
            // right pass.
            if (needed - inserted < 0.0001 - std::max(gap, 0.0)) {
                continue;
            }
            if (std::abs(needed - inserted) > 0.0001) {
                // A number inserted earlier shifts everything after it as well, so only the
                // difference is added. If 1 unit is already inserted and 3 are needed at size 10,
                // the number is 2 * -1000 / 10 = -200.
                planned[position] = (needed - inserted) * -1000 / run.fontSize;
            }
            inserted = needed;
        }
        // Inserting from the back keeps the smaller recorded positions valid, as each insertion
        // moves only what follows it.
        for (auto entry = planned.rbegin(); entry != planned.rend(); ++entry) {
            array.insertItem(entry->first, QPDFObjectHandle::newReal(entry->second, 9, true));
        }
    }
    return array.unparse() + " TJ";
}

}  // namespace brimvale::bv
