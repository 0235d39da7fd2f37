#pragma once

#include <QByteArray>

#include <optional>

#include <qpdf/QPDFObjectHandle.hh>

namespace brimvale::bv {

// The stream's data decoded at every level qpdf knows, or nothing when decoding fails or the
// decoded bytes would pass `limit`: a small compressed stream may decode to gigabytes, and the
// caller states how much it can use before anything is held. `level` says which filters are
// undone (content streams stop short of image filters).
std::optional<QByteArray> boundedStreamData(QPDFObjectHandle stream, qint64 limit,
                                            qpdf_stream_decode_level_e level = qpdf_dl_all);

}  // namespace brimvale::bv
