#pragma once

#include "utilities/model/utility_capture_item.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;

namespace brimvale {

// The card shown for a while after a capture is saved: its thumbnail (click opens, drag offers
// the file) and four round buttons: annotate (screenshots) or open (recordings), close, move to
// the trash and show in the file manager. It only reports the user's choices; its panel places
// it, closes it and runs the actions.
class UtilityFloatingPreview : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> open;
        std::function<void()> annotate;
        std::function<void()> remove;  // move to the trash
        std::function<void()> reveal;
        std::function<void()> close;
    };

    // The longer side of the thumbnail, in pixels: the screenshot is decoded no larger.
    static constexpr int kThumbnailPixels = 620;

    UtilityFloatingPreview(const UtilityCaptureItem& item, Actions actions, QWidget* parent = nullptr);

    const UtilityCaptureItem& item() const { return item_; }
    // Shows another capture; a thumbnail still loading for the old one is dropped.
    void setItem(const UtilityCaptureItem& item);
    const std::optional<QImage>& image() const { return image_; }

    QAbstractButton* thumbnailButton() const { return thumbnail_; }
    QAbstractButton* topLeftButton() const { return topLeft_; }
    QAbstractButton* closeButton() const { return close_; }
    QAbstractButton* deleteButton() const { return delete_; }
    QAbstractButton* folderButton() const { return folder_; }

Q_SIGNALS:
    void thumbnailLoaded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildTopLeft();
    void loadThumbnail();

    UtilityCaptureItem item_;
    Actions actions_;
    std::optional<QImage> image_;
    int loadGeneration_ = 0;
    QAbstractButton* thumbnail_ = nullptr;
    QAbstractButton* topLeft_ = nullptr;
    QAbstractButton* close_ = nullptr;
    QAbstractButton* delete_ = nullptr;
    QAbstractButton* folder_ = nullptr;
};

}  // namespace brimvale
