#pragma once

#include "utilities/model/utility_capture_item.h"

#include <QImage>
#include <QWidget>

#include <optional>

namespace brimvale {

// The thumbnail tile of one capture: a downscaled picture or first video frame, decoded off the
// main thread, over the tile colour, with a placeholder while none is there and a play symbol on
// recordings whose file is present. A newer load (a changed file revision) wins over an older one.
class CaptureThumbnailView : public QWidget {
    Q_OBJECT

public:
    CaptureThumbnailView(UtilityCaptureItem item, QSize size, QWidget* parent = nullptr);

    // Reloads when the file revision changed.
    void setItem(const UtilityCaptureItem& item);
    bool hasImage() const { return image_.has_value(); }

Q_SIGNALS:
    void loaded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void load();

    UtilityCaptureItem item_;
    std::optional<QImage> image_;
    std::uint64_t generation_ = 0;
    bool started_ = false;
};

}  // namespace brimvale
