#pragma once

#include <QString>
#include <QWebEngineUrlSchemeHandler>

#include <optional>

namespace brimvale {

// Serves a web tool's own page from one folder (a Qt resource folder such as ":/note-web"): only
// addresses "<scheme>://app/<name>.<html|js|css>" naming a file directly in the folder, and
// "/office-apps/..." below it; everything else, and everything without a folder, fails as a file
// that does not exist. Replies are never cached. Lives on the main thread with its profile.
class CanvasSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT

public:
    explicit CanvasSchemeHandler(std::optional<QString> directory, QObject* parent = nullptr);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

    // The file a request path names in the folder, or none; for tests and the handler.
    static std::optional<QString> resolve(const QString& directory, const QString& host, const QString& path);
    static QByteArray contentType(const QString& fileName);

    // Registers a scheme as a secure, local one with host syntax, CORS-enabled when asked. Must
    // run before the first web view is made; repeated calls are harmless.
    static void registerScheme(const QByteArray& scheme, bool corsEnabled = true);

private:
    std::optional<QString> directory_;
};

}  // namespace brimvale
