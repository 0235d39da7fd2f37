#include "core/text_measures.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace brimvale::text {
namespace {

bool startsSurrogatePair(QStringView text, qsizetype i) {
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
}

// UTF-8 bytes of the scalar starting at text[i], and the UTF-16 units it spans.
struct ScalarSize {
    qsizetype utf8;
    qsizetype utf16;
};

ScalarSize scalarAt(QStringView text, qsizetype i) {
    if (startsSurrogatePair(text, i)) {
        return {4, 2};
    }
    const char16_t unit = text[i].unicode();
    if (unit < 0x80) {
        return {1, 1};
    }
    if (unit < 0x800) {
        return {2, 1};
    }
    if (QChar::isSurrogate(unit)) {
        return {1, 1};  // a lone surrogate, written as "?"
    }
    return {3, 1};
}

bool isContinuation(std::uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

// Regional indicators (U+1F1E6..U+1F1FF) in UTF-16: D83C DDE6..DDFF.
bool isRegionalIndicatorAt(QStringView text, qsizetype i) {
    return i >= 0 && i + 1 < text.size() && text[i].unicode() == 0xD83C && text[i + 1].unicode() >= 0xDDE6 &&
           text[i + 1].unicode() <= 0xDDFF;
}

// Where each grapheme cluster ends. Qt 6.4 pairs regional indicators wrongly after an emoji
// ("👧🇫🇷" gives three clusters), so inside a run of indicators the boundaries are set here: one
// after every pair, as the Unicode rules for flags ask.
std::vector<qsizetype> graphemeEnds(QStringView text) {
    std::vector<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        ends.push_back(end);
    }
    std::vector<qsizetype> fixed;
    fixed.reserve(ends.size());
    qsizetype runStart = 0;
    qsizetype runEnd = 0;
    // Sets the boundaries inside a run of indicators that starts at `at`, if one does.
    const auto startRun = [&](qsizetype at) {
        runStart = at;
        runEnd = at;
        while (isRegionalIndicatorAt(text, runEnd)) {
            runEnd += 2;
        }
        for (qsizetype pair = runStart + 4; pair < runEnd; pair += 4) {
            fixed.push_back(pair);
        }
    };
    startRun(0);
    for (const qsizetype end : ends) {
        if (end > runStart && end < runEnd) {
            continue;
        }
        fixed.push_back(end);
        startRun(end);
    }
    return fixed;
}

}  // namespace

qsizetype utf16Length(QStringView text) {
    return text.size();
}

qsizetype scalarCount(QStringView text) {
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); i += scalarAt(text, i).utf16) {
        ++count;
    }
    return count;
}

qsizetype graphemeCount(QStringView text) {
    return static_cast<qsizetype>(graphemeEnds(text).size());
}

qsizetype utf8Length(QStringView text) {
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size();) {
        const ScalarSize size = scalarAt(text, i);
        bytes += size.utf8;
        i += size.utf16;
    }
    return bytes;
}

bool isValidUtf8(QByteArrayView bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const std::uint8_t lead = data[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        qsizetype length = 0;
        // The second byte's range rules out overlongs (E0, F0), surrogates (ED) and values above
        // U+10FFFF (F4), as in the table of RFC 3629.
        std::uint8_t low = 0x80;
        std::uint8_t high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) {
                low = 0xA0;
            } else if (lead == 0xED) {
                high = 0x9F;
            }
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) {
                low = 0x90;
            } else if (lead == 0xF4) {
                high = 0x8F;
            }
        } else {
            return false;
        }
        if (size - i < length || data[i + 1] < low || data[i + 1] > high) {
            return false;
        }
        for (qsizetype k = 2; k < length; ++k) {
            if (!isContinuation(data[i + k])) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

QString truncatedToUtf8Bytes(QStringView text, qsizetype maxBytes) {
    qsizetype bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const ScalarSize size = scalarAt(text, i);
        if (bytes + size.utf8 > maxBytes) {
            break;
        }
        bytes += size.utf8;
        i += size.utf16;
    }
    return text.left(i).toString();
}

QByteArray truncatedUtf8(QByteArrayView utf8, qsizetype maxBytes) {
    if (utf8.size() <= maxBytes) {
        return utf8.toByteArray();
    }
    qsizetype end = std::max<qsizetype>(maxBytes, 0);
    while (end > 0 && isContinuation(static_cast<std::uint8_t>(utf8[end]))) {
        --end;
    }
    return utf8.first(end).toByteArray();
}

QString truncatedToGraphemes(QStringView text, qsizetype maxGraphemes) {
    if (maxGraphemes <= 0) {
        return QString();
    }
    const std::vector<qsizetype> ends = graphemeEnds(text);
    if (ends.size() <= static_cast<std::size_t>(maxGraphemes)) {
        return text.toString();
    }
    return text.left(ends[static_cast<std::size_t>(maxGraphemes) - 1]).toString();
}

}  // namespace brimvale::text
