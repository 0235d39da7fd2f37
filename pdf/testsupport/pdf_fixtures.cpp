#include "pdf/testsupport/pdf_fixtures.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

namespace brimvale::testing {

QString makeTextPagesPdf(const QString& folder, int pages, const QString& name) {
    const QString path = QDir(folder).filePath(name);
    runTool(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(BRIMVALE_PDF_TESTDATA "/make_text_pages.py"), path, QString::number(pages)});
    return path;
}

QByteArray runTool(const QString& program, const QStringList& arguments, QList<int> acceptedCodes) {
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        ADD_FAILURE() << "could not start " << program.toStdString();
        return {};
    }
    process.closeWriteChannel();
    process.waitForFinished(-1);
    const QByteArray output = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || !acceptedCodes.contains(process.exitCode())) {
        ADD_FAILURE() << program.toStdString() << " " << arguments.join(QLatin1Char(' ')).toStdString()
                      << " ended with " << process.exitCode() << ": "
                      << process.readAllStandardError().toStdString();
    }
    return output;
}

bool qpdfCheckPasses(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    process.waitForFinished(-1);
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

int pageRotation(const QString& path, int pageIndex) {
    // pdfinfo resolves /Rotate through the page tree, as a viewer shows it.
    const QString number = QString::number(pageIndex + 1);
    const QByteArray info = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), number, QStringLiteral("-l"), number, path});
    for (const QByteArray& line : info.split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() >= 4 && words[0] == "Page" && words[1] == number.toUtf8() && words[2] == "rot:") {
            return words[3].toInt();
        }
    }
    ADD_FAILURE() << "no page " << pageIndex << " in " << path.toStdString();
    return -1;
}

}  // namespace brimvale::testing
