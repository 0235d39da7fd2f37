#pragma once

#include "foundation/localization/app_language.h"
#include "foundation/localization/localization_bundle.h"

#include <QLocale>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QTranslator;

namespace brimvale {

// The app language as the windows see it. The app shell makes one, on the main thread, after the
// application object. It installs the tables of the language into the application, so every
// widget receives QEvent::LanguageChange when the language changes, and it announces the change
// with languageChanged for models and views that listen to signals instead.
//
// The installed tables are the chosen language's table over the English one, so
// QCoreApplication::translate("Localizable", key) answers as localizedStringForAppLanguage does.
// Qt's own texts (the file dialog, the buttons of message boxes) come from Qt's translations of the same
// language (Debian's qt6-translations-l10n), installed and switched with ours.
class AppLanguageModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString language READ languageRawValue WRITE setLanguageRawValue NOTIFY languageChanged)

public:
    explicit AppLanguageModel(const LocalizationBundle& bundle = LocalizationBundle::main(),
                              QObject* parent = nullptr);
    ~AppLanguageModel() override;

    AppLanguage language() const { return language_; }
    QString languageRawValue() const { return language_.rawValue(); }

    // The localisation whose table the windows show: the language's own, or for "system" the one
    // that best matches the desktop's preferences; empty when the bundle has none.
    const QString& localization() const { return localization_; }

    // Stores the raw value in "app.language" and applies it at once.
    void setLanguage(AppLanguage language);
    // A raw value that names no language is stored as "system", which is how it would read back.
    void setLanguageRawValue(const QString& rawValue);

    // Reads "app.language" again, for when something else wrote it, and applies a change.
    void refresh();

    // The locale whose Qt translation files serve a localisation ("zh-Hans" reads
    // qtbase_zh_CN.qm).
    static QLocale qtLocale(const QString& localization);

Q_SIGNALS:
    void languageChanged();

private:
    void installTables();
    void removeTables();

    const LocalizationBundle& bundle_;
    AppLanguage language_ = AppLanguage::system;
    QString localization_;
    std::vector<QTranslator*> installed_;
    // Qt's own tables for `localization_`; none for English, which is Qt's own language.
    std::vector<std::unique_ptr<QTranslator>> qtTables_;
};

}  // namespace brimvale
