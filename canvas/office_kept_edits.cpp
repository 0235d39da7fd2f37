/*
 * Finds the drafts left behind by Word, Excel and PowerPoint pages and words a notice about them.
 * Each tool's drafts folder is read in turn, and a draft counts if its page would still offer it,
 * which rests on the key journal or on comparing the saved file with the draft's content version.
 * The entries found carry a title, a tool and, for documents from outside the library, a folder,
 * from which the notice builds its sentence.
 */
#include "canvas/office_kept_edits.h"

#include "canvas/office_key_journal.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

namespace brimvale {

namespace {

using nlohmann::json;

// A missing field and one of another type both read as empty, so callers need a single test.
QString stringOf(const json& object, const char* key) {
    const auto value = object.find(key);
    return value != object.end() && value->is_string() ? QString::fromStdString(value->get<std::string>())
                                                       : QString();
}

// Whether the file at `path` holds exactly the package of content version `version`.
bool holds(const QString& path, const QString& version) {
    QFile file(path);
    // Failure to read counts as not holding the package, so in doubt the draft is still offered.
    if (!version.startsWith(QLatin1String("sha256:")) || !file.open(QIODevice::ReadOnly)) {
        return false;
    }
    QCryptographicHash digest(QCryptographicHash::Sha256);
    if (!digest.addData(&file)) {
        return false;
    }
    // The hex digits are lowercase, so a version written in capitals would not match.
    return QLatin1String("sha256:") + QString::fromLatin1(digest.result().toHex()) == version;
}

// Whether the page offers the draft `id`, read as `kept`, at its start.
bool offered(const QString& library, const QString& drafts, const QString& id, const json& kept,
             CanvasToolKind kind) {
    // Written after a save for the keys typed beyond it: there while any can be typed again.
    if (const auto afterSave = kept.find("afterSave");
        afterSave != kept.end() && afterSave->is_boolean() && afterSave->get<bool>()) {
        const auto held = kept.find("keys");
        // A draft written after a save counts just for Word, and needs the key number from which
        // the journal is replayed; if that yields no keys, nothing is left to restore.
        if (kind != CanvasToolKind::word || held == kept.end() || !held->is_number_unsigned()) {
            return false;
        }
        return !OfficeKeyJournal(drafts).replay(id, held->get<std::uint64_t>()).empty();
    }
    // A save stopped after its file was written, before the draft went: the file holds it.
    const QString package = stringOf(kept, "package");
    const auto inLibrary = kept.find("inLibrary");
    // An explicit target wins over the name, which is used only for a document in the library.
    // With neither, there is no file to compare and the draft is offered.
    const QString target = !stringOf(kept, "target").isEmpty() ? stringOf(kept, "target")
                           : inLibrary != kept.end() && inLibrary->is_boolean() && inLibrary->get<bool>()
                               ? stringOf(kept, "name")
                               : QString();
    const auto beyond = kept.find("beyond");
    const bool more = beyond != kept.end() && beyond->is_boolean() && beyond->get<bool>();
    // The draft is dropped only when the file is proven to hold it: target "Letter.docx", a digest
    // equal to `package` and `beyond` not true. A target with a slash is not looked up, and the
    // hash comes last because it reads the whole file.
    return package.isEmpty() || target.isEmpty() || target.contains(QLatin1Char('/')) || more ||
           !holds(QDir(library).filePath(target), package);
}

}  // namespace

std::vector<KeptOfficeEdits> keptOfficeEdits(const QString& root) {
    std::vector<KeptOfficeEdits> kept;
    if (root.isEmpty()) {
        return kept;
    }
    for (const CanvasToolKind kind :
         {CanvasToolKind::word, CanvasToolKind::excel, CanvasToolKind::powerPoint}) {
        const QString library = QDir(root).filePath(canvasToolStoreFolder(kind));
        const QString drafts = QDir(library).filePath(QStringLiteral(".brimvale-drafts"));
        std::vector<KeptOfficeEdits> found;
        const QDir folder(drafts);
        for (const QString& name : folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(name));
            if (!file.open(QIODevice::ReadOnly)) {
                continue;
            }
            // Parsed without exceptions, so one damaged draft is passed over and the rest are
            // still listed.
            const json draft = json::parse(file.readAll().toStdString(), nullptr, false);
            if (!draft.is_object() || stringOf(draft, "format") != QLatin1String("brimvale.officeDraft")) {
                continue;
            }
            // The draft's id is its file name without the 5 characters of ".json": "d1.json" gives
            // "d1".
            if (!offered(library, drafts, name.chopped(5), draft, kind)) {
                continue;
            }
            const QString title =
                !stringOf(draft, "title").isEmpty() ? stringOf(draft, "title") : stringOf(draft, "name");
            const auto inLibrary = draft.find("inLibrary");
            // A missing `inLibrary` counts as outside. An empty folder is how the notice knows a
            // library document.
            const bool outside =
                !(inLibrary != draft.end() && inLibrary->is_boolean() && inLibrary->get<bool>());
            found.push_back({kind, title, outside ? stringOf(draft, "folder") : QString()});
        }
        // Sorted within one tool, so the result stays grouped as Word, Excel, PowerPoint, with
        // titles in the locale's order inside each group.
        std::sort(found.begin(), found.end(), [](const KeptOfficeEdits& a, const KeptOfficeEdits& b) {
            return QString::localeAwareCompare(a.name, b.name) < 0;
        });
        kept.insert(kept.end(), found.begin(), found.end());
    }
    return kept;
}

namespace {

LocalizedText toolName(CanvasToolKind kind) {
    switch (kind) {
        case CanvasToolKind::excel:
            return LocalizedText::tr("Excel");
        case CanvasToolKind::powerPoint:
            return LocalizedText::tr("PowerPoint");
        default:
            return LocalizedText::tr("Word");
    }
}

}  // namespace

LocalizedText keptOfficeEditsNotice(const std::vector<KeptOfficeEdits>& kept) {
    if (kept.empty()) {
        return {};
    }
    // One sentence, the documents listed in it, each in the language's own list separator.
    std::optional<LocalizedText> list;
    for (const KeptOfficeEdits& edits : kept) {
        // "Untitled" is passed as localized text so that it is translated, while a real title is
        // passed as plain text.
        const LocalizedText::Value name = edits.name.isEmpty()
                                              ? LocalizedText::Value(LocalizedText::tr("Untitled"))
                                              : LocalizedText::Value(edits.name);
        const LocalizedText one =
            edits.folder.isEmpty()
                ? LocalizedText::tr("“%1$@” in %2$@", name, toolName(edits.kind))
                : LocalizedText::tr("“%1$@” (opened from %2$@) in %3$@", name,
                                    QDir::toNativeSeparators(edits.folder), toolName(edits.kind));
        // The list grows by nesting: "A", then "A; B", then that whole text with C after it.
        list = list ? LocalizedText::tr("%1$@; %2$@", *list, one) : one;
    }
    // `list` is set by now, since an empty `kept` returned at the start.
    return LocalizedText::tr(
        "Brimvale closed before these edits were saved. They are kept, and their page offers them to "
        "restore or discard: %@.",
        *list);
}

}  // namespace brimvale
