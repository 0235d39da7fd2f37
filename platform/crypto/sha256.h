#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

namespace brimvale {

// SHA-256 digests, in one call or fed part by part. A hasher is not thread-safe; a moved-from
// hasher may only be destroyed or assigned to. A copy carries the running state, so the digest of
// the bytes so far can be read from a copy while the original goes on.
class Sha256 {
public:
    static constexpr qsizetype kDigestSize = 32;

    static QByteArray hash(QByteArrayView data);
    // The digest as 64 lowercase hexadecimal digits, the form peers exchange.
    static QString hexDigest(QByteArrayView data);

    Sha256();
    Sha256(const Sha256& other);
    Sha256& operator=(const Sha256& other);
    Sha256(Sha256&& other) noexcept;
    Sha256& operator=(Sha256&& other) noexcept;
    ~Sha256();

    void update(QByteArrayView data);

    // The digest of everything given since construction or the previous finalize(); the hasher
    // then starts over, empty.
    QByteArray finalize();
    // The digest of everything given so far, in lowercase hexadecimal; the hasher keeps going.
    QString currentHexDigest() const;

private:
    struct Context;
    std::unique_ptr<Context> context_;
};

}  // namespace brimvale
