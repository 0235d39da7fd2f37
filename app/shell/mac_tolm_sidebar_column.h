#pragma once

#include <QWidget>

#include <optional>

class QLabel;

namespace brimvale {

class MacHostController;
class MacTolmSidebar;
class MacTolmSidebarModel;

// The sidebar column of the main window: the brand title, the sidebar and a footer that names
// this computer and says whether a remote device is controlling it. The column's width stays
// between 210 and 270 points.
class MacTolmSidebarColumn : public QWidget {
    Q_OBJECT

public:
    // `computerName` is this computer's name as the system gives it; none shows "My Mac".
    MacTolmSidebarColumn(MacTolmSidebarModel* model, MacHostController& host,
                         std::optional<QString> computerName, QWidget* parent = nullptr);

    MacTolmSidebar* sidebar() const { return sidebar_; }
    QString footerName() const;
    QString footerStatus() const;

    QSize sizeHint() const override { return {230, 600}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refreshTexts();

    MacHostController& host_;
    std::optional<QString> computerName_;
    MacTolmSidebar* sidebar_ = nullptr;
    QLabel* brand_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* status_ = nullptr;
};

}  // namespace brimvale
