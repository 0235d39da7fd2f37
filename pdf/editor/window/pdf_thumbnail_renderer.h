#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QObject>
#include <QSize>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace brimvale {

// Draws the page grid's thumbnails on a thread of its own, so that a document of hundreds of
// pages never holds up the window: the grid says which pages it shows, the most wanted first, and
// each finished thumbnail comes back through `drawn` on the main thread. A newer document or a
// newer wish replaces what was still waiting. Made and used on the main thread; destroying it
// stops the thread after the page it is drawing.
class PDFThumbnailRenderer : public QObject {
    Q_OBJECT

public:
    struct Look {
        QSize pixels;        // the thumbnail's box, in pixels
        double density = 1;  // pixels per point, for the edge and the ring
        int ring = 3;        // the selection ring's width, in points
        QColor highlight;
    };

    explicit PDFThumbnailRenderer(Look look, QObject* parent = nullptr);
    ~PDFThumbnailRenderer() override;

    // The document to draw from now on (the bytes as the reader shows them).
    void setDocument(const QByteArray& data);
    // The pages to draw, in order; pages not named any more are not drawn.
    void want(std::vector<int> pages);
    // Pages wished for and not yet drawn.
    int waiting() const;

Q_SIGNALS:
    // `thumbnail` is the page on white in its box with a faint edge; `ringed` the same with the
    // selection ring.
    void drawn(int page, const QImage& thumbnail, const QImage& ringed);

private:
    void run(std::stop_token stop);

    const Look look_;
    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    QByteArray data_;
    quint64 generation_ = 0;
    std::deque<int> wanted_;
    // Declared last: destroyed first, so the thread ends before what it reads.
    std::jthread thread_;
};

}  // namespace brimvale
