// A key's draft over the file a page shows: edits the page sends are put into the file's part, or
// refused as not valid; a part made is exactly the part with the edit's bytes in their place. The
// XML parts of any bytes taken as a package stay within their bound.
#include "canvas/office_draft_base.h"
#include "fuzz/fuzz_check.h"
#include "notes/officefiles/canvas_store_error.h"

#include <cstddef>
#include <cstdint>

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
    try {
        const nlohmann::json parts = brimvale::draftPartsOver(base, edits);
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
