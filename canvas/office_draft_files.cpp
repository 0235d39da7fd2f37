/*
 * Stores a draft as the bytes changed over a base file and puts it together again on reading. On
 * the way out, draftOverBase sorts the edits into whole parts and changes and collects the names
 * of the parts changed, which writeDraftBase then needs to write the base file. On the way in,
 * wholeDraft finds that file by the name kept in the draft and splices the changes into its parts.
 * The base's name carries the draft id, which lets removeDraftBases tell whose it is without
 * opening it.
 */
#include "canvas/office_draft_files.h"

#include "platform/crypto/base64.h"
#include "platform/files/replacing_write.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <unistd.h>

namespace brimvale {

namespace {

using nlohmann::json;

constexpr const char* kBaseFormat = "brimvale.officeDraftBase";
const QString kBaseSuffix = QStringLiteral(".draft-base");

// The draft id a base file belongs to, or nothing for another file.
QString idOfBase(const QString& name) {
    // The id may itself hold dots, as the greedy group leaves just the last 16 hex digits and the
    // suffix: "a.b.0123456789abcdef.draft-base" gives "a.b". This must stay in step with
    // draftBaseName, or bases are neither read nor removed.
    static const QRegularExpression kBase(QStringLiteral("^(.+)\\.[0-9a-f]{16}\\.draft-base$"));
    const QRegularExpressionMatch match = kBase.match(name);
    return match.hasMatch() ? match.captured(1) : QString();
}

std::optional<json> readJson(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // With exceptions off, malformed text gives a discarded value, which is no object and so ends
    // as nullopt like a file that can't be opened.
    json read = json::parse(file.readAll().toStdString(), nullptr, false);
    if (!read.is_object()) {
        return std::nullopt;
    }
    return read;
}

}  // namespace

QString draftBaseName(const QString& id, const QString& fileVersion) {
    // Hashing turns a version of any length or characters into 16 lowercase hex digits fit for a
    // file name. The same id and version give the same name; another version gives another, so a
    // new base does not overwrite the older one.
    const QByteArray digest = QCryptographicHash::hash(fileVersion.toUtf8(), QCryptographicHash::Sha256).toHex();
    return id + QLatin1Char('.') + QString::fromLatin1(digest.left(16)) + kBaseSuffix;
}

void writeDraftBase(const QString& folder, const QString& name, const OfficeDraftBase& base,
                    const std::set<std::string>& parts) {
    json written = {{"format", kBaseFormat}, {"fileVersion", base.version.toStdString()}, {"parts", json::object()}};
    for (const std::string& part : parts) {
        // A name the base does not hold is skipped without an error.
        if (const auto held = base.parts.find(part); held != base.parts.end()) {
            // Base64 keeps the part's exact bytes in the JSON, whose strings must be valid UTF-8.
            written["parts"][part] = Base64::encodeAscii(held->second).toStdString();
        }
    }
    writePreservingMetadata(QByteArray::fromStdString(written.dump()), QDir(folder).filePath(name),
                            [](const QString&) { return true; });
}

json draftOverBase(json document, const OfficeDraftBase& base, const json& edits, const QString& baseName,
                   std::set<std::string>& over) {
    json parts = json::object();
    json changed = json::object();
    forEachPartEdit(base, edits, [&](const std::string& name, const DraftPartEdit& checked, const std::string& text) {
        if (checked.whole) {
            parts[name] = text;
            return;
        }
        changed[name] = {{"at", checked.at}, {"remove", checked.remove}, {"base", checked.base}, {"base64", text}};
        // Names are added to what `over` already holds; it is not cleared here.
        over.insert(name);
    });
    document["parts"] = std::move(parts);
    // With no changes the draft names no base file, and wholeDraft returns it as it stands.
    if (!changed.empty()) {
        document["edits"] = std::move(changed);
        document["baseFile"] = baseName.toStdString();
    }
    return document;
}

json wholeDraft(const QString& folder, json document) {
    const auto edits = document.find("edits");
    if (edits == document.end()) {
        return document;
    }
    // Erasing leaves the iterators into `document` dangling, so callers return at once with the
    // copy this gives. The other fields, such as the title, stay.
    const auto lose = [&] {
        document.erase("parts");
        document.erase("edits");
        document.erase("baseFile");
        return document;
    };
    const auto baseFile = document.find("baseFile");
    const auto parts = document.find("parts");
    if (!edits->is_object() || baseFile == document.end() || !baseFile->is_string() || parts == document.end() ||
        !parts->is_object()) {
        return lose();
    }
    // Only a base file of this draft, in its folder.
    const QString name = QString::fromStdString(baseFile->get<std::string>());
    if (name.contains(QLatin1Char('/')) || idOfBase(name).isEmpty()) {
        return lose();
    }
    const std::optional<json> base = readJson(QDir(folder).filePath(name));
    if (!base || base->value("format", std::string()) != kBaseFormat || !base->contains("parts") ||
        !(*base)["parts"].is_object()) {
        return lose();
    }
    // Starts from the parts sent whole and works on a copy, so an edit that fails halfway leaves
    // no mix of edited and unedited parts.
    json whole = *parts;
    for (const auto& [part, edit] : edits->items()) {
        const auto held = (*base)["parts"].find(part);
        if (!edit.is_object() || held == (*base)["parts"].end() || !held->is_string() || !edit.contains("base64") ||
            !edit["base64"].is_string()) {
            return lose();
        }
        const std::optional<QByteArray> was = Base64::decode(QByteArrayView(held->get_ref<const std::string&>()));
        const std::optional<QByteArray> bytes = Base64::decode(QByteArrayView(edit["base64"].get_ref<const std::string&>()));
        // A structured binding can't be captured under the fuzz build's clang.
        const json& editOfPart = edit;
        // A missing or non-integer value becomes -1, which the check below refuses for each of the
        // three fields.
        const auto number = [&editOfPart](const char* key) {
            const auto found = editOfPart.find(key);
            return found != editOfPart.end() && found->is_number_integer() ? found->get<qint64>() : qint64{-1};
        };
        const qint64 at = number("at");
        const qint64 removed = number("remove");
        // `at` is checked against the size first, so the subtraction can't go negative, and `at +
        // removed` is not computed before it is known to fit. With 19 bytes, at 10 and removed 10,
        // 10 > 9 loses the parts.
        if (!was || !bytes || number("base") != was->size() || at < 0 || removed < 0 || at > was->size() ||
            removed > was->size() - at) {
            return lose();
        }
        QByteArray made;
        made.reserve(was->size() - removed + bytes->size());
        // For 19 bytes with 12 put in at 14 and none removed: the first 14, the 12 new ones, then
        // the last 5, making 31.
        made.append(QByteArrayView(*was).first(at)).append(*bytes).append(QByteArrayView(*was).sliced(at + removed));
        whole[part] = Base64::encodeAscii(made).toStdString();
    }
    document["parts"] = std::move(whole);
    document.erase("edits");
    document.erase("baseFile");
    return document;
}

void removeDraftBases(const QString& folder, const QString& id, const QString& keep) {
    const QDir drafts(folder);
    for (const QString& name : drafts.entryList({QStringLiteral("*") + kBaseSuffix}, QDir::Files | QDir::Hidden)) {
        const QString owner = idOfBase(name);
        // A file that has the suffix but not the full name pattern belongs to no known draft and
        // is left alone.
        if (owner.isEmpty() || name == keep) {
            continue;
        }
        // An empty `id` can't equal an owner, which is not empty here, so in that mode a base goes
        // only when no "<owner>.json" stands beside it.
        const bool orphan = id.isEmpty() && !QFile::exists(drafts.filePath(owner + QStringLiteral(".json")));
        if (owner == id || orphan) {
            ::unlink(QFile::encodeName(drafts.filePath(name)).constData());
        }
    }
}

}  // namespace brimvale
