#pragma once

#include "pdf/text/text_run.h"
#include "pdf/text/text_target.h"

#include <map>
#include <set>
#include <string>

// A replacement drawn by a form is copied into its container's content as an edited-text span
// ("/BrimvaleText" marked content with the edit's private keys), with the form's resources merged
// into the container's under fresh names. After every replacement, what the content no longer
// uses of the resources the edits own is removed.
namespace brimvale::bv {

// Category to (name in the form, name in the container).
using RenameMap = std::map<std::string, std::map<std::string, std::string>>;

std::string embedSpan(Target& target, QPDFObjectHandle form, const BVPDFTextRun& run);
std::string renameResources(QPDFObjectHandle stream, const RenameMap& renames);
void pruneRecordedLevels(const RecordedLevels& recorded);
void pruneEditedSpans(QPDFObjectHandle object, std::set<QPDFObjGen>& visited);

}  // namespace brimvale::bv
