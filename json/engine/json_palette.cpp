/*
 * Maps token kinds and tree value kinds to the same set of palette colours, so a string or number
 * looks alike in both, and supplies the shared font.
 */
#include "json/engine/json_palette.h"

#include "tasks/tasks_font.h"

namespace brimvale {

QFont JSONPalette::font() {
    // Built on the first call and kept; callers get a copy.
    static const QFont font = tasksMonospacedFont(13);
    return font;
}

AdaptiveColor JSONPalette::color(JSONSyntaxToken::Kind kind) {
    switch (kind) {
        case JSONSyntaxToken::Kind::key:
            return key;
        case JSONSyntaxToken::Kind::string:
            return string;
        case JSONSyntaxToken::Kind::number:
            return number;
        case JSONSyntaxToken::Kind::boolean:
            return boolean;
        case JSONSyntaxToken::Kind::null:
            return null;
    }
    // Reached only by a value outside the listed kinds; without a default, compilers can warn when
    // a new kind lacks a case.
    return punctuation;
}

AdaptiveColor JSONPalette::color(JSONNode::Kind kind) {
    switch (kind) {
        case JSONNode::Kind::string:
            return string;
        case JSONNode::Kind::number:
            return number;
        case JSONNode::Kind::boolean:
            return boolean;
        case JSONNode::Kind::null:
            return null;
        // Kinds without a colour of their own.
        default:
            return punctuation;
    }
}

}  // namespace brimvale
