#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QUrl>

#include <optional>

namespace brimvale {

// One deployment of the account service. Its name travels in every request and scopes every
// stored record that exists once per deployment, so records of two deployments never mix.
struct AccountEnvironment {
    QString name;
    // Base address of the service's HTTPS API (scheme and host, no path); paths are appended.
    QUrl origin;

    // "production", at the address built into the application.
    static const AccountEnvironment& production();

    // What the whole application talks to, decided once from the process environment: the
    // deployment named "local" at BRIMVALE_SERVICE_ORIGIN when that variable holds a usable
    // address, else production.
    static const AccountEnvironment& current();

    // A PEM file of certificate authorities to trust besides the system's: BRIMVALE_SERVICE_CA,
    // honoured only when BRIMVALE_SERVICE_ORIGIN selected the local deployment.
    static const std::optional<QString>& trustedAuthorityFile();

    // The rules behind current() and trustedAuthorityFile(), for a given environment.
    static AccountEnvironment resolve(const QProcessEnvironment& environment);
    static std::optional<QString> resolveTrustedAuthorityFile(const QProcessEnvironment& environment);

    // origin as its absolute text, as signed payloads and stored records carry it.
    QString originText() const;

    friend bool operator==(const AccountEnvironment& a, const AccountEnvironment& b) {
        return a.name == b.name && a.origin == b.origin;
    }
};

}  // namespace brimvale
