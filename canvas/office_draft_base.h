#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>

namespace brimvale {

// The XML parts of an office file as one version of it holds them, kept while a page shows the
// file. A draft of a key names only the bytes the key changed in a part ("office.draft"), and the
// application puts the whole part into the draft from these: the key's message and the page's
// work stay the size of the key, and the draft on disk still holds every changed part whole, so
// it outlives the file (changed or gone since) as before.
struct OfficeDraftBase {
    QString path;     // the file as the application resolved it
    QString version;  // its content version
    std::map<std::string, QByteArray> parts;
};

// What the XML parts (".xml", ".rels") of a package kept as a draft's base hold at most in all;
// a part beyond it is left out, and a draft of it names it whole.
inline constexpr qsizetype kMaxDraftBaseBytes = qsizetype{32} * 1024 * 1024;

// The XML parts of `package` (a ZIP archive), each at most what the archive says it holds, within
// kMaxDraftBaseBytes; none of an archive that cannot be read. Any thread.
std::map<std::string, QByteArray> officeTextParts(QByteArrayView package);

// One part's edit of a draft (an object with "base64", and "at", "remove" and "base" unless the
// part is sent whole), checked against the part as `base` holds it: `whole` for a part sent whole.
// Throws CanvasStoreError (the request is not valid) for an edit that does not fit its base.
struct DraftPartEdit {
    bool whole = false;
    qint64 at = 0;
    qint64 remove = 0;
    qint64 base = 0;
    QByteArray bytes;
};
DraftPartEdit checkedPartEdit(const OfficeDraftBase& base, const std::string& name, const nlohmann::json& edit);

// Calls `each` with every part's name, its checked edit and its "base64" text, for `edits` (an
// object of parts) over `base`; throws as checkedPartEdit does, and for edits that are no object.
void forEachPartEdit(const OfficeDraftBase& base, const nlohmann::json& edits,
                     const std::function<void(const std::string&, const DraftPartEdit&, const std::string&)>& each);

// The parts of a draft, each its bytes in base64, from `edits` over `base`: for each part name an
// object with "base64", the part whole, or with "at", "remove" and "base" too, the bytes that take
// the place of `remove` bytes at `at` of the part as the base holds it, which must be "base" bytes
// long. Throws CanvasStoreError (the request is not valid) for an edit that does not fit its base.
nlohmann::json draftPartsOver(const OfficeDraftBase& base, const nlohmann::json& edits);

}  // namespace brimvale
