#include "foundation/localization/platform_words.h"

#include "foundation/localization/localization_bundle.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

const QRegularExpression kMacWords(QStringLiteral(
    R"(\bFinder\b|\bSystem Settings\b|\bMacs?\b|\bmacOS\b|⌘|⌥|\bHomebrew\b|\bbrew\b|\bApple\b)"));

TEST(PlatformWords, EnglishTableNamesNoMacThing) {
    const LocalizationBundle& bundle = LocalizationBundle::main();
    const QStringList keys = platformWordKeys();
    ASSERT_FALSE(keys.isEmpty());
    for (const QString& key : keys) {
        ASSERT_TRUE(kMacWords.match(key).hasMatch()) << "not a key naming macOS: " << key.toStdString();
        const QString english = bundle.string(key, "en");
        EXPECT_FALSE(kMacWords.match(english).hasMatch())
            << key.toStdString() << " -> " << english.toStdString();
    }
}

}  // namespace
}  // namespace brimvale
