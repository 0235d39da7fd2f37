#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

namespace brimvale {

// What a page list expresses, which decides the clean-ups the bridge does.
enum class PageEditMode : qint64 { edit = 0, merge = 1, duplicate = 2, extract = 3 };

// A new document whose pages are, in order, page `pages[j]` of document `documents[files[j]]`.
// The first document is the base: its catalog, outline, names, form and metadata stay. A page of
// one document may occur once; to show a page twice, pass its document twice. The page tree of the
// result is flat, every page keeps the label it had (pages of unlabelled documents are numbered
// by position when any document has labels), and pages of the base not in the list are dropped
// with everything that pointed at them reading null. An extract that drops pages also sheds what
// belongs to the whole document (metadata, structure, scripts, open action, info).
std::optional<QByteArray> BVPDFEditPages(const QList<QByteArray>& documents, const QList<qint64>& files,
                                         const QList<qint64>& pages, PageEditMode mode);

}  // namespace brimvale
