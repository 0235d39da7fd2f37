#include "files/transfer_failure.h"

#include "core/file_error.h"

#include <cerrno>
#include <cstring>

namespace brimvale {
namespace {

// Names longer than this are cut, so the sentence stays within what the peer keeps of it.
constexpr qsizetype kMaxItemCharacters = 120;

QString cut(const QString& item) {
    return item.size() > kMaxItemCharacters ? item.left(kMaxItemCharacters - 1) + QChar(0x2026) : item;
}

bool isOutOfSpace(int code) {
    return code == ENOSPC || code == EDQUOT;
}

// What the sender's user reads when a source it chose cannot be read: the item by its path in the
// batch and the reason in our words, not the absolute path and the system's text. Templates of the
// string tables, with the item in "%1".
QString readFailureSentence(int code, const QString& item) {
    const char* sentence = "\u201C%1\u201D could not be sent: it could not be read on this computer.";
    if (code == ENOENT || code == ENOTDIR) {
        sentence = "\u201C%1\u201D could not be sent: it was moved or deleted on this computer.";
    } else if (code == EACCES || code == EPERM) {
        sentence = "\u201C%1\u201D could not be sent: this computer is not allowed to read it.";
    }
    return QString::fromUtf8(sentence).replace(QLatin1String("%1"), cut(item));
}

}  // namespace

TransferFailure TransferFailure::of(const Error& error, const QString& item, bool writing) {
    const auto* file = dynamic_cast<const FileError*>(&error);
    if (file == nullptr) {
        return {error.message(), error.message()};
    }
    // Each form is one key of the string tables, so both sides can say it in their user's language:
    // the item quoted in "%1", the system's reason after it.
    const bool named = !item.isEmpty();
    const QString shown = named ? cut(item) : QString();
    if (isOutOfSpace(file->code())) {
        if (!named) {
            return {QStringLiteral(QT_TRANSLATE_NOOP("Localizable",
                                                     "This computer has no space left for the transfer.")),
                    QStringLiteral(QT_TRANSLATE_NOOP(
                        "Localizable", "The other device has no space left for the transfer."))};
        }
        return {
            QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "This computer has no space left for \"%1\"."))
                .arg(shown),
            QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "The other device has no space left for \"%1\"."))
                .arg(shown)};
    }
    const QString reason =
        file->code() != 0 ? QString::fromLocal8Bit(std::strerror(file->code())) : QString();
    QString forPeer;
    if (named && !reason.isEmpty()) {
        forPeer = writing ? QStringLiteral(QT_TRANSLATE_NOOP("Localizable",
                                                             "The other device could not save \"%1\" (%2)."))
                          : QStringLiteral(QT_TRANSLATE_NOOP("Localizable",
                                                             "The other device could not read \"%1\" (%2)."));
        forPeer = forPeer.arg(shown, reason);
    } else if (named) {
        forPeer =
            writing
                ? QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "The other device could not save \"%1\"."))
                : QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "The other device could not read \"%1\"."));
        forPeer = forPeer.arg(shown);
    } else if (!reason.isEmpty()) {
        forPeer = writing ? QStringLiteral(QT_TRANSLATE_NOOP(
                                "Localizable", "The other device could not save the transfer (%1)."))
                          : QStringLiteral(QT_TRANSLATE_NOOP(
                                "Localizable", "The other device could not read the transfer (%1)."));
        forPeer = forPeer.arg(reason);
    } else {
        forPeer = writing ? QStringLiteral(QT_TRANSLATE_NOOP("Localizable",
                                                             "The other device could not save the transfer."))
                          : QStringLiteral(QT_TRANSLATE_NOOP(
                                "Localizable", "The other device could not read the transfer."));
    }
    if (!writing && named) {
        return {readFailureSentence(file->code(), item), forPeer};
    }
    return {error.message(), forPeer};
}

}  // namespace brimvale
