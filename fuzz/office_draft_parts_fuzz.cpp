// A key's draft over the file a page shows: edits the page sends are put into the file's part, or
// refused as not valid; a part made is exactly the part with the edit's bytes in their place. The
// XML parts of any bytes taken as a package stay within their bound. Kept as a draft of edits
// over its base file, it reads back as those very parts; any bytes read as such a draft give
// parts only when each fits its base.
#include "canvas/office_draft_base.h"
#include "canvas/office_draft_files.h"
#include "fuzz/fuzz_check.h"
#include "notes/officefiles/canvas_store_error.h"

#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <set>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    qsizetype kept = 0;
    for (const auto& [name, part] : brimvale::officeTextParts(bytes)) {
        kept += part.size();
    }
    BRIMVALE_FUZZ_CHECK(kept <= brimvale::kMaxDraftBaseBytes);
    const nlohmann::json edits = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    const brimvale::OfficeDraftBase base{QStringLiteral("/library/Letter.docx"), QStringLiteral("sha256:0"),
                                         {{"word/document.xml", "<w:p>Dear reader,</w:p>"}}};
    // The drafts' folder, its base file written once: the fuzzer's runs only read it.
    static QTemporaryDir folder;
    static const QString baseName = brimvale::draftBaseName(QStringLiteral("d1"), base.version);
    static const bool written = [&] {
        brimvale::writeDraftBase(folder.path(), baseName, base, {"word/document.xml"});
        return true;
    }();
    BRIMVALE_FUZZ_CHECK(written);
    // Any bytes read as a draft: its edits are put over the base, or it loses its parts.
    if (edits.is_object() && edits.contains("edits")) {
        const nlohmann::json read = brimvale::wholeDraft(folder.path(), edits);
        BRIMVALE_FUZZ_CHECK(!read.contains("edits") && !read.contains("baseFile"));
    }
    try {
        const nlohmann::json parts = brimvale::draftPartsOver(base, edits);
        std::set<std::string> over;
        const nlohmann::json draft = brimvale::draftOverBase(nlohmann::json::object(), base, edits, baseName, over);
        BRIMVALE_FUZZ_CHECK(brimvale::wholeDraft(folder.path(), draft).value("parts", nlohmann::json()) == parts);
        for (const auto& [name, edit] : edits.items()) {
            const QByteArray made = QByteArray::fromBase64(QByteArray::fromStdString(parts.at(name).get<std::string>()));
            const QByteArray inserted =
                QByteArray::fromBase64(QByteArray::fromStdString(edit.at("base64").get<std::string>()));
            if (!edit.contains("at")) {
                BRIMVALE_FUZZ_CHECK(made == inserted);
                continue;
            }
            const QByteArray& was = base.parts.at(name);
            const qsizetype at = edit.at("at").get<qsizetype>();
            const qsizetype removed = edit.at("remove").get<qsizetype>();
            BRIMVALE_FUZZ_CHECK(made == was.first(at) + inserted + was.sliced(at + removed));
        }
    } catch (const brimvale::CanvasStoreError& error) {
        BRIMVALE_FUZZ_CHECK(error.kind() == brimvale::CanvasStoreError::Kind::invalidRequest);
    }
    return 0;
}
