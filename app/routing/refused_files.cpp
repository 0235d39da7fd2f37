/*
 * Builds the sentence that names the opened files no tool takes. Both public overloads go through
 * one helper, which filters the URLs, picks a singular or plural text by how many names remain,
 * and fills the names into its localized format. The overloads differ only in language: no locale
 * means the app's own.
 */
#include "app/routing/refused_files.h"

#include "app/routing/external_file_router.h"
#include "foundation/localization/localized_format.h"
#include "foundation/localization/localized_string.h"

#include <QFileInfo>

#include <optional>

namespace brimvale {

namespace {

QString sentence(const QList<QUrl>& urls, const std::optional<QLocale>& locale) {
    QStringList names;
    for (const QUrl& url : urls) {
        if (url.isLocalFile() && !ExternalFileRouter::classify(url)) {
            names << QFileInfo(url.toLocalFile()).fileName();
        }
    }
    // Must come before the key is chosen: zero names would otherwise take the plural text and list
    // nothing.
    if (names.isEmpty()) {
        return {};
    }
    // The English text doubles as the lookup key, and %@ marks where the joined names go.
    const QString key = names.size() == 1
                            ? QStringLiteral(QT_TRANSLATE_NOOP(
                                  "Localizable",
                                  "No Brimvale tool opens “%@”. Brimvale opens PDFs, office documents, "
                                  "mind maps, whiteboards, Markdown notes and archives."))
                            : QStringLiteral(QT_TRANSLATE_NOOP(
                                  "Localizable",
                                  "No Brimvale tool opens these files: %@. Brimvale opens PDFs, office "
                                  "documents, mind maps, whiteboards, Markdown notes and archives."));
    const QString format =
        locale ? localizedStringForLocale(key, *locale) : localizedStringForAppLanguage(key);
    return formatLocalized(format, {LocalizedArgument(names.join(QStringLiteral(", ")))});
}

}  // namespace

QString refusedFilesSentence(const QList<QUrl>& urls) {
    return sentence(urls, std::nullopt);
}

QString refusedFilesSentence(const QList<QUrl>& urls, const QLocale& locale) {
    return sentence(urls, locale);
}

}  // namespace brimvale
