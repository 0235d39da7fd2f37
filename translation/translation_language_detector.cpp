/*
 * Guesses the language of a text with CLD2 and answers only when the guess is clear. The text is
 * cut to a sample, and a sample with too few letters is turned away before CLD2 runs. CLD2's first
 * two results then pass, as code and share, to chooseDetectedLanguage, which applies the
 * thresholds and maps some codes. Nothing is kept between calls.
 */
#include "translation/translation_language_detector.h"


#include <cld2/public/compact_lang_det.h>

namespace brimvale {
namespace {

constexpr qsizetype kSampleLength = 4096;
constexpr int kMinimumLetters = 3;
constexpr double kMinimumShare = 0.75;
constexpr double kMinimumLead = 0.2;

// The index after the scalar that starts at `index`.
qsizetype nextScalar(const QString& text, qsizetype index) {
    // A surrogate without its partner counts as one scalar, so the index still advances. The
    // caller keeps `index` below the text's size.
    if (text.at(index).isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate()) {
        return index + 2;
    }
    return index + 1;
}

// Stops counting at kMinimumLetters, so the result tells only whether there are enough: "a1b2c3d"
// gives 3, not 4.
int letterCount(const QString& text) {
    int letters = 0;
    for (qsizetype index = 0; index < text.size() && letters < kMinimumLetters;) {
        const qsizetype next = nextScalar(text, index);
        const char32_t scalar =
            next - index == 2 ? QChar::surrogateToUcs4(text.at(index), text.at(index + 1)) : text.at(index).unicode();
        if (QChar::isLetter(scalar)) {
            ++letters;
        }
        index = next;
    }
    return letters;
}

// An unfilled slot becomes none, so it does not count as a runner-up. Percents turn into shares:
// 80 gives 0.8.
std::optional<std::pair<QString, double>> guess(CLD2::Language language, int percent) {
    if (language == CLD2::UNKNOWN_LANGUAGE || percent <= 0) {
        return std::nullopt;
    }
    return std::pair{QString::fromLatin1(CLD2::LanguageCode(language)), percent / 100.0};
}

}  // namespace

QString translationDetectionSample(const QString& text) {
    // Characters as a reader counts them, so a sample never ends in half a pair.
    qsizetype end = 0;
    // `taken` counts scalars and `end` counts UTF-16 units, so a sample of surrogate pairs alone
    // can be 8192 units long.
    for (qsizetype taken = 0; taken < kSampleLength && end < text.size(); ++taken) {
        end = nextScalar(text, end);
    }
    return text.left(end);
}

std::optional<QString> chooseDetectedLanguage(const std::optional<std::pair<QString, double>>& best,
                                              const std::optional<std::pair<QString, double>>& second) {
    if (!best || best->second < kMinimumShare) {
        return std::nullopt;
    }
    // Shares of 0.80 and 0.65 pass the test above but are only 0.15 apart, so there is no answer.
    // Without a second guess the lead is not tested.
    if (second && best->second - second->second < kMinimumLead) {
        return std::nullopt;
    }
    const QString& code = best->first;
    if (code.isEmpty() || code == QLatin1String("un") || code == QLatin1String("und")) {
        return std::nullopt;
    }
    if (code == QLatin1String("tl")) {
        return QStringLiteral("fil");
    }
    if (code == QLatin1String("zh")) {
        return QStringLiteral("zh-Hans");
    }
    return code;
}

std::optional<QString> detectTranslationLanguage(const QString& text) {
    const QString sample = translationDetectionSample(text);
    if (letterCount(sample) < kMinimumLetters) {
        return std::nullopt;
    }
    const QByteArray utf8 = sample.toUtf8();
    CLD2::Language languages[3] = {CLD2::UNKNOWN_LANGUAGE, CLD2::UNKNOWN_LANGUAGE, CLD2::UNKNOWN_LANGUAGE};
    int percents[3] = {0, 0, 0};
    int textBytes = 0;
    bool reliable = false;
    // CLD2 writes three entries to each array, so both need three although two are read. `true`
    // marks the input as plain text, so "<" and "&" are not taken for HTML.
    CLD2::ExtDetectLanguageSummary(utf8.constData(), static_cast<int>(utf8.size()), true, languages, percents,
                                   &textBytes, &reliable);
    return chooseDetectedLanguage(guess(languages[0], percents[0]), guess(languages[1], percents[1]));
}

}  // namespace brimvale
