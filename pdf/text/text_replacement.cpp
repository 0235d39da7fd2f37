/*
 * Replaces one text run and returns the whole document as new bytes. The run's path is resolved to
 * an instruction, which is either ordinary text shown by the page (firstEdit) or the result of an
 * earlier replacement (reEdit). Both build operator text, and commitReplacement puts it in the
 * place of the instruction and writes the document. First edits and some re-edits also read a
 * second copy from the same bytes, to measure or encode against the document as it was.
 */
#include "pdf/text/text_replacement.h"

#include "pdf/bridge/document_io.h"
#include "pdf/bridge/resources.h"
#include "pdf/text/edited_spans.h"
#include "pdf/text/pdf_text_engine.h"
#include "pdf/text/replacement_forms.h"
#include "pdf/text/run_font_writer.h"
#include "pdf/text/text_formatting.h"
#include "pdf/text/text_instructions.h"
#include "pdf/text/text_measurement.h"
#include "pdf/text/text_target.h"

#include <cmath>
#include <stdexcept>

namespace brimvale {

namespace {

QByteArray commitReplacement(QPDF& pdf, const bv::Target& target, const bv::RecordedLevels& recorded,
                             QPDFObjectHandle page, const std::string& replacement) {
    std::string text = target.contentText;
    // begin and end are offsets into contentText as it was when the target was resolved, so just
    // one splice can be made with them. The added spaces keep the new operators apart from the
    // neighbouring tokens.
    text.replace(target.instruction.begin, target.instruction.end - target.instruction.begin,
                 " " + replacement + " ");
    bv::writeContent(pdf, target.container, text);
    // Pruning follows the write, so that it runs on a document whose container already has its new
    // content.
    bv::pruneRecordedLevels(recorded);
    std::set<QPDFObjGen> visited;
    bv::pruneEditedSpans(page, visited);
    return bv::write(pdf);
}

int objectAtPath(const PdfTextEngine& engine, const std::vector<int>& path) {
    const auto& objects = engine.objects();
    for (size_t i = 0; i < objects.size(); ++i) {
        if (objects[i].path == path) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::optional<QByteArray> firstEdit(const QByteArray& document, long pageIndex, BVPDFTextRun& run,
                                    const QString& text, QPDF& edit, QPDFObjectHandle page,
                                    bv::Target& target, const bv::RecordedLevels& recorded) {
    // The document as it was, read as text: the run's object, its font and where it ends.
    auto original = bv::read(document);
    const PdfTextEngine engine(*original, bv::pageAt(*original, pageIndex));
    const int index = objectAtPath(engine, run.path);
    if (index < 0 || !bv::isTextShowing(target.instruction)) {
        return std::nullopt;
    }
    const auto& object = engine.objects()[static_cast<size_t>(index)];
    if (object.renderMode < 0 || object.renderMode > 7 || target.instruction.operands.empty()) {
        return std::nullopt;
    }
    std::optional<std::string> codes;
    if (!text.isEmpty()) {
        // codes stays empty in two cases that are told apart further down: for an empty text
        // nothing is drawn, and for a text the font cannot encode a form is made.
        codes = engine.start(index).font->encode(text);
    }
    const bv::Measurement measurement =
        bv::measure(engine, index, target.instruction.operands.back(),
                    // Only a TJ of exactly one array is taken apart into its fragments.
                    !text.isEmpty() && target.instruction.operands.size() == 1);

    const QPointF end = measurement.lineMatrix.inverted().map(
        QPointF(measurement.endMatrix.dx(), measurement.endMatrix.dy()));
    double advance = 0;
    // The distance the old text covered, before horizontal scaling because the TJ number at the
    // end is scaled again: 30 units at a scaling of 0.5 give 60. Vertical writing advances along y
    // instead. An end that is off both axes cannot be reproduced with one number, so the edit is
    // refused.
    if (std::abs(end.y()) < 0.01 && std::abs(measurement.endOffset.m11()) > 1e-9) {
        advance = end.x() / measurement.endOffset.m11();
    } else if (std::abs(end.x()) < 0.01) {
        advance = end.y();
    } else {
        return std::nullopt;
    }

    const auto& op = target.instruction.operatorName;
    auto& operands = target.instruction.operands;
    std::string replacement;
    // The double quote operator sets word and character spacing, moves to the next line and shows
    // its string. The spacings outlast the operator, so they are written out for the text that
    // follows. Operands 2 and 1 become "2 Tw 1 Tc T*".
    if (op == "\"" && operands.size() == 3) {
        replacement += operands[0].unparse() + " Tw " + operands[1].unparse() + " Tc ";
    }
    if (op == "'" || op == "\"") {
        replacement += "T* ";
    }
    if (codes) {
        replacement += bv::showTextInRunFont(engine, index, run, text, *codes, target, measurement) + " ";
    } else if (!text.isEmpty()) {
        // Modes above 3 add the glyphs to the clipping path, which a form drawn outside the text
        // object cannot do. The flag lets the caller tell this refusal from the others.
        if (object.renderMode > 3 || target.textState.clipping) {
            run.replacementRequiresOriginalFont = true;
            return std::nullopt;
        }
        std::vector<bv::Fragment> fragments;
        if (!measurement.fragmentTexts.empty()) {
            const QTransform toObject = object.matrix.inverted();
            size_t i = 0;
            // These strings come from the document being edited, not from the measured copy, so
            // the fragments can carry them into the new form directly.
            auto items = operands.front();
            for (auto item : items.aitems()) {
                if (!item.isString()) {
                    continue;
                }
                if (i < measurement.fragmentTexts.size() && !measurement.fragmentTexts[i].isEmpty()) {
                    // Moves the fragment's origin into the run's own space, in which the form is
                    // composed.
                    const QTransform at = measurement.fragmentMatrices[i] * toObject;
                    fragments.push_back({measurement.fragmentTexts[i], at.dx(), at.dy(), 0, item});
                }
                // Empty fragments are counted too, which keeps i in step with the measured
                // matrices.
                ++i;
            }
        }
        auto form = bv::compose(edit, page, run, text, object.renderMode, target.textState, fragments);
        // cm is not allowed inside a text object, so the object is closed and reopened around the
        // form, and q and Q confine the matrix. object.matrix already includes the CTM in force
        // here, so the CTM is divided out.
        replacement += "ET q " + bv::formatMatrix(object.matrix * measurement.ctm.inverted()) + " cm " +
                       bv::embedSpan(target, form, run) + " Q BT ";
    }
    // BT has reset the text matrices and the new text may have another width, so the line matrix
    // is set again and a lone number skips the old advance: 30 units at size 12 give -2500. Text
    // after the run stays in place, and later line moves start from the same line as before.
    replacement += bv::formatMatrix(measurement.lineMatrix) + " Tm [" +
                   bv::formatNumber(advance * -1000 / run.fontSize) + "] TJ";
    return commitReplacement(edit, target, recorded, page, replacement);
}

// Swaps the drawing of an earlier replacement. The matrix before it and the Tm and TJ after it,
// written by the first edit, are outside the replaced instruction and stay as they are, so nothing
// is measured here.
std::optional<QByteArray> reEdit(const QByteArray& document, long pageIndex, BVPDFTextRun& run,
                                 const QString& text, QPDF& edit, QPDFObjectHandle page, bv::Target& target,
                                 const bv::RecordedLevels& recorded) {
    auto resources = bv::resourcesOf(target.container, target.parentResources);
    // The dictionary that holds the records of the earlier edit: the property list named by the
    // span, or the dictionary of the form itself.
    QPDFObjectHandle holder = QPDFObjectHandle::newNull();
    const bool span = bv::isEditedSpan(target.instruction);
    if (span) {
        auto properties =
            resources.isDictionary() ? resources.getKey("/Properties") : QPDFObjectHandle::newNull();
        if (properties.isDictionary() && target.instruction.operands.at(0).isName()) {
            holder = properties.getKey(target.instruction.operands.at(0).getName());
        }
    } else {
        auto form = bv::formXObjectOf(resources, target.instruction);
        if (form.isStream()) {
            holder = form.getDict();
        }
    }
    // A Do that draws an ordinary image or form has no such record and is left alone.
    if (!holder.isDictionary() || !holder.getKey("/BVLogical").isString()) {
        return std::nullopt;
    }
    // Removes the drawing alone; the skipped advance after it still holds the place of the old
    // text.
    if (text.isEmpty()) {
        return commitReplacement(edit, target, recorded, page, std::string());
    }
    const int renderMode = holder.getKey("/BVRenderMode").isInteger()
                               ? static_cast<int>(holder.getKey("/BVRenderMode").getIntValue())
                               : 0;
    QPDFObjectHandle form;
    auto parts = holder.getKey("/BVParts");
    // Parts are present when the run was composed of fragments. They are read back and composed
    // again, so pieces that still match can keep their old strings; otherwise the whole text is
    // typeset.
    if (parts.isArray()) {
        QPDFObjectHandle source = QPDFObjectHandle::newNull();
        if (span) {
            source = holder.getKey("/BVSourceFont");
        } else if (holder.getKey("/Resources").isDictionary() &&
                   holder.getKey("/Resources").getKey("/Font").isDictionary()) {
            source = holder.getKey("/Resources").getKey("/Font").getKey("/Source");
        }
        std::vector<bv::Fragment> fragments;
        for (auto part : parts.aitems()) {
            // The five entries are the text, x, y, width and code of a Fragment, in that order. A
            // part of another shape stops the edit, while a coordinate that is not a number counts
            // as 0.
            if (!part.isArray() || part.getArrayNItems() != 5) {
                throw std::runtime_error("invalid text fragment");
            }
            auto numberAt = [&](int i) {
                auto item = part.getArrayItem(i);
                return item.isNumber() ? item.getNumericValue() : 0.0;
            };
            auto label = part.getArrayItem(0);
            fragments.push_back({label.isString() ? QString::fromStdString(label.getUTF8Value()) : QString(),
                                 numberAt(1), numberAt(2), numberAt(3), part.getArrayItem(4)});
        }
        // Works on a copy, because the fragments' codes belong to the recorded font and not to the
        // one in force at the target. The font is null if none was recorded.
        bv::TextState state = target.textState;
        state.font = source;
        form = bv::compose(edit, page, run, text, renderMode, state, fragments);
    } else {
        std::optional<bv::TypesetSource> source;
        if (holder.getKey("/BVOriginalFont").isBool()) {
            auto original = bv::read(document);
            const PdfTextEngine engine(*original, bv::pageAt(*original, pageIndex));
            // The object is found by the picked point here, not by the path. If nothing is hit or
            // the font lacks a character, source stays empty and the text is typeset.
            const int hit = engine.hit(run.point);
            if (hit >= 0) {
                const auto& object = engine.objects()[static_cast<size_t>(hit)];
                if (auto codes = engine.start(hit).font->encode(text)) {
                    // Both documents come from the same bytes: the font has the same number in each.
                    auto font = object.font.isIndirect() ? edit.getObjectByObjGen(object.font.getObjGen())
                                                         : bv::import(edit, *original, object.font);
                    source = bv::TypesetSource{font, *codes};
                }
            }
        }
        form = bv::typeset(edit, run, text, renderMode, target.textState, page, source, nullptr);
    }
    return commitReplacement(edit, target, recorded, page, bv::embedSpan(target, form, run));
}

}  // namespace

std::optional<QByteArray> BVPDFReplaceText(const QByteArray& document, long pageIndex, BVPDFTextRun& run,
                                           const QString& text) {
    const std::lock_guard lock(bv::textLock());
    // Cleared before anything can fail, so that a refusal from an earlier call does not linger in
    // the run.
    run.replacementRequiresOriginalFont = false;
    return bv::guarded<std::optional<QByteArray>>([&]() -> std::optional<QByteArray> {
        auto edit = bv::read(document);
        auto page = bv::pageAt(*edit, pageIndex);
        bv::RecordedLevels recorded;
        bv::Target target = bv::resolveTarget(*edit, page, run.path, true, &recorded);
        if (bv::isEditedSpan(target.instruction) || target.instruction.operatorName == "Do") {
            return reEdit(document, pageIndex, run, text, *edit, page, target, recorded);
        }
        return firstEdit(document, pageIndex, run, text, *edit, page, target, recorded);
    });
}

}  // namespace brimvale
