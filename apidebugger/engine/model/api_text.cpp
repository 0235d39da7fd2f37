#include "apidebugger/engine/model/api_text.h"

#include <QDir>

namespace brimvale {

bool apiIsBlank(QChar c) {
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QString apiTrimBlanks(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && apiIsBlank(text.at(start))) {
        ++start;
    }
    while (end > start && apiIsBlank(text.at(end - 1))) {
        --end;
    }
    return text.mid(start, end - start);
}

QString apiExpandTilde(const QString& path) {
    if (path == QLatin1String("~")) {
        return QDir::homePath();
    }
    if (path.startsWith(QLatin1String("~/"))) {
        return QDir::homePath() + path.mid(1);
    }
    return path;
}

}  // namespace brimvale
