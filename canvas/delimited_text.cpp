#include "canvas/delimited_text.h"

#include "core/error.h"
#include "foundation/localization/localizer.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <utility>

namespace brimvale {

namespace {

// Records looked at to tell the separator.
constexpr int kSampleRecords = 50;

// Whether every surrogate of `text` stands in a pair: a high one followed by a low one.
bool wholeSurrogatePairs(const QString& text) {
    const qsizetype size = text.size();
    for (qsizetype at = 0; at < size; ++at) {
        if (text[at].isHighSurrogate() && at + 1 < size && text[at + 1].isLowSurrogate()) {
            ++at;
        } else if (text[at].isSurrogate()) {
            return false;
        }
    }
    return true;
}

QString decodedText(QByteArrayView bytes) {
    std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForData(bytes);
    if (!encoding || *encoding == QStringConverter::Utf32 || *encoding == QStringConverter::Utf32LE ||
        *encoding == QStringConverter::Utf32BE) {
        encoding = QStringConverter::Utf8;
    }
    // Without a mark, UTF-16 is never guessed: a file of bytes that are not UTF-8 is refused.
    const bool marked =
        bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    if (!marked) {
        encoding = QStringConverter::Utf8;
    }
    QStringDecoder decoder(*encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    const bool utf8 = *encoding == QStringConverter::Utf8;
    if (decoder.hasError() && utf8) {
        throw Error(Localizer::tr("This file could not be read: it is not text in UTF-8."));
    }
    // Qt's UTF-16 decoder passes a surrogate without its other half through as it stands: no
    // character, and one no UTF-8 can hold, so a sheet made of it could never be written as read.
    if (!utf8 && (decoder.hasError() || !wholeSurrogatePairs(text))) {
        throw Error(Localizer::tr("This file could not be read: it is not text in UTF-16."));
    }
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);
    }
    return text;
}

// Reads records one at a time, RFC 4180 quoting with the leniency of spreadsheet programs.
class RecordReader {
public:
    RecordReader(const QString& text, QChar separator) : text_(text), separator_(separator) {}

    bool atEnd() const { return at_ >= text_.size(); }

    std::vector<QString> next() {
        std::vector<QString> fields;
        QString field;
        bool quoted = false;
        bool inQuotes = false;
        const qsizetype size = text_.size();
        while (at_ < size) {
            const QChar c = text_[at_];
            if (inQuotes) {
                if (c == u'"') {
                    if (at_ + 1 < size && text_[at_ + 1] == u'"') {
                        field += u'"';
                        at_ += 2;
                        continue;
                    }
                    inQuotes = false;
                } else {
                    field += c;
                }
                ++at_;
                continue;
            }
            if (c == separator_) {
                fields.push_back(std::exchange(field, QString()));
                quoted = false;
                ++at_;
                continue;
            }
            if (c == u'\r' || c == u'\n') {
                at_ += (c == u'\r' && at_ + 1 < size && text_[at_ + 1] == u'\n') ? 2 : 1;
                fields.push_back(std::move(field));
                return fields;
            }
            if (c == u'"' && field.isEmpty() && !quoted) {
                quoted = true;
                inQuotes = true;
            } else {
                field += c;
            }
            ++at_;
        }
        fields.push_back(std::move(field));
        return fields;
    }

private:
    const QString& text_;
    QChar separator_;
    qsizetype at_ = 0;
};

// How well `separator` cuts the first records: the number of them with the most common count of
// fields, when that count is above one.
int fitOf(const QString& text, QChar separator) {
    RecordReader reader(text, separator);
    std::map<std::size_t, int> counts;
    for (int record = 0; record < kSampleRecords && !reader.atEnd(); ++record) {
        const std::vector<QString> fields = reader.next();
        if (fields.size() == 1 && fields.front().isEmpty()) {
            continue;
        }
        ++counts[fields.size()];
    }
    int best = 0;
    for (const auto& [fields, records] : counts) {
        if (fields > 1) {
            best = std::max(best, records);
        }
    }
    return best;
}

}  // namespace

DelimitedText readDelimitedText(QByteArrayView bytes, bool tabFirst) {
    const QString text = decodedText(bytes);
    const std::array<QChar, 3> candidates =
        tabFirst ? std::array<QChar, 3>{u'\t', u',', u';'} : std::array<QChar, 3>{u',', u';', u'\t'};
    QChar separator = candidates.front();
    int bestFit = 0;
    for (const QChar candidate : candidates) {
        const int fit = fitOf(text, candidate);
        if (fit > bestFit) {
            bestFit = fit;
            separator = candidate;
        }
    }
    DelimitedText result{{}, separator};
    RecordReader reader(text, separator);
    while (!reader.atEnd()) {
        std::vector<QString> fields = reader.next();
        if (static_cast<qsizetype>(result.rows.size()) >= kMaxSheetRows ||
            static_cast<qsizetype>(fields.size()) > kMaxSheetColumns) {
            throw Error(Localizer::tr(
                "This file was not opened: it has more rows or columns than a sheet holds (1,048,576 rows "
                "and 16,384 columns)."));
        }
        result.rows.push_back(std::move(fields));
    }
    return result;
}

}  // namespace brimvale
