#pragma once

#include "canvas/office_draft_base.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <set>
#include <string>

namespace brimvale {

// A draft over a file keeps the parts its edits change, as the file's version holds them, once in
// a base file beside the draft ("<id>.<digest>.draft-base"); each key's draft then holds only the
// bytes changed over them ("edits"), so a key's draft writes about the key, whatever the size of
// the document. The page reads the draft with its parts whole (wholeDraft).

// The name of the base file of draft `id` over the file's `fileVersion`, in the drafts' folder.
QString draftBaseName(const QString& id, const QString& fileVersion);

// Writes the base file `name` in `folder` atomically, holding the parts of `base` named in `parts`.
void writeDraftBase(const QString& folder, const QString& name, const OfficeDraftBase& base,
                    const std::set<std::string>& parts);

// `document` (a draft's header) with the edits of one key over `base` (as draftPartsOver takes
// them): the parts sent whole go into "parts", the others into "edits" over the base file `baseName`.
// Gives the names of the base's parts the edits are over in `over`. Throws CanvasStoreError (the
// request is not valid) for an edit that does not fit its base.
nlohmann::json draftOverBase(nlohmann::json document, const OfficeDraftBase& base, const nlohmann::json& edits,
                             const QString& baseName, std::set<std::string>& over);

// The draft `document` read from `folder` with every part whole: its edits put over its base file.
// A draft whose base file is gone or does not fit loses its "parts", so the page says it cannot
// be read rather than show the file without the edits.
nlohmann::json wholeDraft(const QString& folder, nlohmann::json document);

// Removes the base files of draft `id` but `keep`; with an empty `id`, every base file whose
// draft is gone.
void removeDraftBases(const QString& folder, const QString& id, const QString& keep = {});

}  // namespace brimvale
