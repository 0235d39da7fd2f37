#pragma once

#include <QByteArray>

#include <optional>
#include <set>

// The two smallest entry points of the bridge. Each returns a complete new document, or nothing
// when anything failed (the input is never changed and the caller words its own message).
namespace brimvale {

// The document loaded and written back unchanged: a fresh cross-reference table, repaired
// structure, unreferenced objects dropped. Every document another writer made passes through it.
std::optional<QByteArray> BVPDFRewrite(const QByteArray& document);

// The pages at `indexes` (zero-based) turned a quarter turn clockwise, each from the rotation it
// shows now, an inherited one included. An index past the last page fails the whole call.
std::optional<QByteArray> BVPDFTransformPages(const QByteArray& document, const std::set<qint64>& indexes);

}  // namespace brimvale
