/*
 * Takes the computer's name from the PRETTY_HOSTNAME line of /etc/machine-info, or from the
 * system's host name when the file cannot be opened or gives none.
 */
#include "foundation/connections/computer_name.h"

#include <QFile>
#include <QSysInfo>

namespace brimvale {

namespace {

// Strips one matching pair of outer quotes, then drops each backslash and keeps the character
// after it. A backslash at the very end escapes nothing and stays.
QString unquoted(QStringView value) {
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front()) {
        value = value.mid(1, value.size() - 2);
    }
    QString result;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && i + 1 < value.size()) {
            ++i;
        }
        result.append(value[i]);
    }
    return result;
}

}  // namespace

std::optional<QString> prettyHostName(const QString& machineInfo) {
    std::optional<QString> name;
    for (const auto line : QStringView(machineInfo).split(u'\n')) {
        const auto trimmed = line.trimmed();
        if (trimmed.startsWith(u"PRETTY_HOSTNAME=")) {
            // 16 is the length of "PRETTY_HOSTNAME=". A later line replaces an earlier one, so a
            // final empty value means no name.
            name = unquoted(trimmed.mid(16)).trimmed();
        }
    }
    if (name && name->isEmpty()) {
        return std::nullopt;
    }
    return name;
}

std::optional<QString> localComputerName() {
    QFile file(QStringLiteral("/etc/machine-info"));
    if (file.open(QIODevice::ReadOnly)) {
        // A file far larger than a few settings is not a machine-info file.
        if (auto pretty = prettyHostName(QString::fromUtf8(file.read(64 * 1024)))) {
            return pretty;
        }
    }
    const QString host = QSysInfo::machineHostName().trimmed();
    if (host.isEmpty()) {
        return std::nullopt;
    }
    return host;
}

}  // namespace brimvale
