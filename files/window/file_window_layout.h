#pragma once

#include <QSize>

namespace brimvale {

// How the file window arranges itself for the size its content gets.
struct FileWindowLayout {
    bool wide = false;         // at least 760 wide: the panes side by side
    bool shortHeight = false;  // less than 540 high
    bool compact = false;      // short, or narrow and less than 740 high: no inline transfer card
    bool dates = false;        // more than 1100 wide: the modification dates
    bool condensed = false;    // less than 760 high: the sentences under the switches go into tooltips

    static FileWindowLayout forSize(QSize size);
    friend bool operator==(const FileWindowLayout&, const FileWindowLayout&) = default;
};

}  // namespace brimvale
