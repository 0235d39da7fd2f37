/*
 * Checks language detection on fixed sentences and translation through real Apertium runs. The
 * detection test needs nothing installed; the other two need the apertium program with its modes
 * between English and Spanish.
 */
#include "testing/standin/standin_translation.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace brimvale::testing {
namespace {

TEST(StandInTranslation, DetectsTheLanguageOfATextSentWithoutOne) {
    // The German sentence scores 5 (der, ist, nicht, und, die). The Japanese one mixes Han and
    // kana, and "1234" has no words and takes the default.
    const struct {
        const char* text;
        const char* language;
    } cases[] = {
        {"The weather is good today and we walk in the park.", "en"},
        {"El tiempo es bueno hoy y caminamos en el parque.", "es"},
        {"Der Hund ist nicht im Garten und die Katze schläft.", "de"},
        {"Le chat est dans la maison et les enfants jouent.", "fr"},
        {"今天天气很好", "zh-Hans"},
        {"今日はいい天気ですね", "ja"},
        {"오늘 날씨가 좋아요", "ko"},
        {"Сегодня хорошая погода", "ru"},
        {"1234", "en"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StandInTranslation::detect(QString::fromUtf8(c.text)), QString::fromLatin1(c.language))
            << c.text;
    }
}

TEST(StandInTranslation, ApertiumTranslatesFromAutoAsFromTheDetectedLanguage) {
    const QString text = QStringLiteral("El tiempo es bueno hoy y caminamos en el parque.");
    const std::optional<QString> detected =
        StandInTranslation::apertium(QStringLiteral("auto"), QStringLiteral("en"), text);
    ASSERT_TRUE(detected);
    EXPECT_EQ(detected, StandInTranslation::apertium(QStringLiteral("es"), QStringLiteral("en"), text));
    // Without this, a translator that handed its input back would pass the comparison above.
    EXPECT_NE(*detected, text);
    // Already in the language asked for: as it is.
    EXPECT_EQ(StandInTranslation::apertium(QStringLiteral("auto"), QStringLiteral("es"), text), text);
}

// The pairs the stand-in says it has are Apertium's installed modes, and each of them translates.
TEST(StandInTranslation, SaysWhichPairsItHasAndTranslatesEachOfThem) {
    const auto pairs = StandInTranslation::apertiumPairs();
    // Asserted before the loop, which would pass with nothing checked on an empty list.
    ASSERT_NE(std::find(pairs.begin(), pairs.end(), std::pair{QStringLiteral("en"), QStringLiteral("es")}),
              pairs.end());
    ASSERT_NE(std::find(pairs.begin(), pairs.end(), std::pair{QStringLiteral("es"), QStringLiteral("en")}),
              pairs.end());
    for (const auto& [source, target] : pairs) {
        // "hello" is sent whatever the source language, so this shows that the mode runs and exits
        // with 0, not what it translates to.
        EXPECT_TRUE(StandInTranslation::apertium(source, target, QStringLiteral("hello")).has_value())
            << source.toStdString() << " to " << target.toStdString();
    }
}

}  // namespace
}  // namespace brimvale::testing
