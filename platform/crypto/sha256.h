#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <memory>

namespace brimvale {

// SHA-256 digests, in one call or fed part by part. A hasher is not thread-safe; a moved-from
// hasher may only be destroyed or assigned to.
class Sha256 {
public:
    static constexpr qsizetype kDigestSize = 32;

    static QByteArray hash(QByteArrayView data);

    Sha256();
    Sha256(Sha256&& other) noexcept;
    Sha256& operator=(Sha256&& other) noexcept;
    ~Sha256();

    void update(QByteArrayView data);

    // The digest of everything given since construction or the previous finalize(); the hasher
    // then starts over, empty.
    QByteArray finalize();

private:
    struct Context;
    std::unique_ptr<Context> context_;
};

}  // namespace brimvale
