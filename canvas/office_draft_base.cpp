/*
 * Unpacks the XML parts of a package into memory and later splices small edits into them. Every
 * edit passes through checkedPartEdit before its bytes are used, so draftPartsOver can cut the
 * held part without testing ranges again. Reading is lenient and returns what it got, while a
 * request that does not fit throws.
 */
#include "canvas/office_draft_base.h"

#include "archives/bridge/archive_reader_handle.h"
#include "archives/scoped_utf8_locale.h"
#include "notes/officefiles/canvas_store_error.h"
#include "platform/crypto/base64.h"

#include <memory>
#include <string_view>

namespace brimvale {

namespace {

using nlohmann::json;

bool isTextPart(std::string_view name) {
    return name.ends_with(".xml") || name.ends_with(".rels");
}

[[noreturn]] void refuse() {
    throw CanvasStoreError(CanvasStoreError::Kind::invalidRequest);
}

// Refuses a missing key, a fraction and a negative number. An unsigned value of 2^63 or more turns
// negative in the conversion, so it is refused too.
qint64 count(const json& edit, const char* key) {
    const auto found = edit.find(key);
    if (found == edit.end() || !found->is_number_integer() || found->get<qint64>() < 0) {
        refuse();
    }
    return found->get<qint64>();
}

}  // namespace

std::map<std::string, QByteArray> officeTextParts(QByteArrayView package) {
    std::map<std::string, QByteArray> parts;
    const ArchiveReaderHandle reader(archive_bridge_reader_new());
    const ScopedUtf8Locale locale;
    if (!reader || archive_bridge_reader_open_zip_memory(reader.get(), package.data(),
                                                         static_cast<size_t>(package.size())) !=
                       archive_bridge_ok) {
        return parts;
    }
    qsizetype kept = 0;
    for (;;) {
        archive_bridge_entry entry{};
        // The end of the archive and a read error both stop here, and the parts gathered so far
        // are returned.
        if (archive_bridge_reader_next_entry(reader.get(), &entry) != archive_bridge_ok) {
            return parts;
        }
        const std::string name(entry.pathname ? entry.pathname : "");
        // A part over the budget is skipped, not the rest: with 30 MiB kept, a 3 MiB part is left
        // out but a later 1 MiB part still fits.
        if (entry.is_directory || !isTextPart(name) || entry.size < 0 || kept + entry.size > kMaxDraftBaseBytes) {
            continue;
        }
        QByteArray bytes;
        bool whole = true;
        for (;;) {
            const void* block = nullptr;
            size_t size = 0;
            int64_t offset = 0;
            const int read = archive_bridge_reader_read_block(reader.get(), &block, &size, &offset);
            if (read == archive_bridge_end) {
                break;
            }
            // Blocks must follow one another without a gap, and the total may not pass the
            // declared size, which is what the budget was checked against.
            if (read != archive_bridge_ok || offset != bytes.size() ||
                bytes.size() + static_cast<qsizetype>(size) > entry.size) {
                whole = false;
                break;
            }
            bytes.append(static_cast<const char*>(block), static_cast<qsizetype>(size));
        }
        if (!whole) {
            return parts;
        }
        kept += bytes.size();
        // A repeated name replaces the earlier bytes, though `kept` has counted both.
        parts[name] = std::move(bytes);
    }
}

DraftPartEdit checkedPartEdit(const OfficeDraftBase& base, const std::string& name, const json& edit) {
    const auto text = edit.is_object() ? edit.find("base64") : edit.end();
    if (text == edit.end() || !text->is_string()) {
        refuse();
    }
    std::optional<QByteArray> bytes = Base64::decode(QByteArrayView(text->get_ref<const std::string&>()));
    if (!bytes) {
        refuse();
    }
    // The presence of "at" alone tells the two forms apart. A whole part is not looked up in the
    // base, so its name may be new there.
    if (!edit.contains("at")) {
        return {true, 0, 0, 0, std::move(*bytes)};
    }
    const auto held = base.parts.find(name);
    const qint64 at = count(edit, "at");
    const qint64 removed = count(edit, "remove");
    // The order matters: the lookup guards the dereferences, and `at` within the size keeps the
    // subtraction from going negative. For a part of 100 bytes, `at` 90 allows `remove` up to 10,
    // and `at` 100 with `remove` 0 appends.
    if (held == base.parts.end() || count(edit, "base") != held->second.size() || at > held->second.size() ||
        removed > held->second.size() - at) {
        refuse();
    }
    return {false, at, removed, held->second.size(), std::move(*bytes)};
}

void forEachPartEdit(const OfficeDraftBase& base, const json& edits,
                     const std::function<void(const std::string&, const DraftPartEdit&, const std::string&)>& each) {
    if (!edits.is_object()) {
        refuse();
    }
    // Edits are checked one by one, so `each` may already have run for earlier parts when a later
    // one throws.
    for (const auto& [name, edit] : edits.items()) {
        // Checked before its text is taken.
        const DraftPartEdit checked = checkedPartEdit(base, name, edit);
        // Indexing a const object needs the key to exist, which the check above has established.
        each(name, checked, edit["base64"].get<std::string>());
    }
}

json draftPartsOver(const OfficeDraftBase& base, const json& edits) {
    json parts = json::object();
    forEachPartEdit(base, edits, [&](const std::string& name, const DraftPartEdit& checked, const std::string& text) {
        if (checked.whole) {
            parts[name] = text;
            return;
        }
        // The name is known to be held, since checkedPartEdit refuses a partial edit of any other.
        const QByteArray& was = base.parts.at(name);
        QByteArray part;
        part.reserve(was.size() - checked.remove + checked.bytes.size());
        // Head, new bytes, tail: "abcdef" with `at` 2, `remove` 3 and "XY" gives "ab" + "XY" +
        // "f", the 5 bytes reserved (6 - 3 + 2).
        part.append(QByteArrayView(was).first(checked.at))
            .append(checked.bytes)
            .append(QByteArrayView(was).sliced(checked.at + checked.remove));
        parts[name] = Base64::encodeAscii(part).toStdString();
    });
    return parts;
}

}  // namespace brimvale
