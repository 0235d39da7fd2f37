#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <mutex>
#include <optional>

class QTranslator;

namespace brimvale {

Q_DECLARE_LOGGING_CATEGORY(lcLocalization)

// A set of "Localizable" string tables, one per localisation ("en", "zh-Hans", "zh-Hant"), each a
// compiled table named <folder>/brimvale_<localisation with "_" for "-">.qm. The main bundle's
// folder is the resources built into the application, ":/i18n".
//
// Keys are the English texts. The English table holds only the keys whose English text must not
// be shown as written (those naming macOS things get the words of this desktop); every other key
// is its own English text.
//
// Tables load on first use and stay for the bundle's life. Thread-safe: lookups may come from any
// thread.
class LocalizationBundle {
public:
    // The localisation a key falls back to, and the one chosen when no preference matches.
    static constexpr QStringView kDevelopmentLocalization = u"en";
    // The context every key lives in inside the compiled tables.
    static constexpr const char* kTableContext = "Localizable";

    explicit LocalizationBundle(QString folder);
    ~LocalizationBundle();
    LocalizationBundle(const LocalizationBundle&) = delete;
    LocalizationBundle& operator=(const LocalizationBundle&) = delete;

    // The tables built into the application.
    static const LocalizationBundle& main();

    const QString& folder() const { return folder_; }

    // The localisations this bundle has a table file for, sorted; empty when it has none.
    const QStringList& localizations() const { return localizations_; }

    // The loaded table of one localisation; null when the bundle has none or it cannot be read.
    // The bundle keeps ownership; the application may install it (QCoreApplication::installTranslator).
    QTranslator* table(const QString& localization) const;

    // The text of `key` in the table of `localization`. A key that table lacks takes the English
    // table's text, and failing that the key itself, so the answer is never empty for a key that is
    // not empty.
    QString string(const QString& key, const QString& localization) const;
    // The same for a text that shows a count: the table's plural form for `count` by the rules of
    // that localisation's language ("1 device", "2 devices").
    QString string(const QString& key, const QString& localization, qint64 count) const;

    // The text of `key` in the localisation that best matches the desktop's language preferences
    // (QLocale().uiLanguages()); the key itself when no table applies.
    QString string(const QString& key) const;
    QString string(const QString& key, qint64 count) const;

    // The localisation of `available` that best fits `preferences` (language tags in the user's
    // order, such as "zh-TW" or "en-GB"): the first preference that shares a language with one of
    // them decides, a localisation with the same script winning over one with another (so "zh-TW"
    // and "zh-HK" take "zh-Hant", "zh-CN" and "zh" take "zh-Hans"). With no match at all, the
    // development localisation when available holds it; none otherwise.
    static std::optional<QString> preferredLocalization(const QStringList& available,
                                                        const QStringList& preferences);

private:
    QString lookUp(const QString& key, const QString& localization, int count) const;

    QString folder_;
    QStringList localizations_;
    mutable std::mutex mutex_;
    // Null entries remember tables that failed to load, so they are not read again.
    mutable std::map<QString, std::unique_ptr<QTranslator>> tables_;
};

}  // namespace brimvale
