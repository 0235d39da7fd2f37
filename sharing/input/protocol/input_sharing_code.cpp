#include "sharing/input/protocol/input_sharing_code.h"

#include "platform/crypto/secure_random.h"

namespace brimvale {

namespace {

bool allInAlphabet(const QByteArray& bytes) {
    for (const char c : bytes) {
        if (!InputSharingCode::kAlphabet.contains(c)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<InputSharingCode> InputSharingCode::parse(const QString& typed) {
    QString compact;
    for (const QChar c : typed) {
        if (!c.isSpace()) {
            compact.append(c);
        }
    }
    for (const QChar c : compact) {
        if (c.unicode() > 0x7F) {
            return std::nullopt;
        }
    }
    const QByteArray upper = compact.toLatin1().toUpper();
    QByteArray characters = upper;
    characters.replace('-', QByteArray());
    if (characters.size() == kOlderLength && allInAlphabet(characters)) {
        return InputSharingCode(characters);
    }
    if (characters.size() == kLength && !upper.contains('-') && allInAlphabet(characters)) {
        return InputSharingCode(characters);
    }
    return std::nullopt;
}

InputSharingCode InputSharingCode::generate() {
    QByteArray bytes;
    for (qsizetype i = 0; i < kLength; ++i) {
        bytes.append(kAlphabet.at(static_cast<qsizetype>(SecureRandom::uniform(kAlphabet.size()))));
    }
    return InputSharingCode(bytes);
}

}  // namespace brimvale
