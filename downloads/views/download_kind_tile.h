#pragma once

#include "downloads/model/download_item.h"
#include "foundation/theme/adaptive_color.h"

#include <QString>
#include <QWidget>

namespace brimvale {

// What an entry is, as its row shows it: the kind's symbol and its label key.
struct DownloadKindLook {
    QString symbol;
    const char* label;
};
DownloadKindLook downloadKindLook(DownloadKind kind);

// The colour a row draws its entry's state in: accent while it works, warning while it waits,
// success once done, danger when it failed or was cancelled.
AdaptiveColor downloadStatusColor(DownloadStatus status);

// The 34-point tile at the front of a queue row: the kind's symbol in the status colour on a
// 12 % wash of it; its tooltip and accessible name are the kind's label.
class DownloadKindTile : public QWidget {
    Q_OBJECT

public:
    explicit DownloadKindTile(QWidget* parent = nullptr);
    void display(DownloadKind kind, DownloadStatus status);
    QSize sizeHint() const override { return {34, 34}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DownloadKind kind_ = DownloadKind::file;
    DownloadStatus status_ = DownloadStatus::queued;
};

}  // namespace brimvale
