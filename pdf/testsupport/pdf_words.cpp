/*
 * Reads the text of an in-memory PDF by writing it to a fixed file name in the given folder and
 * running pdftotext on it. popplerWords takes one page's words with their boxes, which popplerWord
 * then searches, while popplerText takes the text of the whole document. Calls that share a folder
 * overwrite each other's file.
 */
#include "pdf/testsupport/pdf_words.h"

#include "pdf/testsupport/pdf_fixtures.h"
#include "testing/support/test_files.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace brimvale::testing {

std::vector<PopplerWord> popplerWords(const QByteArray& document, const QString& folder, int page) {
    const QString path = QDir(folder).filePath(QStringLiteral("words.pdf"));
    writeFile(path, document);
    const QString number = QString::number(page + 1);
    const QString html = QString::fromUtf8(
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), number,
                                              QStringLiteral("-l"), number, path, QStringLiteral("-")}));
    double height = 792;
    const QRegularExpression pageSize(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\""));
    if (const auto match = pageSize.match(html); match.hasMatch()) {
        height = match.captured(2).toDouble();
    }
    std::vector<PopplerWord> words;
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto match = it.next();
        const double left = match.captured(1).toDouble();
        // pdftotext measures y down from the page's top, so it is flipped: on a page 792 high,
        // yMin 72 and yMax 84 become 720 and 708. The box starts at the lower value to keep its
        // height positive, so QRectF::top() is the word's lower edge on the page.
        const double top = height - match.captured(2).toDouble();
        const double right = match.captured(3).toDouble();
        const double bottom = height - match.captured(4).toDouble();
        QString text = match.captured(5);
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        words.push_back({text, QRectF(QPointF(left, bottom), QPointF(right, top))});
    }
    return words;
}

PopplerWord popplerWord(const std::vector<PopplerWord>& words, const QString& text) {
    for (const auto& word : words) {
        if (word.text == text) {
            return word;
        }
    }
    ADD_FAILURE() << "no word " << text.toStdString();
    return {};
}

QString popplerText(const QByteArray& document, const QString& folder) {
    // This is also makeTextPagesPdf's default name, so a document made under it in the same folder
    // is replaced.
    const QString path = QDir(folder).filePath(QStringLiteral("text.pdf"));
    writeFile(path, document);
    EXPECT_TRUE(qpdfCheckPasses(path));
    return QString::fromUtf8(runTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")})).simplified();
}

}  // namespace brimvale::testing
