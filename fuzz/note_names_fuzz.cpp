// Names of vault items as they arrive from the disk, a synced folder or a peer: a name the vault
// would create is also one it would open, and holds none of the characters other systems cannot
// store; folding for comparison is stable; an extension split off joins back into the name.
#include "fuzz/fuzz_check.h"
#include "notes/vault/note_names.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) {
        return 0;
    }
    using brimvale::NoteNames::isValidNew;
    const QString name = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (isValidNew(name)) {
        BRIMVALE_FUZZ_CHECK(!name.isEmpty() && !name.startsWith(u'.'));
        BRIMVALE_FUZZ_CHECK(!name.endsWith(u'.') && !name.endsWith(u' '));
        for (const QChar c : name) {
            BRIMVALE_FUZZ_CHECK(!QStringLiteral("<>:\"/\\|?*\n\r").contains(c) && c != QChar(u'\0'));
        }
        brimvale::NoteNames::checkExisting(name);
    }
    const QString folded = brimvale::NoteNames::folded(name);
    BRIMVALE_FUZZ_CHECK(brimvale::NoteNames::folded(folded) == folded);
    const QString extension = brimvale::NoteNames::pathExtension(name);
    const QString stem = brimvale::NoteNames::deletingPathExtension(name);
    BRIMVALE_FUZZ_CHECK(stem == name || stem + u'.' + extension == name);
    BRIMVALE_FUZZ_CHECK(!extension.contains(u'.'));
    return 0;
}
