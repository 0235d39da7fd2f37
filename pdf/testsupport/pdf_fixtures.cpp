/*
 * Makes sample PDFs and reads PDFs back through outside programs. The script-based makers join the
 * file name to the folder, pass that path to a Python script and return it, while makeContentPdf
 * builds its document with qpdf in memory and writes no file. Programs are run by runTool, which
 * records a test failure without stopping the test, except in qpdfCheckPasses, which starts its
 * own process so that a bad file becomes a false result. The readers split the captured output
 * into lines and words or parse it as JSON.
 */
#include "pdf/testsupport/pdf_fixtures.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace brimvale::testing {

QString makeTextPagesPdf(const QString& folder, int pages, const QString& name) {
    const QString path = QDir(folder).filePath(name);
    // The script path is made by joining adjacent string literals, so BRIMVALE_PDF_TESTDATA must
    // be a macro that expands to a literal. A failing script only records a failure, so the path
    // returned below may name no file.
    runTool(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(BRIMVALE_PDF_TESTDATA "/make_text_pages.py"), path, QString::number(pages)});
    return path;
}

QString makeImagePagesPdf(const QString& folder, const QString& name) {
    const QString path = QDir(folder).filePath(name);
    runTool(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(BRIMVALE_PDF_TESTDATA "/make_image_pages.py"), path});
    return path;
}

QString makeFormPdf(const QString& folder, const QString& name, const QString& title,
                    const QString& labelPrefix) {
    const QString path = QDir(folder).filePath(name);
    QStringList arguments{QStringLiteral(BRIMVALE_PDF_TESTDATA "/make_form.py"), path, title};
    // An empty prefix is left out instead of being passed as a blank argument, so the script gets
    // either two or three arguments after its own name.
    if (!labelPrefix.isEmpty()) {
        arguments.append(labelPrefix);
    }
    runTool(QStringLiteral("/usr/bin/python3"), arguments);
    return path;
}

QString makeOutlinedPdf(const QString& folder, const QString& name, const QString& prefix) {
    const QString path = QDir(folder).filePath(name);
    runTool(QStringLiteral("/usr/bin/python3"), {QStringLiteral(BRIMVALE_PDF_TESTDATA "/make_outlined.py"), path, prefix});
    return path;
}

QString makeTaggedPdf(const QString& folder, const QString& name) {
    const QString path = QDir(folder).filePath(name);
    runTool(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(BRIMVALE_PDF_TESTDATA "/make_tagged.py"), path,
             QDir(folder).filePath(QStringLiteral("libreoffice-profile"))});
    return path;
}

QByteArray makeContentPdf(const QList<QByteArray>& contents, const QByteArray& resources,
                          const QList<std::pair<QByteArray, QByteArray>>& forms) {
    QPDF pdf;
    pdf.emptyPDF();
    // Made indirect so that the pages refer to one resource object; a form added below is
    // therefore reachable from each of them.
    auto shared = pdf.makeIndirectObject(QPDFObjectHandle::parse(resources.toStdString()));
    if (!forms.isEmpty()) {
        // An /XObject dictionary already in `resources` is extended, and a form whose name is
        // taken replaces the old entry.
        auto xobjects =
            shared.hasKey("/XObject") ? shared.getKey("/XObject") : QPDFObjectHandle::newDictionary();
        for (const auto& [name, content] : forms) {
            auto form = QPDFObjectHandle::newStream(&pdf, content.toStdString());
            form.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
            form.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
            form.getDict().replaceKey("/BBox", QPDFObjectHandle::parse("[0 0 612 792]"));
            xobjects.replaceKey("/" + name.toStdString(), form);
        }
        shared.replaceKey("/XObject", xobjects);
    }
    QPDFPageDocumentHelper pages(pdf);
    for (const QByteArray& content : contents) {
        auto page =
            pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 612 792] >>"));
        page.replaceKey("/Resources", shared);
        page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content.toStdString()));
        pages.addPage(QPDFPageObjectHelper(page), false);
    }
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.write();
    auto buffer = writer.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()),
                      static_cast<qsizetype>(buffer->getSize()));
}

std::vector<ListedImage> listImages(const QString& path) {
    std::vector<ListedImage> images;
    const QByteArray listing = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    // page num type width height color comp bpc enc interp object generation ...
    for (const QByteArray& line : listing.split('\n')) {
        // simplified() squeezes the column padding to single blanks, so the indexes below are
        // column positions: a row starting "2 1 image 1200 800 gray 1 8" gives page 2, width 1200,
        // height 800, colour "gray" and 1 component.
        const QList<QByteArray> words = line.simplified().split(' ');
        bool numbered = false;
        const int page = words.value(0).toInt(&numbered);
        // The heading, the dashed rule and the empty piece after the last newline don't start with
        // a number; eleven words are the fewest for which words[10] exists.
        if (!numbered || words.size() < 11) {
            continue;
        }
        images.push_back({page, words[3].toInt(), words[4].toInt(), QString::fromLatin1(words[5]),
                          words[6].toInt(), QString::fromLatin1(words[8]), words[10].toInt()});
    }
    return images;
}

QByteArray runTool(const QString& program, const QStringList& arguments, QList<int> acceptedCodes) {
    QProcess process;
    // Standard error stays apart so that a tool's warnings can't mix with the output callers
    // parse; it is read only for the failure message.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        ADD_FAILURE() << "could not start " << program.toStdString();
        return {};
    }
    // Gives the child end of file on its standard input, so a tool that reads it doesn't wait
    // forever.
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
    // qpdf exits with 3 when it has warnings but no errors, so a file with warnings counts as not
    // passing.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QMap<QString, QString> formFieldValues(const QString& path) {
    const QJsonObject json =
        QJsonDocument::fromJson(runTool(QStringLiteral("qpdf"), {QStringLiteral("--json"), path})).object();
    QMap<QString, QString> values;
    for (const auto& field :
         json.value(QStringLiteral("acroform")).toObject().value(QStringLiteral("fields")).toArray()) {
        const QJsonObject object = field.toObject();
        // toString() gives an empty string for a JSON value that isn't a string, such as the array
        // of a multiple selection. If a full name comes twice, the later value replaces the
        // earlier.
        values.insert(object.value(QStringLiteral("fullname")).toString(),
                      object.value(QStringLiteral("value")).toString());
    }
    return values;
}

int pageRotation(const QString& path, int pageIndex) {
    // pdfinfo resolves /Rotate through the page tree, as a viewer shows it.
    const QString number = QString::number(pageIndex + 1);
    const QByteArray info = runTool(QStringLiteral("pdfinfo"),
                                    {QStringLiteral("-f"), number, QStringLiteral("-l"), number, path});
    for (const QByteArray& line : info.split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        // For index 0 the line looks like "Page 1 rot: 90" once its padding is squeezed, and 90 is
        // returned. The third word tells it from the line with the page's size.
        if (words.size() >= 4 && words[0] == "Page" && words[1] == number.toUtf8() && words[2] == "rot:") {
            return words[3].toInt();
        }
    }
    ADD_FAILURE() << "no page " << pageIndex << " in " << path.toStdString();
    return -1;
}

}  // namespace brimvale::testing
