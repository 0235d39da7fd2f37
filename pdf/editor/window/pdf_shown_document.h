#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QSize>

class QPdfDocument;

namespace brimvale {

// A document as the reader and the page grid show it: Qt PDF over the drawing copy of the
// document's bytes (form widgets as stamps, as Qt PDF fills no forms) and pages rendered with
// their annotations. Main thread; owned by the view that shows it.
class PDFShownDocument : public QObject {
    Q_OBJECT

public:
    explicit PDFShownDocument(QObject* parent = nullptr);
    ~PDFShownDocument() override;

    // Shows `data` from now on; the same bytes again (shared, not copied) change nothing.
    // Whether anything was loaded anew.
    bool show(const QByteArray& data);
    // The bytes last shown.
    const QByteArray& shownBytes() const { return shownBytes_; }
    // The page drawn at `size` pixels, annotations included.
    QImage render(int page, const QSize& size) const;
    // Only the part `clip` (in the pixels of the page drawn at `size`) of the page: what a page
    // too large to draw whole shows of itself.
    QImage render(int page, const QSize& size, const QRect& clip) const;
    QPdfDocument& document() const { return *document_; }

private:
    QPdfDocument* document_;
    QBuffer buffer_;
    QByteArray shownBytes_;
};

}  // namespace brimvale
