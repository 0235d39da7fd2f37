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
    return {error.message(), forPeer + QLatin1Char('.')};
}

}  // namespace brimvale
