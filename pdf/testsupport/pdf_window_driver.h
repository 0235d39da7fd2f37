#pragma once

#include "testing/support/wait_until.h"

#include <QApplication>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include <utility>

namespace brimvale {
class PDFEditorView;
}

namespace brimvale::testing {

// Drives an editor view as a user does, through its widgets: points of a page as shown, drags and
// clicks on the reader, the popovers and sheets it opens, drops on the page grid.
class PDFWindowDriver {
public:
    explicit PDFWindowDriver(PDFEditorView& view) : view_(view) {}

    PDFEditorView& view() const { return view_; }
    QWidget* viewport() const;
    // A point of page `page` as shown (points from its top-left corner) in the reader's viewport.
    QPoint at(double x, double y, int page = 0) const;
    void click(const QPoint& point) const;
    // A press, eight moves and a release on the reader.
    void drag(const QPoint& from, const QPoint& to) const;
    // Types into the text popover that is open and applies it.
    void typeInPopover(const QString& text) const;
    // Draws one stroke across the signature sheet the signature tool opened and uses it.
    void drawSignature() const;

    // A drop on the page grid as the window system delivers it, carrying `text`; whether the grid
    // took it.
    bool dropOnGrid(const QString& text, const QPoint& point) const;
    // The centre of page `page`'s tile in the grid's viewport.
    QPoint tile(int page) const;

    // The first visible top-level widget of type T, waited for.
    template <typename T>
    static T* shown() {
        T* found = nullptr;
        waitUntil([&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* candidate = qobject_cast<T*>(widget); candidate && candidate->isVisible()) {
                    found = candidate;
                    return true;
                }
            }
            return false;
        });
        return found;
    }

    // The mean difference per colour channel between the reader's first page in `windowShot` (a
    // picture of the window that holds the view, at its size) and pdftoppm's rendering of that
    // page of `path` at 72 dpi (a point is a pixel, as the reader draws at 100 %), over the part
    // of the page the viewport shows. `folder` takes pdftoppm's file. Fails the test when fewer
    // than 300 rows of the page show. pdftoppm draws the media box unless told `cropBox`.
    double firstPageDifferenceFromPoppler(const QImage& windowShot, const QString& path,
                                          const QString& folder, bool cropBox = false) const;
    // Over the same part of the page: how many pixels are dark (text, lines) in the reader's
    // picture and in pdftoppm's, so a page drawn blank or cut shows however pale it is.
    struct Ink {
        int shown = 0;
        int outside = 0;
    };
    Ink firstPageInkBesidePoppler(const QImage& windowShot, const QString& path, const QString& folder,
                                  bool cropBox = false) const;

    // Yellow pixels within `box` of `image`: a highlight behind letters.
    static int yellowPixels(const QImage& image, const QRect& box);

private:
    // The reader's first page as `windowShot` shows it and pdftoppm's, cut to the same rows;
    // empty when either is missing.
    std::pair<QImage, QImage> firstPageBesidePoppler(const QImage& windowShot, const QString& path,
                                                     const QString& folder, bool cropBox) const;

    PDFEditorView& view_;
};

}  // namespace brimvale::testing
