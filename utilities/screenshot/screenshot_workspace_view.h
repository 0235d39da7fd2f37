#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QStackedWidget;

namespace brimvale {

class CaptureCardButton;
class SegmentedPicker;
class UtilitiesCoordinator;
class UtilityMessageRow;

// The screenshot utility's page: the header, the area, window and display cards, the delay,
// format and pointer options, a status line and the recent screenshots at the bottom. It only
// shows the coordinator's state and the settings and calls the coordinator. Compact below 640
// high or 700 wide: smaller sizes, the same content.
class ScreenshotWorkspaceView : public QWidget {
    Q_OBJECT

public:
    // Builds the strip of recent captures; none shows the history list in its place.
    using RecentStripFactory = std::function<QWidget*(QWidget* parent)>;

    explicit ScreenshotWorkspaceView(UtilitiesCoordinator& coordinator, RecentStripFactory recentStrip = {},
                                     QWidget* parent = nullptr);

    bool isCompact() const { return compact_; }
    static bool compactFor(QSize size) { return size.height() < 640 || size.width() < 700; }
    // The status line's text as shown.
    QString statusText() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void applyCompact();

    UtilitiesCoordinator& coordinator_;
    bool compact_ = false;
    QLabel* title_;
    QLabel* subtitle_;
    QHBoxLayout* cardsLayout_ = nullptr;
    std::vector<CaptureCardButton*> cards_;
    QWidget* options_;
    SegmentedPicker* delay_;
    SegmentedPicker* format_;
    QCheckBox* pointer_;
    QStackedWidget* status_;
    QLabel* countdown_;
    UtilityMessageRow* message_;
    QLabel* hint_;
};

}  // namespace brimvale
