#pragma once

#include <QByteArray>

#include <optional>

#include <qpdf/QPDFObjectHandle.hh>

namespace brimvale::bv {

// The stream's data decoded at every level qpdf knows, or nothing when decoding fails or the
// decoded bytes would pass `limit`: a small compressed stream may decode to gigabytes, and the
// caller states how much it can use before anything is held.
std::optional<QByteArray> boundedStreamData(QPDFObjectHandle stream, qint64 limit);

}  // namespace brimvale::bv
