#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

// Documents for the PDF tests, made by programs we did not write, and the outside checkers that
// read our results. A tool that fails or is missing fails the test.
namespace brimvale::testing {

// A PDF of `pages` text pages ("Page N" and three body lines) written by cairo into `folder`.
QString makeTextPagesPdf(const QString& folder, int pages, const QString& name = QStringLiteral("text.pdf"));

// A PDF of photo-like images written by cairo into `folder`: page 1 a 3000 x 2000 colour image,
// page 2 a 1200 x 800 grey one, page 3 the image of page 1 again, page 4 a 100 x 100 colour image.
QString makeImagePagesPdf(const QString& folder, const QString& name = QStringLiteral("images.pdf"));

// A one-page form written by reportlab into `folder`: text field "name", check box "agree", radio
// group "size" (small, large), combo box "colour" (Red r, Green g, Blue b; r chosen) and the
// multi-select list box "fruits" of ten (Banana chosen), under the heading `title`. With a
// `labelPrefix`, the page is labelled with it and the number 1, and the document has an open
// outline: `title` holding "Fields", both leading to the page.
QString makeFormPdf(const QString& folder, const QString& name = QStringLiteral("form.pdf"),
                    const QString& title = QStringLiteral("Order form"),
                    const QString& labelPrefix = QString());

// Three pages written by reportlab into `folder` with the outline "Chapter 1" (page 1, open, holding
// "Section 1.1" on page 2) and "Chapter 2" (page 3), a link on page 1 to page 2 and one on page 3
// to page 1; each page's heading is "<prefix> page N".
QString makeOutlinedPdf(const QString& folder, const QString& name = QStringLiteral("outlined.pdf"),
                        const QString& prefix = QStringLiteral("Part"));

// A tagged PDF written by LibreOffice (`soffice --headless`, tagging on) into `folder`: one page
// with the heading "Field notes", the paragraphs "The river rose two feet overnight." and "Nobody
// saw the heron today.", the heading "Equipment" and the paragraph "Bring waders, a rope and the
// blue notebook.", each a marked-content sequence (MCID 0 to 4) of the structure tree. LibreOffice
// takes seconds to start: make it once per suite. Its profile lives in `folder` too.
QString makeTaggedPdf(const QString& folder, const QString& name = QStringLiteral("tagged.pdf"));

// A PDF written with qpdf whose pages show `contents` (one content stream each, as given) over
// one shared resource dictionary `resources` (PDF syntax). Each entry of `forms` becomes a form
// XObject without resources of its own (it inherits the page's) under /XObject with its name.
QByteArray makeContentPdf(const QList<QByteArray>& contents,
                          const QByteArray& resources =
                              "<< /Font << /F1 << /Type /Font /Subtype /Type1 "
                              "/BaseFont /Helvetica >> >> >>",
                          const QList<std::pair<QByteArray, QByteArray>>& forms = {});

// One image of a page as `pdfimages -list` reports it.
struct ListedImage {
    int page = 0;
    int width = 0;
    int height = 0;
    QString color;
    int components = 0;
    QString encoding;
    int object = 0;
};
std::vector<ListedImage> listImages(const QString& path);

// Runs an outside program and returns its standard output; a start failure or an exit code not
// in `acceptedCodes` fails the test (the output is returned either way).
QByteArray runTool(const QString& program, const QStringList& arguments, QList<int> acceptedCodes = {0});

// `qpdf --check` passes on the file.
bool qpdfCheckPasses(const QString& path);

// Each form field's full name and value as `qpdf --json` reports them ("u:" before text).
QMap<QString, QString> formFieldValues(const QString& path);

// The rotation of a page as pdfinfo reports it, inherited /Rotate included (0 when none).
int pageRotation(const QString& path, int pageIndex);

}  // namespace brimvale::testing
