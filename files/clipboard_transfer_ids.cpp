#include "files/clipboard_transfer_ids.h"

#include "platform/crypto/sha256.h"

namespace brimvale {

ClipboardTransferIDs clipboardTransferIDs(const QString& offerID, qsizetype index, const QString& name) {
    // NUL separators: none of the three parts can hold one, so no two offers share an id.
    QByteArray input("clipboard-files");
    input.append('\0').append(offerID.toUtf8()).append('\0').append(QByteArray::number(index));
    input.append('\0').append(name.toUtf8());
    const QString hex = Sha256::hexDigest(input);
    const QString uuid = hex.left(8) + QLatin1Char('-') + hex.mid(8, 4) + QLatin1Char('-') + hex.mid(12, 4) +
                         QLatin1Char('-') + hex.mid(16, 4) + QLatin1Char('-') + hex.mid(20, 12);
    return ClipboardTransferIDs{hex, uuid.toUpper()};
}

}  // namespace brimvale
