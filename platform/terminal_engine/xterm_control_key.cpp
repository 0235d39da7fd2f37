/*
 * Turns a character typed with Ctrl into the bytes to send: its control character, or its own
 * UTF-8 when it makes none, after an ESC for Alt.
 */
#include "platform/terminal_engine/xterm_control_key.h"

#include <QString>

namespace brimvale {

namespace {

std::string controlled(char32_t c) {
    if ((c >= U'@' && c <= U'~') || c == U' ') {
        return std::string(1, static_cast<char>(c & 0x1f));
    }
    if (c == U'2') {
        // Built by count, since a "\0" literal would convert to an empty string.
        return std::string(1, '\0');
    }
    if (c >= U'3' && c <= U'7') {
        return std::string(1, static_cast<char>(0x1b + (c - U'3')));
    }
    if (c == U'8' || c == U'?') {
        return "\x7f";
    }
    if (c == U'/') {
        return "\x1f";
    }
    return QString::fromUcs4(&c, 1).toStdString();
}

}  // namespace

std::string xtermControlKey(char32_t character, bool alt) {
    return (alt ? "\x1b" : "") + controlled(character);
}

}  // namespace brimvale
