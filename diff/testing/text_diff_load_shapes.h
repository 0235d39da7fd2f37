#pragma once

#include <QByteArray>
#include <QString>

#include <string>

namespace brimvale::text_diff_testing {

// Texts of the shapes that held the page's thread once a file had been read: short lines that
// wrap in the panes on both sides, one huge line, a line of control characters, and millions
// of short lines. `bytes` is about the size of the loaded file.
enum class LoadShape { wrappingLines, oneLine, controlCharacters, shortLines, shortLinesOnBothSides };

inline std::string shapeName(LoadShape shape) {
    switch (shape) {
    case LoadShape::wrappingLines:
        return "wrapping lines on both sides";
    case LoadShape::oneLine:
        return "one line";
    case LoadShape::controlCharacters:
        return "a line of control characters";
    case LoadShape::shortLines:
        return "short lines";
    case LoadShape::shortLinesOnBothSides:
        return "short lines on both sides";
    }
    return {};
}

struct ShapeTexts {
    // Already on the original side before the load, and the file loaded into the changed side.
    QString held;
    QByteArray loaded;
};

inline ShapeTexts shapeTexts(LoadShape shape, qsizetype bytes) {
    ShapeTexts texts;
    switch (shape) {
    case LoadShape::wrappingLines: {
        // About 55 characters a line; one line in a hundred differs between the sides.
        QByteArray held;
        for (int i = 0; held.size() < bytes; ++i) {
            const QByteArray line = QByteArray::number(i).rightJustified(7, '0') +
                                    " lorem ipsum dolor sit amet, consectetur adipiscing\n";
            held += line;
            texts.loaded += i % 100 == 7 ? QByteArray("changed ") + line : line;
        }
        texts.held = QString::fromLatin1(held);
        break;
    }
    case LoadShape::oneLine:
        texts.held = QStringLiteral("one line\n");
        for (int i = 0; texts.loaded.size() < bytes; ++i) {
            texts.loaded += "word" + QByteArray::number(i % 1000) + ' ';
        }
        break;
    case LoadShape::controlCharacters:
        texts.held = QStringLiteral("one line\n");
        for (int i = 0; texts.loaded.size() < bytes; ++i) {
            // Every control character but NUL and the line breaks, between letters.
            const char control = static_cast<char>(1 + i % 31);
            texts.loaded += control == '\n' || control == '\r' ? '\x7f' : control;
            texts.loaded += static_cast<char>('a' + i % 26);
        }
        break;
    case LoadShape::shortLines:
        texts.held = QStringLiteral("0000\n");
        for (int i = 0; texts.loaded.size() < bytes; ++i) {
            texts.loaded += QByteArray::number(i % 10'000).rightJustified(4, '0') + '\n';
        }
        break;
    case LoadShape::shortLinesOnBothSides: {
        // The same lines; one in a thousand differs between the sides.
        QByteArray held;
        for (int i = 0; texts.loaded.size() < bytes; ++i) {
            const QByteArray line = QByteArray::number(i % 10'000).rightJustified(4, '0') + '\n';
            held += i % 1'000 == 500 ? QByteArray("xxxx\n") : line;
            texts.loaded += line;
        }
        texts.held = QString::fromLatin1(held);
        break;
    }
    }
    return texts;
}

}  // namespace brimvale::text_diff_testing
