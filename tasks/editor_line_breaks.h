#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace brimvale {

// The bridge between a text with CR, LF and CR LF breaks and an editor that keeps one block per
// line and forgets which break ended it. `lines` are the texts between breaks and `breaks` the
// exact break of each boundary, so joining them gives the text back byte for byte. A U+2029
// paragraph separator inside a text also starts a new editor block, so it is kept as a break of
// its own.
struct EditorLineBreaks {
    std::vector<QString> lines;
    std::vector<QString> breaks;

    static EditorLineBreaks split(QStringView text);
    QString joined() const;
};

}  // namespace brimvale
