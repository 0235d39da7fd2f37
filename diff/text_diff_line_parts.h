#pragma once

#include "tasks/editor_line_breaks.h"

#include <QStringView>
#include <QtGlobal>

namespace brimvale {

// The editors show a line longer than this many UTF-16 units in parts of at most that many, one
// block each, joined by an empty break: Qt lays a block out whole, and the block of a 10 MB line
// held the window for seconds each time the editor took it or changed width. The text, with its
// breaks, stays exactly the line; the ruler numbers the line once.
constexpr qsizetype kEditorPartLength = 4'096;

// Cuts every line of `split` longer than kEditorPartLength into parts, never inside a surrogate
// pair or before a combining mark.
void cutLongLines(EditorLineBreaks& split);
// A text as the editors hold it: its lines and breaks, long lines cut into parts.
EditorLineBreaks editorLines(QStringView text);

}  // namespace brimvale
