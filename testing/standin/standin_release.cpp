/*
 * Derives its results from the arguments and one fixed key, so a given version yields the same
 * package and digest on each call. signatureFile() signs a text built from sha256Hex(), not the
 * package bytes themselves.
 */
#include "testing/standin/standin_release.h"

#include <QCryptographicHash>

namespace brimvale::testing {

const Ed25519::PrivateKey& StandInRelease::signingKey() {
    // Made for the stand-in and published with it: it must never sign anything a user runs.
    static const Ed25519::PrivateKey key = Ed25519::PrivateKey::fromSeed(
        QByteArray::fromHex("5374616e642d696e2072656c65617365206b657920666f72207465737473212a"));
    return key;
}

QByteArray StandInRelease::package(const QString& version) {
    return QByteArrayLiteral("Brimvale stand-in release package, not a program.\nversion ") + version.toUtf8() +
           QByteArrayLiteral("\n");
}

QString StandInRelease::sha256Hex(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QByteArray StandInRelease::signatureFile(const QByteArray& bytes) {
    // The digest goes in as 64 hexadecimal characters, not 32 raw bytes. The 64-byte signature
    // then becomes 88 base64 characters, 89 bytes with the line feed.
    const QByteArray message = QByteArrayLiteral("Brimvale update package v1\n") + sha256Hex(bytes).toLatin1();
    return signingKey().sign(message).toBase64() + '\n';
}

QString StandInRelease::packagePath(const QString& version, const QString& architecture) {
    return QStringLiteral("/downloads/brimvale-%1-%2.AppImage").arg(version, architecture);
}

}  // namespace brimvale::testing
