#pragma once

#include <QByteArray>

#include <optional>

namespace brimvale {

// A one-page document whose empty page has the media, crop, bleed, trim and art boxes and the
// rotation that page `pageIndex` of `document` shows (inherited values included); nothing when
// the document does not open or has no such page.
std::optional<QByteArray> blankPageDocumentLike(const QByteArray& document, qint64 pageIndex);

}  // namespace brimvale
