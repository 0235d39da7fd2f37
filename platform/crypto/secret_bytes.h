#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace brimvale {

// Key material that is overwritten with zeros when its holder lets it go. Every copy is deep, so
// no other QByteArray ever shares this buffer and survives the wipe with the secret still in it.
class SecretBytes {
public:
    SecretBytes() = default;
    explicit SecretBytes(QByteArrayView bytes);
    SecretBytes(const SecretBytes& other);
    SecretBytes& operator=(const SecretBytes& other);
    SecretBytes(SecretBytes&& other) noexcept;
    SecretBytes& operator=(SecretBytes&& other) noexcept;
    ~SecretBytes();

    qsizetype size() const { return bytes_.size(); }
    bool isEmpty() const { return bytes_.isEmpty(); }

    // Valid while this object lives and is not assigned to.
    QByteArrayView view() const { return bytes_; }

    // A copy owned by the caller; this object cannot wipe it.
    QByteArray reveal() const;

    // Overwrites the bytes now and leaves this object empty.
    void wipe() noexcept;

private:
    QByteArray bytes_;
};

}  // namespace brimvale
