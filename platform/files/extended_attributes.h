#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace brimvale {

class ObjectHandle;

// Extended attributes of one held object. Both reads ask the size first and then the data; when
// the answer grows in between they report `changed` instead of a short read.
namespace ExtendedAttributes {

struct Names {
    std::vector<QString> names;
    bool supported = true;  // false where the file system keeps no attributes
    bool changed = false;
};
Names list(const ObjectHandle& object);

struct Value {
    QByteArray bytes;
    bool changed = false;
};
// Throws PosixError.
Value read(const ObjectHandle& object, const QString& name);

// Copies every attribute of one open file onto another, except the access lists, which
// AccessList::copy carries. Throws PosixError.
void copy(int fromFd, int toFd);

}  // namespace ExtendedAttributes

}  // namespace brimvale
