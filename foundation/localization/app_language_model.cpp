/*
 * Keeps the translators installed in the application in step with the language setting. The stored
 * setting is the source: changing the language writes it, then refresh() reads it back, resolves
 * it to a localization of the bundle and swaps tables if that differs. The translators from the
 * bundle are held as plain pointers, while those loaded from Qt's catalogues are owned here.
 */
#include "foundation/localization/app_language_model.h"

#include "core/user_defaults.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace brimvale {
namespace {

// A chosen language without a table in the bundle is treated like system: the locale's UI
// languages are matched against what the bundle has. An empty result means that nothing matched.
QString localizationFor(AppLanguage language, const LocalizationBundle& bundle) {
    if (language != AppLanguage::system && bundle.table(language.rawValue())) {
        return language.rawValue();
    }
    return LocalizationBundle::preferredLocalization(bundle.localizations(), QLocale().uiLanguages())
        .value_or(QString());
}

// Qt's catalogues the application shows texts of: widgets and dialogs, and the web views'
// context menus.
constexpr const char* kQtCatalogues[] = {"qtbase", "qtwebengine"};

}  // namespace

// Qt names its Chinese catalogues by territory, as in qtbase_zh_CN and qtbase_zh_TW, so the script
// alone is spelled out to a full locale that leads QTranslator to them.
QLocale AppLanguageModel::qtLocale(const QString& localization) {
    if (localization == QLatin1String("zh-Hans")) {
        return QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China);
    }
    if (localization == QLatin1String("zh-Hant")) {
        return QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan);
    }
    return QLocale(localization);
}

AppLanguageModel::AppLanguageModel(const LocalizationBundle& bundle, QObject* parent)
    : QObject(parent), bundle_(bundle), language_(AppLanguage::current()) {
    localization_ = localizationFor(language_, bundle_);
    installTables();
}

AppLanguageModel::~AppLanguageModel() {
    removeTables();
}

void AppLanguageModel::setLanguage(AppLanguage language) {
    UserDefaults::standard().setString(kAppLanguageSetting.toString(), language.rawValue());
    refresh();
}

void AppLanguageModel::setLanguageRawValue(const QString& rawValue) {
    setLanguage(AppLanguage::fromRawValue(rawValue).value_or(AppLanguage::system));
}

void AppLanguageModel::refresh() {
    const AppLanguage language = AppLanguage::current();
    const QString localization = localizationFor(language, bundle_);
    // Both are compared because either can change alone: system may resolve to another
    // localization, and going from system to a language it already resolved to changes only the
    // choice. The second case emits the signal without touching the tables.
    if (language == language_ && localization == localization_) {
        return;
    }
    language_ = language;
    if (localization != localization_) {
        localization_ = localization;
        removeTables();
        installTables();
    }
    // Emitted after the swap, so that slots fetching texts get the new language.
    Q_EMIT languageChanged();
}

void AppLanguageModel::installTables() {
    if (!QCoreApplication::instance()) {
        return;
    }
    // Qt's first, so that ours are asked before them; their contexts never meet ours anyway.
    if (!localization_.isEmpty() && localization_ != LocalizationBundle::kDevelopmentLocalization) {
        const QLocale locale = qtLocale(localization_);
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        for (const char* catalogue : kQtCatalogues) {
            auto table = std::make_unique<QTranslator>();
            if (table->load(locale, QString::fromLatin1(catalogue), QStringLiteral("_"), folder)) {
                QCoreApplication::installTranslator(table.get());
                // Moving the pointer leaves the translator at the same address, so the one just
                // installed stays valid.
                qtTables_.push_back(std::move(table));
            } else {
                qCInfo(lcLocalization)
                    << "No Qt translation" << catalogue << "for" << localization_ << "in" << folder
                    << "(qt6-translations-l10n); Qt's own texts show in English.";
            }
        }
    }
    // The application asks the last installed table first, so the English one goes in first.
    QStringList order{LocalizationBundle::kDevelopmentLocalization.toString()};
    if (!localization_.isEmpty() && localization_ != LocalizationBundle::kDevelopmentLocalization) {
        order.append(localization_);
    }
    // With zh-Hans the order is English, then zh-Hans: a text missing from the Chinese table is
    // then found in the English one. The check above keeps the same table from going in twice.
    for (const QString& localization : order) {
        if (QTranslator* table = bundle_.table(localization)) {
            QCoreApplication::installTranslator(table);
            installed_.push_back(table);
        }
    }
}

void AppLanguageModel::removeTables() {
    if (QCoreApplication::instance()) {
        for (QTranslator* table : installed_) {
            QCoreApplication::removeTranslator(table);
        }
        for (const auto& table : qtTables_) {
            QCoreApplication::removeTranslator(table.get());
        }
    }
    // Clearing comes after the removal, since emptying qtTables_ deletes its translators. Both
    // lists must end empty, or the next installTables() would add to stale entries.
    installed_.clear();
    qtTables_.clear();
}

}  // namespace brimvale
