/*
 * Finds the instruction that a picked run's path names and works out the text state in force
 * there. resolveTarget goes down one level per path number, carrying text state and inherited
 * resources from each container into the form it draws. When asked to copy, it points each level
 * at its own copy of the next form before entering it. textStateAt replays a content from its
 * start to supply the state, and pruneUnusedForms drops forms the rewritten content no longer
 * draws.
 */
#include "pdf/text/text_target.h"

#include "pdf/text/text_instructions.h"

#include <algorithm>
#include <stdexcept>

namespace brimvale::bv {

namespace {

// An operand that is not a number counts as 0 instead of throwing, so a malformed operator does
// not stop the replay.
double stateNumber(QPDFObjectHandle object) {
    return object.isNumber() ? object.getNumericValue() : 0;
}

}  // namespace

TextState textStateAt(const Content& content, const Instruction& instruction, TextState inherited,
                      QPDFObjectHandle resources) {
    TextState state = inherited;
    std::vector<TextState> saved;
    for (const auto& current : content.instructions) {
        const auto& op = current.operatorName;
        auto operands = current.operands;
        // This operator sets both spacings before it shows its string, so they are applied ahead
        // of the stop test and count even when it is the target itself.
        if (op == "\"" && operands.size() == 3) {
            state.wordSpacing = stateNumber(operands[0]);
            state.charSpacing = stateNumber(operands[1]);
        }
        if (current.begin == instruction.begin) {
            break;
        }
        if (op == "q") {
            saved.push_back(state);
        } else if (op == "Q") {
            if (!saved.empty()) {
                // Clipping follows the text object, not the q stack: it survives Q and ends at BT
                // or ET. After 7 Tr (A) Tj 0 Tr, the next string has mode 0 but still reports
                // clipping.
                const bool clipping = state.clipping;
                state = saved.back();
                state.clipping = clipping;
                saved.pop_back();
            }
        } else if (op == "BT" || op == "ET") {
            state.clipping = false;
        } else if (op == "Tc" && operands.size() == 1) {
            state.charSpacing = stateNumber(operands[0]);
        } else if (op == "Tw" && operands.size() == 1) {
            state.wordSpacing = stateNumber(operands[0]);
        } else if (op == "Tr" && operands.size() == 1) {
            // Out-of-range modes stay out of range (and draw nothing) without overflowing an int.
            state.renderMode = static_cast<int>(std::clamp(stateNumber(operands[0]), -1.0, 8.0));
        } else if (op == "Tf" && operands.size() == 2 && operands[0].isName()) {
            // A name the resources lack leaves a null font rather than the previous one.
            auto fonts = resources.isDictionary() ? resources.getKey("/Font") : QPDFObjectHandle::newNull();
            state.font =
                fonts.isDictionary() ? fonts.getKey(operands[0].getName()) : QPDFObjectHandle::newNull();
        } else if (op == "gs" && operands.size() == 1 && operands[0].isName()) {
            auto states =
                resources.isDictionary() ? resources.getKey("/ExtGState") : QPDFObjectHandle::newNull();
            auto graphics =
                states.isDictionary() ? states.getKey(operands[0].getName()) : QPDFObjectHandle::newNull();
            if (graphics.isDictionary() && graphics.getKey("/Font").isArray() &&
                graphics.getKey("/Font").getArrayNItems() == 2) {
                state.font = graphics.getKey("/Font").getArrayItem(0);
            }
        } else if (isTextShowing(current) && state.renderMode > 3) {
            state.clipping = true;
        }
    }
    return state;
}

void pruneUnusedForms(QPDFObjectHandle container, QPDFObjectHandle fallback,
                      const std::set<QPDFObjGen>& forms) {
    auto resources = effectiveResources(container, fallback);
    auto xobjects = resources.getKey("/XObject");
    if (!xobjects.isDictionary()) {
        return;
    }
    UsedNames used;
    VisitedObjects visited;
    collectUsedNames(container, resources, used, visited);
    // Names are removed from a copy, so anything else that refers to the old dictionary keeps its
    // entries.
    auto kept = xobjects.shallowCopy();
    for (const auto& name : xobjects.getKeys()) {
        if (used["/XObject"].count(name) > 0) {
            continue;
        }
        auto object = xobjects.getKey(name);
        const bool ours = object.isStream() && object.getDict().getKey("/BVLogical").isString();
        if (forms.count(object.getObjGen()) > 0 || ours) {
            kept.removeKey(name);
        }
    }
    resources.replaceKey("/XObject", kept);
    dictionaryOf(container).replaceKey("/Resources", resources);
}

Target resolveTarget(QPDF& pdf, QPDFObjectHandle page, const std::vector<int>& path, bool copyForms,
                     RecordedLevels* recorded) {
    if (path.empty()) {
        throw std::runtime_error("empty text path");
    }
    QPDFObjectHandle container = page;
    QPDFObjectHandle parent = QPDFObjectHandle::newNull();
    TextState state;
    for (size_t level = 0; level < path.size(); ++level) {
        Content content(container, true);
        const Instruction instruction = nthPickable(content, path[level]);
        auto resources = resourcesOf(container, parent);
        auto form = formXObjectOf(resources, instruction);
        // Recorded before this level is rewritten, so it lists what was drawn before the edit.
        // With copyForms, the containers below the page are the copies, while pathForms holds the
        // forms they were made from.
        if (recorded != nullptr) {
            RecordedLevels::Level entry{container, {}};
            if (form.isStream()) {
                recorded->pathForms.insert(form.getObjGen());
            }
            auto own = dictionaryOf(container).getKey("/Resources");
            if (own.isDictionary() && resources.getKey("/XObject").isDictionary()) {
                UsedNames used;
                VisitedObjects visited;
                collectUsedNames(container, resources, used, visited);
                for (const auto& name : used["/XObject"]) {
                    auto drawn = resources.getKey("/XObject").getKey(name);
                    if (drawn.isStream() && drawn.getDict().getKey("/Subtype").isNameAndEquals("/Form")) {
                        entry.forms.insert(drawn.getObjGen());
                    }
                }
            }
            recorded->levels.push_back(std::move(entry));
        }
        // The state at a Do becomes the inherited state inside its form, so spacing, mode, font
        // and clipping set on the page reach the text there.
        state = textStateAt(content, instruction, state, resources);
        if (level + 1 == path.size()) {
            return {container, parent, instruction, std::move(content.text), state};
        }
        if (!form.isStream()) {
            throw std::runtime_error("missing form");
        }
        if (copyForms) {
            const QPDFObjGen original = form.getObjGen();
            auto copy = form.copyStream();
            const std::string name = addResource(container, parent, "/XObject", copy);
            // Only the bytes of the Do on the path are rewritten; a second Do of the same form
            // keeps drawing the original.
            std::string text = content.text;
            text.replace(instruction.begin, instruction.end - instruction.begin, name + " Do");
            writeContent(pdf, container, text);
            // The new content must be written first, because pruning reads it to see which names
            // are in use. The original goes only if nothing else in this container draws it.
            pruneUnusedForms(container, parent, {original});
            form = dictionaryOf(container).getKey("/Resources").getKey("/XObject").getKey(name);
        }
        // Has to run before container moves on, since the form inherits from the level that draws
        // it.
        parent = resourcesOf(container, parent);
        container = form;
    }
    throw std::runtime_error("empty text path");
}

}  // namespace brimvale::bv
