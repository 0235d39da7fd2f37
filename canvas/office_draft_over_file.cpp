// "office.draft": the draft of a key over the file its page shows: the bytes the key changed, over
// the file's parts as the version it was made over holds them, kept once beside the draft.
#include "canvas/canvas_message_dispatcher.h"

#include "canvas/office_draft_base.h"
#include "canvas/office_draft_files.h"
#include "canvas/office_write_failure.h"
#include "notes/officefiles/canvas_store_error.h"
#include "notes/officefiles/office_local_files.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace brimvale {

using nlohmann::json;

namespace {

[[noreturn]] void refuseDraft() {
    throw CanvasStoreError(CanvasStoreError::Kind::invalidRequest);
}

std::string textOf(const json& body, const char* key) {
    const auto found = body.find(key);
    if (found == body.end() || !found->is_string()) {
        refuseDraft();
    }
    return found->get<std::string>();
}

}  // namespace

void CanvasMessageDispatcher::keepDraftBase(OfficeDraftBase base) {
    std::erase_if(draftBases_,
                  [&](const OfficeDraftBase& held) { return held.path == base.path && held.version == base.version; });
    draftBases_.push_back(std::move(base));
    if (draftBases_.size() > 2) {
        draftBases_.pop_front();
    }
}

json CanvasMessageDispatcher::draftOverFile(const json& body) {
    const auto over = body.find("over");
    if (over == body.end() || !over->is_object() || !libraryExtension()) {
        refuseDraft();
    }
    QString path;
    if (over->contains("name")) {
        path = OfficeLocalFiles(documentsFolder(), *libraryExtension()).fileURL(QString::fromStdString(textOf(*over, "name")));
    } else {
        const std::optional<QString> outside = outsideFiles().path(QString::fromStdString(textOf(*over, "outside")));
        if (!outside) {
            refuseDraft();
        }
        path = *outside;
    }
    const QString fileVersion = QString::fromStdString(textOf(body, "fileVersion"));
    const auto base = std::find_if(draftBases_.begin(), draftBases_.end(), [&](const OfficeDraftBase& held) {
        return held.path == path && held.version == fileVersion;
    });
    // Parts of no version kept here: the page sends the draft whole.
    if (base == draftBases_.end()) {
        throw CanvasStoreError(CanvasStoreError::Kind::changed);
    }
    json document = json::parse(textOf(body, "document"), nullptr, false);
    if (!document.is_object() || document.contains("parts") || document.contains("base64")) {
        refuseDraft();
    }
    const auto edits = body.find("parts");
    if (edits == body.end()) {
        refuseDraft();
    }
    const QString id = QString::fromStdString(textOf(body, "id"));
    CanvasDocumentStore::checkId(id);
    const QString baseName = draftBaseName(id, fileVersion);
    std::set<std::string> overParts;
    document = draftOverBase(std::move(document), *base, *edits, baseName, overParts);
    CanvasDocumentStore& store = documentStore(body);
    const auto meta = body.find("meta");
    std::optional<QString> version;
    if (const auto found = body.find("version"); found != body.end()) {
        version = QString::fromStdString(textOf(body, "version"));
    }
    try {
        // The parts the edits are over go to disk once per version of the file; each key after
        // that writes only what it changed.
        DraftBaseFile& known = draftBaseFiles_[id];
        const bool baseChanged = known.name != (overParts.empty() ? QString() : baseName);
        if (!overParts.empty() &&
            (baseChanged || !std::includes(known.parts.begin(), known.parts.end(), overParts.begin(), overParts.end()) ||
             !QFileInfo::exists(QDir(store.directory()).filePath(baseName)))) {
            std::set<std::string> parts = baseChanged ? std::set<std::string>() : known.parts;
            parts.insert(overParts.begin(), overParts.end());
            if (!QDir().mkpath(store.directory())) {
                throw CanvasStoreError(CanvasStoreError::Kind::invalidRequest);
            }
            writeDraftBase(store.directory(), baseName, *base, parts);
            known = {baseName, std::move(parts)};
        }
        const std::string written =
            store.writeMade(id, document, meta != body.end() && meta->is_object() ? *meta : json::object(), version)
                .toStdString();
        // The draft no longer names the base of an older version of the file.
        if (baseChanged) {
            removeDraftBases(store.directory(), id, known.name);
            if (overParts.empty()) {
                draftBaseFiles_.erase(id);
            }
        }
        draftLanded(body);
        return written;
    } catch (...) {
        // The page says what the failure means for the edits, as for any other draft.
        std::rethrow_exception(OfficeWriteError::forDraft(std::current_exception(), store.directory()));
    }
}

}  // namespace brimvale
