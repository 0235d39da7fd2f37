/*
 * Says a kept text at the moment it is read. text() and english() both run said(), which tests the
 * kinds in a fixed order: joined, verbatim or empty, written, then a key looked up and filled.
 * Values that are kept texts run through said() again with the same language flag, so nested texts
 * follow their parent. The finished words are not stored, so a changed app language shows at the
 * next read.
 */
#include "foundation/localization/localized_text.h"

#include "core/sentence_format.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/peer_texts.h"

#include <QStringList>

#include <utility>

namespace brimvale {

LocalizedArgument LocalizedText::Value::said(bool english) const {
    if (const auto* kept = std::get_if<std::shared_ptr<const LocalizedText>>(&value_)) {
        return LocalizedArgument((*kept)->said(english));
    }
    return std::get<LocalizedArgument>(value_);
}

bool LocalizedText::Value::operator==(const Value& other) const {
    const auto* kept = std::get_if<std::shared_ptr<const LocalizedText>>(&value_);
    const auto* otherKept = std::get_if<std::shared_ptr<const LocalizedText>>(&other.value_);
    // Kept texts are compared by content, since equal ones made separately sit behind different
    // pointers. A kept "Done" and a plain "Done" differ. Past this branch both sides hold a
    // LocalizedArgument, so std::get cannot throw.
    if (kept != nullptr || otherKept != nullptr) {
        return kept != nullptr && otherKept != nullptr && **kept == **otherKept;
    }
    return std::get<LocalizedArgument>(value_) == std::get<LocalizedArgument>(other.value_);
}

LocalizedText::LocalizedText(QString key, std::optional<qint64> count, std::vector<Value> values,
                             bool verbatim)
    : key_(std::move(key)), count_(count), verbatim_(verbatim), values_(std::move(values)) {}

LocalizedText LocalizedText::lookedUp(QString key, std::vector<Value> values) {
    return LocalizedText(std::move(key), std::nullopt, std::move(values));
}

LocalizedText LocalizedText::verbatim(QString words) {
    return LocalizedText(std::move(words), std::nullopt, {}, true);
}

LocalizedText LocalizedText::written(QString sentence) {
    LocalizedText text(std::move(sentence), std::nullopt, {});
    text.written_ = true;
    return text;
}

LocalizedText LocalizedText::joined(std::vector<Value> parts, QString separator) {
    LocalizedText text(QString(), std::nullopt, std::move(parts));
    text.separator_ = std::move(separator);
    return text;
}

QString LocalizedText::text() const {
    return said(false);
}

QString LocalizedText::english() const {
    return said(true);
}

QString LocalizedText::said(bool english) const {
    // A joined text has an empty key, so this must come before the empty-key test below, which
    // would return nothing.
    if (separator_) {
        // Chinese sentences follow one another without a space after the full stop.
        QString joined;
        bool first = true;
        for (const Value& value : values_) {
            const QString part = value.said(english).text();
            if (!first && !(*separator_ == u' ' && !joined.isEmpty() && !part.isEmpty() &&
                            spaceGoesBetween(joined.back(), part.front()))) {
                joined += *separator_;
            }
            joined += part;
            first = false;
        }
        return joined;
    }
    // Returned before any formatting, so a "%@" in verbatim words stays as it is.
    if (verbatim_ || key_.isEmpty()) {
        return key_;
    }
    if (written_) {
        // The two can differ even when the app language is English, because the tables may reword
        // a key: "on the Mac" can be said as "on the remote computer".
        return english ? key_ : localizedPeerText(key_);
    }
    const QLocale inEnglish(QLocale::English);
    QString format;
    // The count only picks the plural form; the number shown comes from values_, where count()
    // puts it first, so 1 with "%lld devices" gives "1 device".
    if (count_) {
        format = english ? localizedCountForLocale(key_, *count_, inEnglish)
                         : localizedCountForAppLanguage(key_, *count_);
    } else {
        format = english ? localizedStringForLocale(key_, inEnglish) : localizedStringForAppLanguage(key_);
    }
    std::vector<LocalizedArgument> arguments;
    arguments.reserve(values_.size());
    for (const Value& value : values_) {
        arguments.push_back(value.said(english));
    }
    return formatLocalized(format, arguments);
}

bool LocalizedText::operator==(const LocalizedText& other) const {
    return key_ == other.key_ && count_ == other.count_ && verbatim_ == other.verbatim_ &&
           written_ == other.written_ && separator_ == other.separator_ && values_ == other.values_;
}

}  // namespace brimvale
