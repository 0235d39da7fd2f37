/*
 * Reads an item's extended attributes through one open handle and returns a Base64 SHA-256 digest
 * per name, throwing "changed" when a list or value is reported as changed.
 */
#include "notes/vault/note_permissions.h"

#include "notes/vault/note_disk_error.h"
#include "platform/crypto/base64.h"
#include "platform/crypto/sha256.h"
#include "platform/files/extended_attributes.h"
#include "platform/files/object_handle.h"

namespace brimvale {

std::optional<std::map<QString, QString>> attributeDigests(const QString& path) {
    const ObjectHandle object = ObjectHandle::open(path);
    const ExtendedAttributes::Names names = ExtendedAttributes::list(object);
    if (!names.supported) {
        return std::nullopt;
    }
    if (names.changed) {
        throwNoteDisk(NoteDiskError::kChanged);
    }
    std::map<QString, QString> digests;
    for (const QString& name : names.names) {
        const ExtendedAttributes::Value value = ExtendedAttributes::read(object, name);
        if (value.changed) {
            throwNoteDisk(NoteDiskError::kChanged);
        }
        digests[name] = Base64::encode(Sha256::hash(value.bytes));
    }
    // No attributes and no attribute support give the same answer, so NoteMetadata compares equal
    // between the two.
    if (digests.empty()) {
        return std::nullopt;
    }
    return digests;
}

}  // namespace brimvale
