#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace brimvale {

// Whole output lines travelling together: the lines joined with line feeds (a line never holds
// one) and how many there are. A chatty tool's lines go from the reader to the log in one
// string per read instead of one per line. A count of one with an empty text is one empty line.
struct ContainerLines {
    QString text;
    qsizetype count = 0;

    bool isEmpty() const { return count == 0; }
    void append(QStringView line);
    void append(const ContainerLines& more);
    // Drops the oldest lines so that at most `limit` remain; returns the UTF-16 code units cut,
    // each dropped line's line feed included.
    qsizetype keepNewest(qsizetype limit);
    QStringList lines() const;
    // Calls `visit` with each line in order.
    template <typename Visit>
    void forEachLine(Visit&& visit) const;
};

template <typename Visit>
void ContainerLines::forEachLine(Visit&& visit) const {
    if (count == 0) {
        return;
    }
    const QStringView all(text);
    qsizetype start = 0;
    for (qsizetype end = all.indexOf(u'\n'); end >= 0; end = all.indexOf(u'\n', start)) {
        visit(all.sliced(start, end - start));
        start = end + 1;
    }
    visit(all.sliced(start));
}

}  // namespace brimvale
