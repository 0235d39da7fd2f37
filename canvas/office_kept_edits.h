#pragma once

#include "canvas/canvas_tool_kind.h"
#include "foundation/localization/localized_text.h"

#include <QString>

#include <vector>

namespace brimvale {

// An office document whose edits a run left in its tool's drafts (a crash, a kill, a quit that
// kept them), as the next start finds them before any page is loaded.
struct KeptOfficeEdits {
    CanvasToolKind kind;
    QString name;
    // The folder of a document opened from outside the library; empty for a library file.
    QString folder;
    friend bool operator==(const KeptOfficeEdits&, const KeptOfficeEdits&) = default;
};

// The documents with kept edits in the drafts of the office tools under the storage root `root`,
// Word's first, each tool's in the order of their names. Drafts a page drops without a word at its
// start are left out: those whose file holds their package (a kill between the save and the
// draft's going), and those that hold only keys typed after a save, once none is left to type
// again. Reads files only: any thread.
std::vector<KeptOfficeEdits> keptOfficeEdits(const QString& root);

// What the window says of them at the start, in the app language of the moment it is read.
LocalizedText keptOfficeEditsNotice(const std::vector<KeptOfficeEdits>& kept);

}  // namespace brimvale
