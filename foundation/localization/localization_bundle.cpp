/*
 * Answers a key with its text by searching one localisation's table, then the English one, then
 * giving back the key. The constructor lists the table files once; table() loads each on first
 * request and caches the result under a mutex, and the string() overloads all end in lookUp().
 * Overloads without a localisation first choose one from the current locale's language
 * preferences.
 */
#include "foundation/localization/localization_bundle.h"

#include <QDir>
#include <QLocale>
#include <QTranslator>

#include <algorithm>

namespace brimvale {

Q_LOGGING_CATEGORY(lcLocalization, "brimvale.Localization")

namespace {

const QString kFilePrefix = QStringLiteral("brimvale_");
const QString kFileSuffix = QStringLiteral(".qm");

// "zh-Hans" becomes "brimvale_zh_Hans.qm". localizationsIn reverses this, so the two must change
// together.
QString fileNameOf(const QString& localization) {
    QString name = localization;
    name.replace(QLatin1Char('-'), QLatin1Char('_'));
    return kFilePrefix + name + kFileSuffix;
}

QStringList localizationsIn(const QString& folder) {
    QStringList found;
    const QStringList files =
        QDir(folder).entryList({kFilePrefix + QLatin1Char('*') + kFileSuffix}, QDir::Files);
    for (const QString& file : files) {
        QString localization =
            file.mid(kFilePrefix.size(), file.size() - kFilePrefix.size() - kFileSuffix.size());
        // A file named just "brimvale_.qm" matches the pattern but names no localisation.
        if (!localization.isEmpty()) {
            found.append(localization.replace(QLatin1Char('_'), QLatin1Char('-')));
        }
    }
    // Besides giving a stable list, the order settles ties in preferredLocalization, which keeps
    // the first localisation of the same language.
    found.sort();
    return found;
}

}  // namespace

// localizationsIn reads the member, because the parameter has already been moved from. This relies
// on folder_ being declared before localizations_ in the class.
LocalizationBundle::LocalizationBundle(QString folder)
    : folder_(std::move(folder)), localizations_(localizationsIn(folder_)) {}

LocalizationBundle::~LocalizationBundle() = default;

const LocalizationBundle& LocalizationBundle::main() {
    // Never destroyed: the application may hold its tables as installed translators until exit.
    static const auto* bundle = new LocalizationBundle(QStringLiteral(":/i18n"));
    return *bundle;
}

// Names not in the list return before the lock and leave no cache entry. The list never changes
// after construction, so reading it unlocked is fine. The returned pointer stays valid after the
// lock is released, since entries are never erased or replaced.
QTranslator* LocalizationBundle::table(const QString& localization) const {
    if (!localizations_.contains(localization)) {
        return nullptr;
    }
    // Held through the load as well, so two threads asking for the same table cannot both read it.
    const std::scoped_lock lock(mutex_);
    const auto found = tables_.find(localization);
    if (found != tables_.end()) {
        return found->second.get();
    }
    auto translator = std::make_unique<QTranslator>();
    const QString path = folder_ + QLatin1Char('/') + fileNameOf(localization);
    if (!translator->load(path)) {
        qCWarning(lcLocalization) << "The string table" << path
                                  << "could not be read; its keys show in English.";
        // The null is cached below like a loaded table, so the file is tried, and the warning
        // logged, once per bundle.
        translator.reset();
    }
    return tables_.emplace(localization, std::move(translator)).first->second.get();
}

// To QTranslator, -1 means that the text has no count.
QString LocalizationBundle::string(const QString& key, const QString& localization) const {
    return lookUp(key, localization, -1);
}

// The lower bound also keeps a negative count from being taken for the -1 that means no count: -1
// becomes 0, and 5,000,000,000 becomes 1,000,000,000.
QString LocalizationBundle::string(const QString& key, const QString& localization, qint64 count) const {
    // Tables choose their form by an int; counts beyond it take the form of a large number.
    return lookUp(key, localization, static_cast<int>(std::clamp<qint64>(count, 0, 1'000'000'000)));
}

QString LocalizationBundle::lookUp(const QString& key, const QString& localization, int count) const {
    const QByteArray source = key.toUtf8();
    QStringList candidates{localization};
    if (localization != kDevelopmentLocalization) {
        candidates.append(kDevelopmentLocalization.toString());
    }
    // A table that is null or lacks the key is passed over. With a count, the English fallback
    // applies English plural rules, not those of the requested language.
    for (const QString& candidate : candidates) {
        if (const QTranslator* translator = table(candidate)) {
            const QString text = translator->translate(kTableContext, source.constData(), nullptr, count);
            if (!text.isEmpty()) {
                return text;
            }
        }
    }
    return key;
}

// The default locale is read at each call, so a changed default takes effect at the next lookup.
QString LocalizationBundle::string(const QString& key) const {
    const std::optional<QString> localization =
        preferredLocalization(localizations_, QLocale().uiLanguages());
    return localization ? string(key, *localization) : key;
}

QString LocalizationBundle::string(const QString& key, qint64 count) const {
    const std::optional<QString> localization =
        preferredLocalization(localizations_, QLocale().uiLanguages());
    return localization ? string(key, *localization, count) : key;
}

// With "en", "zh-Hans" and "zh-Hant" available and the preferences "fr-CA", "zh-TW", French finds
// nothing; for "zh-TW", "zh-Hans" is held as a same-language candidate until "zh-Hant" matches the
// script too and is returned.
std::optional<QString> LocalizationBundle::preferredLocalization(const QStringList& available,
                                                                 const QStringList& preferences) {
    for (const QString& preference : preferences) {
        const QLocale wanted(preference);
        // QLocale turns a tag it cannot interpret into the C locale, which names no language to
        // match.
        if (wanted.language() == QLocale::C) {
            continue;
        }
        std::optional<QString> sameLanguage;
        for (const QString& localization : available) {
            const QLocale candidate(localization);
            if (candidate.language() != wanted.language()) {
                continue;
            }
            if (candidate.script() == wanted.script()) {
                return localization;
            }
            if (!sameLanguage) {
                sameLanguage = localization;
            }
        }
        // Settled before the next preference is tried, so a shared language beats a later exact
        // match: "zh-TW", "en" over "en", "zh-Hans" gives "zh-Hans".
        if (sameLanguage) {
            return sameLanguage;
        }
    }
    if (available.contains(kDevelopmentLocalization)) {
        return kDevelopmentLocalization.toString();
    }
    return std::nullopt;
}

}  // namespace brimvale
