#pragma once

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <QTemporaryDir>

#include <vector>

namespace brimvale::testing {

// One word as poppler's pdftotext -bbox reads it, in the page's user space (y up).
struct PopplerWord {
    QString text;
    QRectF box;
};

// The words of page `page` (from 0) of the document, read by pdftotext from a file in `folder`.
std::vector<PopplerWord> popplerWords(const QByteArray& document, const QString& folder, int page = 0);
// The first word equal to `text`; fails the test when there is none.
PopplerWord popplerWord(const std::vector<PopplerWord>& words, const QString& text);
// The page's text as pdftotext reads it.
QString popplerText(const QByteArray& document, const QString& folder);

}  // namespace brimvale::testing
