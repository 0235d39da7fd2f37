/*
 * Cuts a text at its breaks and puts it back together; split() always yields one line more than
 * breaks, so joined() adds nothing after the last line.
 */
#include "tasks/editor_line_breaks.h"

namespace brimvale {

EditorLineBreaks EditorLineBreaks::split(QStringView text) {
    EditorLineBreaks result;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit != u'\n' && unit != u'\r' && unit != u'\u2029') {
            continue;
        }
        result.lines.push_back(text.mid(start, i - start).toString());
        // A CR takes the LF after it into one break: "a\r\nb" gives two lines and one break.
        // Without the skip the LF would end an empty line of its own.
        if (unit == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            result.breaks.push_back(QStringLiteral("\r\n"));
            ++i;
        } else {
            result.breaks.push_back(QString(QChar(unit)));
        }
        start = i + 1;
    }
    // Runs for an empty text and after a final break too, so "a\n" gives the lines "a" and "".
    result.lines.push_back(text.mid(start).toString());
    return result;
}

QString EditorLineBreaks::joined() const {
    QString text;
    qsizetype size = 0;
    for (const auto& line : lines) {
        size += line.size() + 2;
    }
    text.reserve(size);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += lines[i];
        if (i < breaks.size()) {
            text += breaks[i];
        }
    }
    return text;
}

}  // namespace brimvale
