/*
 * Answers a custom scheme's requests with files from one folder. requestStarted hands the host and
 * decoded path to resolve, which either names an existing file or refuses, and the reply carries
 * the type contentType finds. That same table also decides what may be served: a file whose
 * extension is not in it is refused.
 */
#include "platform/web/canvas_scheme_handler.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include <map>

namespace brimvale {

CanvasSchemeHandler::CanvasSchemeHandler(std::optional<QString> directory, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), directory_(std::move(directory)) {}

void CanvasSchemeHandler::registerScheme(const QByteArray& name, bool corsEnabled) {
    // For an unknown name Qt returns a scheme with an empty name, so equality means it is already
    // registered.
    if (QWebEngineUrlScheme::schemeByName(name).name() == name) {
        return;
    }
    QWebEngineUrlScheme scheme(name);
    // Host syntax gives addresses a host part without a port or user information; resolve depends
    // on it to find "app".
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    QWebEngineUrlScheme::Flags flags = QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme |
                                       QWebEngineUrlScheme::LocalAccessAllowed;
    if (corsEnabled) {
        flags |= QWebEngineUrlScheme::CorsEnabled;
    }
    scheme.setFlags(flags);
    // Registration takes the scheme as it is now, so syntax and flags have to be set before.
    QWebEngineUrlScheme::registerScheme(scheme);
}

QByteArray CanvasSchemeHandler::contentType(const QString& fileName) {
    // Extensions compare exactly: "A.WOFF2" is not a font here. Text types carry their charset,
    // as the pages are UTF-8 and Qt 6.4 has no other way to say so.
    static const std::map<QString, QByteArray> kTypes = {
        {QStringLiteral("html"), "text/html; charset=utf-8"},
        {QStringLiteral("js"), "text/javascript; charset=utf-8"},
        {QStringLiteral("css"), "text/css; charset=utf-8"},
        {QStringLiteral("json"), "application/json"},
        {QStringLiteral("svg"), "image/svg+xml"},
        {QStringLiteral("png"), "image/png"},
        {QStringLiteral("ico"), "image/x-icon"},
        {QStringLiteral("ttf"), "font/ttf"},
        {QStringLiteral("otf"), "font/otf"},
        {QStringLiteral("woff"), "font/woff"},
        {QStringLiteral("woff2"), "font/woff2"},
        {QStringLiteral("dic"), "text/plain"},
        {QStringLiteral("aff"), "text/plain"},
        {QStringLiteral("txt"), "text/plain"},
    };
    // Only the last path piece counts, so a dot in a folder name is not taken for an extension.
    const QString name = fileName.section(QLatin1Char('/'), -1);
    // Without this, a file named just "html" would pass as its own extension, because section
    // returns the whole text when there is no separator.
    if (!name.contains(QLatin1Char('.'))) {
        return {};
    }
    const auto found = kTypes.find(name.section(QLatin1Char('.'), -1));
    return found == kTypes.end() ? QByteArray() : found->second;
}

std::optional<QString> CanvasSchemeHandler::resolve(const QString& directory, const QString& host, const QString& path) {
    if (host != QLatin1String("app")) {
        return std::nullopt;
    }
    // Cleaned once, without a trailing slash, so that the prefix and parent comparisons below
    // match cleaned file paths.
    const QString folder = QDir::cleanPath(directory);
    static const QString kOfficePrefix = QStringLiteral("/office-apps/");
    QString file;
    if (path.startsWith(kOfficePrefix)) {
        // "/office-apps/<app>/<path>": every piece checked before any file is touched.
        const QStringList pieces = path.split(QLatin1Char('/'));
        static const QStringList kApps = {QStringLiteral("documents"), QStringLiteral("spreadsheet"),
                                          QStringLiteral("presentation")};
        // The leading slash makes an empty first piece: "/office-apps/documents/index.html" splits
        // into four, with the app at index 2.
        if (pieces.size() < 4 || !kApps.contains(pieces.at(2))) {
            return std::nullopt;
        }
        // Starts after that empty piece. Dot pieces must be refused before cleanPath, which would
        // fold "documents/../spreadsheet" into another valid app path unnoticed. A trailing or
        // doubled slash shows up as an empty piece.
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            const QString& piece = pieces.at(i);
            if (piece.isEmpty() || piece == QLatin1String(".") || piece == QLatin1String("..") ||
                piece.contains(QLatin1Char('\\'))) {
                return std::nullopt;
            }
        }
        file = QDir::cleanPath(folder + QLatin1Char('/') + pieces.mid(1).join(QLatin1Char('/')));
        // The cleaned result must still lie below the office folder.
        if (!file.startsWith(folder + kOfficePrefix)) {
            return std::nullopt;
        }
    } else {
        // One name and one dot, with no further slash: "/Main-2_x.js" matches, "/a.b.js" and
        // "/sub/index.html" do not.
        static const QRegularExpression flat(QStringLiteral("^/[A-Za-z0-9_-]+\\.(html|js|css)$"));
        if (!flat.match(path).hasMatch()) {
            return std::nullopt;
        }
        file = QDir::cleanPath(folder + path);
        if (QFileInfo(file).path() != folder) {
            return std::nullopt;
        }
    }
    // The type is checked first, so an unlisted extension is refused without asking the file
    // system; isFile then refuses folders and missing files.
    if (contentType(file).isEmpty() || !QFileInfo(file).isFile()) {
        return std::nullopt;
    }
    return file;
}

void CanvasSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    const QUrl url = job->requestUrl();
    // Full decoding turns "%2e%2e" into ".." before resolve checks the pieces.
    const std::optional<QString> file =
        directory_ ? resolve(*directory_, url.host(), url.path(QUrl::FullyDecoded)) : std::nullopt;
    QFile source(file.value_or(QString()));
    // A refused path and an unreadable file fail alike, so the page cannot tell them apart.
    if (!file || !source.open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The job reads the body after this function returns, so the buffer is a child of the job and
    // goes with it.
    auto* body = new QBuffer(job);
    body->setData(source.readAll());
    body->open(QIODevice::ReadOnly);
    job->reply(contentType(*file), body);
}

}  // namespace brimvale
