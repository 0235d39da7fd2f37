#pragma once

#include <QByteArray>

namespace brimvale::office_test {

// About a kilobyte of nested entities that a parser expanding them would grow into gigabytes:
// the XML declaration and the document type, for a test to follow with its root element, which
// uses "&lol9;".
inline QByteArray nestedEntitiesPrologue() {
    QByteArray text = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n <!ENTITY lol \"lol\">\n";
    for (int level = 1; level <= 9; ++level) {
        text += " <!ENTITY lol" + QByteArray::number(level) + " \"";
        for (int k = 0; k < 10; ++k) {
            text += "&lol" + (level > 1 ? QByteArray::number(level - 1) : QByteArray()) + ";";
        }
        text += "\">\n";
    }
    return text + "]>\n";
}

}  // namespace brimvale::office_test
