#include "core/settings_file_check.h"

#include <QList>
#include <QStringDecoder>

namespace brimvale {
namespace {

// A value as QSettings writes it: quoted pieces with backslash escapes, and when it starts with
// one "@", a typed form that ends with ")".
bool isWholeValue(const QByteArray& value) {
    bool quoted = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\\') {
            if (i + 1 == value.size()) {
                return false;  // an escape cut off
            }
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        }
    }
    if (quoted) {
        return false;
    }
    if (value.startsWith("@") && !value.startsWith("@@")) {
        const qsizetype open = value.indexOf('(');
        return open > 1 && value.endsWith(")");
    }
    return true;
}

bool isUtf8(const QByteArray& line) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(line);  // the conversion is what decodes
    return !utf8.hasError();
}

bool isWholeLine(const QByteArray& line) {
    if (line.isEmpty() || line.startsWith(";") || line.startsWith("#")) {
        return true;
    }
    if (line.startsWith("[")) {
        return line.endsWith("]") && line.size() > 2;
    }
    const qsizetype equals = line.indexOf('=');
    if (equals <= 0) {
        return false;
    }
    return isWholeValue(line.mid(equals + 1).trimmed());
}

}  // namespace

SettingsFileCheck SettingsFileCheck::of(const QByteArray& bytes) {
    SettingsFileCheck check;
    if (bytes.isEmpty()) {
        return check;
    }
    QList<QByteArray> lines = bytes.split('\n');
    // The piece after the last line feed: empty when the file ends as QSettings ends it.
    if (!lines.last().isEmpty()) {
        check.damaged = true;
    }
    lines.removeLast();
    for (const QByteArray& line : lines) {
        const QByteArray bare = line.endsWith('\r') ? line.chopped(1) : line;
        if (line.contains('\0') || !isUtf8(line) || !isWholeLine(bare)) {
            check.damaged = true;
            continue;
        }
        check.readable += line + '\n';
    }
    return check;
}

}  // namespace brimvale
