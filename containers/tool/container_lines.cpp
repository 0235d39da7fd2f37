/*
 * Joins, trims and splits batches of lines held as one string plus a count. The count, not the
 * text, tells whether there are lines, since one empty line also has an empty text.
 */
#include "containers/tool/container_lines.h"

namespace brimvale {

void ContainerLines::append(QStringView line) {
    if (count > 0) {
        text += u'\n';
    }
    text += line;
    ++count;
}

void ContainerLines::append(const ContainerLines& more) {
    if (more.count == 0) {
        return;
    }
    if (count == 0) {
        text = more.text;
    } else {
        text += u'\n';
        text += more.text;
    }
    count += more.count;
}

qsizetype ContainerLines::keepNewest(qsizetype limit) {
    if (count <= limit) {
        return 0;
    }
    if (limit <= 0) {
        // The extra one stands for the last line's feed, which the text does not store: "a\nb"
        // gives 4.
        const qsizetype cut = text.size() + 1;
        text.clear();
        count = 0;
        return cut;
    }
    // The kept part starts after the line feed that ends the last dropped line; counted from
    // whichever end is nearer.
    const QStringView all(text);
    const qsizetype dropped = count - limit;
    qsizetype cut = 0;
    // With "a\nbb\nc" and a limit of 2, one line is dropped: cut becomes 2 and "bb\nc" stays.
    if (dropped <= limit) {
        for (qsizetype i = 0; i < dropped; ++i) {
            cut = all.indexOf(u'\n', cut) + 1;
        }
    } else {
        qsizetype from = all.size();
        for (qsizetype i = 0; i < limit; ++i) {
            from = all.lastIndexOf(u'\n', from - 1);
        }
        cut = from + 1;
    }
    text.remove(0, cut);
    count = limit;
    return cut;
}

QStringList ContainerLines::lines() const {
    QStringList all;
    all.reserve(count);
    forEachLine([&all](QStringView line) { all.append(line.toString()); });
    return all;
}

}  // namespace brimvale
