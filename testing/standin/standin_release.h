#pragma once

#include "platform/crypto/ed25519.h"

#include <QByteArray>
#include <QString>

namespace brimvale::testing {

// The release the stand-in's update feed offers: a small package signed the way real packages
// are ("Brimvale update package v1", a line feed, the package's SHA-256), with a key of its own.
// Only tests and local runs trust that key (they hand its public half to the installer); the
// application's built-in release key is never this one.
struct StandInRelease {
    // The key the stand-in signs its packages with.
    static const Ed25519::PrivateKey& signingKey();
    // The package's bytes for a version (a marked text file; never run).
    static QByteArray package(const QString& version);
    // The lower-case hexadecimal SHA-256 of `bytes`.
    static QString sha256Hex(const QByteArray& bytes);
    // The ".sig" file of `bytes`: the signature in standard base64 and a line feed.
    static QByteArray signatureFile(const QByteArray& bytes);
    // The path the package is served at ("/downloads/brimvale-<version>-<arch>.AppImage").
    static QString packagePath(const QString& version, const QString& architecture);
};

}  // namespace brimvale::testing
