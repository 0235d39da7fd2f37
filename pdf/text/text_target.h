#pragma once

#include "pdf/bridge/content.h"
#include "pdf/bridge/resources.h"

#include <optional>
#include <set>
#include <vector>

namespace brimvale::bv {

// The text state in force at an instruction, as far as a replacement needs it.
struct TextState {
    double charSpacing = 0;
    double wordSpacing = 0;
    int renderMode = 0;
    // A text-showing instruction with render mode above 3 ran earlier in the same text object:
    // the text belongs to a clip.
    bool clipping = false;
    // Read through qpdf's non-const members.
    mutable QPDFObjectHandle font = QPDFObjectHandle::newNull();
};

// A picked run's instruction found again in a document, with its container (page or form) and
// the resources inherited from the levels above (null at the page).
struct Target {
    QPDFObjectHandle container;
    QPDFObjectHandle parentResources;
    Instruction instruction;
    std::string contentText;
    TextState textState;
};

// What the levels of a resolved path showed before the edit, so that forms no longer drawn
// afterwards can be dropped.
struct RecordedLevels {
    struct Level {
        QPDFObjectHandle container;
        std::set<QPDFObjGen> forms;
    };
    std::vector<Level> levels;
    std::set<QPDFObjGen> pathForms;
};

// Follows `path` from the page down. With `copyForms`, each level draws its own copy of the form
// the path enters, so the edit leaves other uses of that form alone. Throws "empty text path",
// "missing form" and "text operator no longer present".
Target resolveTarget(QPDF& pdf, QPDFObjectHandle page, const std::vector<int>& path, bool copyForms,
                     RecordedLevels* recorded);

TextState textStateAt(const Content& content, const Instruction& instruction, TextState inherited,
                      QPDFObjectHandle resources);

// Removes from the container's /XObject the forms of `forms` and orphaned replacement forms its
// content no longer draws.
void pruneUnusedForms(QPDFObjectHandle container, QPDFObjectHandle fallback,
                      const std::set<QPDFObjGen>& forms);

}  // namespace brimvale::bv
