/*
 * Holds the packaging files against the router: each name ending the router takes must lead to a
 * MIME type that the desktop entry lists. The types come from Qt's MIME database and from the
 * globs in our own MIME file, and one match among them is enough. A new ending in the router
 * therefore fails here until the packaging covers it.
 */
#include "app/routing/external_file_router.h"

#include <QFile>
#include <QMimeDatabase>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace brimvale {
namespace {

QStringList desktopMimeTypes() {
    QFile entry(QStringLiteral(BRIMVALE_PACKAGING_DIR "/brimvale.desktop"));
    EXPECT_TRUE(entry.open(QIODevice::ReadOnly));
    for (const QByteArray& line : entry.readAll().split('\n')) {
        if (line.startsWith("MimeType=")) {
            // Drops the nine characters of "MimeType=". The list may end in a semicolon, whose
            // empty last part is skipped.
            return QString::fromUtf8(line.mid(9)).split(u';', Qt::SkipEmptyParts);
        }
    }
    return {};
}

// Glob pattern → type of the kinds we declare ourselves.
std::map<QString, QString> ownGlobs() {
    QFile file(QStringLiteral(BRIMVALE_PACKAGING_DIR "/brimvale-mime.xml"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    std::map<QString, QString> globs;
    // Globs sit inside their mime-type element, so the type read last is the one a glob belongs
    // to.
    QString type;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (xml.name() == u"mime-type") {
            type = xml.attributes().value(QLatin1String("type")).toString();
        } else if (xml.name() == u"glob") {
            globs[xml.attributes().value(QLatin1String("pattern")).toString()] = type;
        }
    }
    EXPECT_FALSE(xml.hasError()) << qPrintable(xml.errorString());
    return globs;
}

// A file manager offers Brimvale only for the types its desktop entry lists, so every name the
// router takes must map to one of them.
TEST(DesktopEntry, ListsATypeForEveryFileTheRouterTakes) {
    const QStringList listed = desktopMimeTypes();
    const auto globs = ownGlobs();
    const QMimeDatabase database;
    for (const QString& ending : ExternalFileRouter::takenNameEndings()) {
        const QString fileName = QStringLiteral("a.") + ending;
        const std::string name = fileName.toStdString();
        // The file need not exist, because the router goes by the name when the look-up finds
        // nothing.
        ASSERT_TRUE(
            ExternalFileRouter::classify(QUrl::fromLocalFile(QStringLiteral("/tmp/") + fileName)).has_value())
            << name;
        QStringList candidates;
        // Aliases count as well, since the entry may list a type under either name.
        for (const QMimeType& type : database.mimeTypesForFileName(fileName)) {
            candidates << type.name() << type.aliases();
        }
        // Cuts at the first dot, so "a.tar.gz" looks for "*.tar.gz" and not "*.gz".
        const auto own = globs.find(QStringLiteral("*.") + fileName.section(u'.', 1));
        if (own != globs.end()) {
            candidates << own->second;
        }
        const bool offered = std::any_of(candidates.begin(), candidates.end(),
                                         [&](const QString& c) { return listed.contains(c); });
        EXPECT_TRUE(offered) << name << " maps to " << qPrintable(candidates.join(u", "));
    }
}

// Desktops look up the handler of a URL scheme as a MIME type of this form, so the callback
// depends on this one entry.
TEST(DesktopEntry, ClaimsTheSignInCallbackScheme) {
    EXPECT_TRUE(desktopMimeTypes().contains(u"x-scheme-handler/com.brimvale.brimvale.auth"));
}

}  // namespace
}  // namespace brimvale
