#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace brimvale {

// Recognises the language of a text, or none; callable from any thread.
using TranslationLanguageDetector = std::function<std::optional<QString>(const QString&)>;

// The first 4096 characters of `text`, the sample both the model and the detector look at.
QString translationDetectionSample(const QString& text);

// The detector the application uses, over CLD2: the language of the sample when it holds at
// least 3 letters and CLD2's best language covers at least 75 % of the text, 20 points more
// than the second. CLD2's "zh" is reported as "zh-Hans", Tagalog as "fil", unknown as none.
std::optional<QString> detectTranslationLanguage(const QString& text);

// The rule after the recogniser: its two best guesses (code and share from 0 to 1) to the
// answer, so the thresholds are tested apart from CLD2.
std::optional<QString> chooseDetectedLanguage(const std::optional<std::pair<QString, double>>& best,
                                              const std::optional<std::pair<QString, double>>& second);

}  // namespace brimvale
