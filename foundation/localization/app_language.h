#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace brimvale {

// The setting that holds the raw value of the chosen language.
inline constexpr QStringView kAppLanguageSetting = u"app.language";

// The language of the interface, chosen inside the app independently of the desktop's. Used like
// an enumeration: AppLanguage::simplifiedChinese, switch (language), language == AppLanguage::system.
class AppLanguage {
public:
    // Declaration order is the order of allCases().
    enum Value { system, english, simplifiedChinese, traditionalChinese };

    constexpr AppLanguage(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    static constexpr std::array<AppLanguage, 4> allCases() {
        return {system, english, simplifiedChinese, traditionalChinese};
    }

    // The case whose raw value is exactly `rawValue` (letter case counts); none otherwise.
    static std::optional<AppLanguage> fromRawValue(QStringView rawValue);

    // The language the standard user defaults name now, read at every call: system when the
    // setting is missing or holds anything but a raw value.
    static AppLanguage current();

    // "system", "en", "zh-Hans" or "zh-Hant".
    QString rawValue() const;

    // system: the user's current locale, QLocale(), which is the desktop's unless the process set
    // another default (this system never does). The others: the locale named by the raw value.
    QLocale locale() const;

private:
    Value value_;
};

}  // namespace brimvale
