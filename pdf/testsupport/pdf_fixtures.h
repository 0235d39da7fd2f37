#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Documents for the PDF tests, made by programs we did not write, and the outside checkers that
// read our results. A tool that fails or is missing fails the test.
namespace brimvale::testing {

// A PDF of `pages` text pages ("Page N" and three body lines) written by cairo into `folder`.
QString makeTextPagesPdf(const QString& folder, int pages, const QString& name = QStringLiteral("text.pdf"));

// Runs an outside program and returns its standard output; a start failure or an exit code not
// in `acceptedCodes` fails the test (the output is returned either way).
QByteArray runTool(const QString& program, const QStringList& arguments, QList<int> acceptedCodes = {0});

// `qpdf --check` passes on the file.
bool qpdfCheckPasses(const QString& path);

// The rotation of a page as pdfinfo reports it, inherited /Rotate included (0 when none).
int pageRotation(const QString& path, int pageIndex);

}  // namespace brimvale::testing
