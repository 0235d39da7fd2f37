#pragma once

#include "downloads/model/download_item.h"
#include "downloads/tools/download_tools.h"

#include <QWidget>

class QLabel;
class QPushButton;

#include <vector>

namespace brimvale {

class DownloadsModel;

// The tools a hint is shown for, yt-dlp, ffmpeg, aria2c in that order: named as missing by a
// failed entry and still not located.
std::vector<DownloadHelperTool> missingDownloadTools(const std::vector<DownloadItem>& items, const DownloadTools& tools);

// Locates the tools again and retries every entry that failed for want of `tool` once it is there.
void checkDownloadToolAgain(DownloadsModel& model, DownloadHelperTool tool);

// The card of one missing tool: why it is needed, its install command and "Check Again".
class DownloadToolHint : public QWidget {
    Q_OBJECT
public:
    DownloadToolHint(DownloadsModel& model, DownloadHelperTool tool, QWidget* parent = nullptr);

    DownloadHelperTool tool() const { return tool_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    DownloadHelperTool tool_;
    QLabel* text_;
    QPushButton* checkAgain_;
};

}  // namespace brimvale
