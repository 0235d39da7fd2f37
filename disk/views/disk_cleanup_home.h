#pragma once

#include "disk/zizuzozar/zizuz_ozar_volume.h"

#include <QWidget>

#include <functional>
#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace brimvale {

class DiskCleanupCard;

// The first screen of the clean-up page: the volumes with their capacity, and the two cards
// that start the category scan and open the disk-usage explorer.
class DiskCleanupHome : public QWidget {
    Q_OBJECT

public:
    DiskCleanupHome(std::function<void()> scanMac, std::function<void()> openZizuzOzar, QWidget* parent = nullptr);

    void present(const std::vector<ZizuzOzarVolume>& volumes, bool isLoading, bool hasFullDiskAccess);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitVolumeList();

    QWidget* panel_;
    QVBoxLayout* panelLayout_;
    QScrollArea* list_ = nullptr;
    DiskCleanupCard* scanCard_;
    DiskCleanupCard* lensCard_ = nullptr;
    std::size_t volumeCount_ = 0;
};

// One of the home screen's large buttons: a picture, a title with a chevron, a detail line and,
// on the scan card without access, a lock warning.
class DiskCleanupCard : public QWidget {
    Q_OBJECT

public:
    enum class Art { scan, lens };

    DiskCleanupCard(Art art, const QString& title, const QString& detail, QWidget* parent = nullptr);
    void setWarning(const QString& warning);

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Art art_;
    class QLabel* warning_;
};

}  // namespace brimvale
