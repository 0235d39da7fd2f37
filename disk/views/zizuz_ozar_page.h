#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace brimvale {

class ItemRevealer;
class ZizuzOzarModel;
class ZizuzOzarResultsView;
struct ZizuzOzarScanResult;
struct ZizuzOzarVolume;

// The disk-usage explorer's page: the volume picker, the scan's count, what happened when the
// scanned disk went away or the scan failed, and the scanned volume. It shows what the model
// publishes and calls its operations; it starts no work of its own.
class ZizuzOzarPage : public QWidget {
    Q_OBJECT

public:
    ZizuzOzarPage(ZizuzOzarModel& model, std::function<void()> goHome, std::shared_ptr<ItemRevealer> revealer,
                  QWidget* parent = nullptr);

    // The results shown, while the model has some.
    ZizuzOzarResultsView* resultsView() const;

    // The picker is wide (drive artwork, wider margins) from this width on.
    static constexpr int kWidePickerWidth = 610;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void scheduleRebuild();
    void rebuild();
    QWidget* makePicker();
    QWidget* makeVolumeRow(const ZizuzOzarVolume& volume, bool selected, QWidget* parent);
    QWidget* makeScanning();
    QWidget* makeDisconnected(bool scanIncomplete);
    QWidget* makeFailed(const QString& message);
    QWidget* makeResults(const std::shared_ptr<const ZizuzOzarScanResult>& result);
    void setHeaderEnabled(bool enabled);
    QWidget* makeRecoveryButtons(QWidget* parent);

    ZizuzOzarModel& model_;
    std::function<void()> goHome_;
    std::shared_ptr<ItemRevealer> revealer_;
    QPushButton* home_;
    QLabel* title_;
    QPushButton* switchVolume_;
    QPushButton* rescan_;
    QVBoxLayout* layout_;
    QPointer<QWidget> body_;
    QPointer<ZizuzOzarResultsView> results_;
    bool rebuildQueued_ = false;
    bool widePicker_ = false;
};

}  // namespace brimvale
