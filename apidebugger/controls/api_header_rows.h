#pragma once

class QTreeWidget;

namespace brimvale {

// The look of a name/value list of headers, metadata or trailers: every second row stands on the
// fill colour at half strength, so long lists stay easy to follow across.
void styleApiHeaderRows(QTreeWidget* list);

}  // namespace brimvale
