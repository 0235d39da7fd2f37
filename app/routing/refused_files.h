#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <QUrl>

namespace brimvale {

// What the user reads when files are opened that no tool takes (a JSON or plain-text file, a
// folder): empty when every local file among `urls` has a tool; other schemes are not files.
// In the app's language, or in `locale`'s (before the settings are read).
QString refusedFilesSentence(const QList<QUrl>& urls);
QString refusedFilesSentence(const QList<QUrl>& urls, const QLocale& locale);

}  // namespace brimvale
