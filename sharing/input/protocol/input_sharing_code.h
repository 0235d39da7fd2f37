#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace brimvale {

// A pairing code: 5 characters (the current form) or 10 (the older form, which selects the older
// key exchange), each from a 32-character alphabet without 0, 1, I and O. A plain value.
class InputSharingCode {
public:
    static inline const QByteArray kAlphabet = QByteArrayLiteral("23456789ABCDEFGHJKLMNPQRSTUVWXYZ");
    static constexpr qsizetype kLength = 5;
    static constexpr qsizetype kOlderLength = 10;

    // Whitespace anywhere is dropped, letters count in either case; a hyphen may only join the
    // two halves of a 10-character code. No code for anything else.
    static std::optional<InputSharingCode> parse(const QString& typed);
    // A new random 5-character code from the system's secure random source.
    static InputSharingCode generate();

    const QByteArray& bytes() const { return bytes_; }
    QString text() const { return QString::fromUtf8(bytes_); }
    bool isOlderForm() const { return bytes_.size() == kOlderLength; }

    friend bool operator==(const InputSharingCode&, const InputSharingCode&) = default;

private:
    explicit InputSharingCode(QByteArray bytes) : bytes_(std::move(bytes)) {}

    QByteArray bytes_;
};

}  // namespace brimvale
