#include "platform/web/canvas_scheme_handler.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace brimvale {

CanvasSchemeHandler::CanvasSchemeHandler(std::optional<QString> directory, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), directory_(std::move(directory)) {}

void CanvasSchemeHandler::registerScheme(const QByteArray& name) {
    if (QWebEngineUrlScheme::schemeByName(name).name() == name) {
        return;
    }
    QWebEngineUrlScheme scheme(name);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme |
                    QWebEngineUrlScheme::LocalAccessAllowed | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

QByteArray CanvasSchemeHandler::contentType(const QString& fileName) {
    const QString extension = fileName.section(QLatin1Char('.'), -1).toLower();
    if (extension == QLatin1String("html")) {
        return "text/html; charset=utf-8";
    }
    if (extension == QLatin1String("js")) {
        return "text/javascript; charset=utf-8";
    }
    if (extension == QLatin1String("css")) {
        return "text/css; charset=utf-8";
    }
    if (extension == QLatin1String("json")) {
        return "application/json";
    }
    if (extension == QLatin1String("svg")) {
        return "image/svg+xml";
    }
    if (extension == QLatin1String("png")) {
        return "image/png";
    }
    if (extension == QLatin1String("woff2")) {
        return "font/woff2";
    }
    return {};
}

std::optional<QString> CanvasSchemeHandler::resolve(const QString& directory, const QString& host, const QString& path) {
    if (host != QLatin1String("app")) {
        return std::nullopt;
    }
    static const QString kOfficePrefix = QStringLiteral("/office-apps/");
    QString file;
    if (path.startsWith(kOfficePrefix)) {
        const QStringList parts = path.mid(kOfficePrefix.size()).split(QLatin1Char('/'));
        for (const QString& part : parts) {
            if (part.isEmpty() || part.startsWith(QLatin1Char('.'))) {
                return std::nullopt;
            }
        }
        file = directory + kOfficePrefix + parts.join(QLatin1Char('/'));
    } else {
        static const QRegularExpression flat(QStringLiteral("^/[A-Za-z0-9_-]+\\.(html|js|css)$"));
        if (!flat.match(path).hasMatch()) {
            return std::nullopt;
        }
        file = directory + path;
    }
    if (contentType(file).isEmpty() || !QFile::exists(file)) {
        return std::nullopt;
    }
    return file;
}

void CanvasSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    const QUrl url = job->requestUrl();
    const std::optional<QString> file =
        directory_ ? resolve(*directory_, url.host(), url.path(QUrl::FullyDecoded)) : std::nullopt;
    QFile source(file.value_or(QString()));
    if (!file || !source.open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto* body = new QBuffer(job);
    body->setData(source.readAll());
    body->open(QIODevice::ReadOnly);
    job->reply(contentType(*file), body);
}

}  // namespace brimvale
