#include "diff/text_diff_line_parts.h"

#include <QChar>

#include <algorithm>

namespace brimvale {

void cutLongLines(EditorLineBreaks& split) {
    const bool anyLong = std::any_of(split.lines.begin(), split.lines.end(),
                                     [](const QString& line) { return line.size() > kEditorPartLength; });
    if (!anyLong) {
        return;
    }
    EditorLineBreaks cut;
    cut.lines.reserve(split.lines.size());
    cut.breaks.reserve(split.breaks.size());
    for (std::size_t i = 0; i < split.lines.size(); ++i) {
        const QString& line = split.lines[i];
        qsizetype start = 0;
        while (line.size() - start > kEditorPartLength) {
            qsizetype end = start + kEditorPartLength;
            // A part never starts inside a character: not on a surrogate pair's second half, nor
            // on a mark that belongs to the character before it.
            while (end > start + 1 && (line[end].isLowSurrogate() || line[end].isMark())) {
                --end;
            }
            cut.lines.push_back(line.mid(start, end - start));
            cut.breaks.emplace_back();
            start = end;
        }
        cut.lines.push_back(start == 0 ? line : line.mid(start));
        if (i < split.breaks.size()) {
            cut.breaks.push_back(split.breaks[i]);
        }
    }
    split = std::move(cut);
}

EditorLineBreaks editorLines(QStringView text) {
    auto split = EditorLineBreaks::split(text);
    cutLongLines(split);
    return split;
}

}  // namespace brimvale
