#include "foundation/localization/localized_format.h"

#include "core/sentence_format.h"

#include <optional>

namespace brimvale {
namespace {

bool isLengthModifier(QChar c) {
    return c == u'l' || c == u'h' || c == u'q' || c == u'z';
}

bool isConversion(QChar c) {
    return c == u'@' || c == u'd' || c == u'i' || c == u'u';
}

// The length of the specifier that begins with the "%" at `start` (not "%%"), and its 1-based
// position when it names one; none when the text there is no specifier.
struct Specifier {
    qsizetype length = 0;
    std::optional<qsizetype> position;
};

std::optional<Specifier> specifierAt(const QString& format, qsizetype start) {
    qsizetype next = start + 1;
    qsizetype digitsEnd = next;
    while (digitsEnd < format.size() && format[digitsEnd].isDigit() && format[digitsEnd].unicode() < 128) {
        ++digitsEnd;
    }
    Specifier specifier;
    if (digitsEnd > next && digitsEnd < format.size() && format[digitsEnd] == u'$') {
        bool ok = false;
        const qsizetype position = QStringView(format).sliced(next, digitsEnd - next).toLongLong(&ok);
        if (!ok || position < 1) {
            return std::nullopt;
        }
        specifier.position = position;
        next = digitsEnd + 1;
    }
    while (next < format.size() && isLengthModifier(format[next])) {
        ++next;
    }
    if (next >= format.size() || !isConversion(format[next])) {
        return std::nullopt;
    }
    specifier.length = next + 1 - start;
    return specifier;
}

}  // namespace

QString LocalizedArgument::text() const {
    if (const auto* text = std::get_if<QString>(&value_)) {
        return *text;
    }
    if (const auto* number = std::get_if<std::int64_t>(&value_)) {
        return QString::number(*number);
    }
    return QString::number(std::get<std::uint64_t>(value_));
}

QString formatLocalized(const QString& format, const std::vector<LocalizedArgument>& arguments) {
    QString result;
    result.reserve(format.size());
    qsizetype nextArgument = 0;
    qsizetype i = 0;
    // Chinese sets no space beside a unit or after a full stop: the format's space next to a
    // value goes where the value and the text beside it are Chinese.
    bool afterValue = false;
    bool spaceFromFormat = false;
    while (i < format.size()) {
        if (format[i] != u'%') {
            const QChar next = i + 1 < format.size() ? format[i + 1] : QChar();
            if (format[i] != u' ' || keepsFormatSpace(result, afterValue, next)) {
                result.append(format[i]);
                spaceFromFormat = format[i] == u' ';
            }
            afterValue = false;
            ++i;
            continue;
        }
        const std::optional<Specifier> specifier = specifierAt(format, i);
        if (!specifier || (i + 1 < format.size() && format[i + 1] == u'%')) {
            // "%%" is a percent sign; a "%" that starts no specifier is kept as a character.
            const bool doubled = i + 1 < format.size() && format[i + 1] == u'%';
            result.append(u'%');
            i += doubled ? 2 : 1;
            afterValue = false;
            spaceFromFormat = false;
            continue;
        }
        const qsizetype index = specifier->position ? *specifier->position - 1 : nextArgument++;
        if (index < static_cast<qsizetype>(arguments.size())) {
            appendValue(result, arguments[static_cast<std::size_t>(index)].text(), spaceFromFormat);
            afterValue = true;
        } else {
            result.append(QStringView(format).sliced(i, specifier->length));
            afterValue = false;
        }
        spaceFromFormat = false;
        i += specifier->length;
    }
    return result;
}

}  // namespace brimvale
