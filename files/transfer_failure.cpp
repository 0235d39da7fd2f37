#include "files/transfer_failure.h"

#include "core/file_error.h"

#include <cerrno>
#include <cstring>

namespace brimvale {
namespace {

// Names longer than this are cut, so the sentence stays within what the peer keeps of it.
constexpr qsizetype kMaxItemCharacters = 120;

QString quoted(const QString& item) {
    const QString shown =
        item.size() > kMaxItemCharacters ? item.left(kMaxItemCharacters - 1) + QChar(0x2026) : item;
    return QLatin1Char('"') + shown + QLatin1Char('"');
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
    const QString shown =
        item.size() > kMaxItemCharacters ? item.left(kMaxItemCharacters - 1) + QChar(0x2026) : item;
    return QString::fromUtf8(sentence).replace(QLatin1String("%1"), shown);
}

}  // namespace

TransferFailure TransferFailure::of(const Error& error, const QString& item, bool writing) {
    const auto* file = dynamic_cast<const FileError*>(&error);
    if (file == nullptr) {
        return {error.message(), error.message()};
    }
    const QString what = item.isEmpty() ? QStringLiteral("the transfer") : quoted(item);
    if (isOutOfSpace(file->code())) {
        return {QStringLiteral("This computer has no space left for %1.").arg(what),
                QStringLiteral("The other device has no space left for %1.").arg(what)};
    }
    QString forPeer = writing ? QStringLiteral("The other device could not save %1").arg(what)
                              : QStringLiteral("The other device could not read %1").arg(what);
    if (file->code() != 0) {
        forPeer += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(file->code())));
    }
    if (!writing && !item.isEmpty()) {
        return {readFailureSentence(file->code(), item), forPeer + QLatin1Char('.')};
    }
    return {error.message(), forPeer + QLatin1Char('.')};
}

}  // namespace brimvale
