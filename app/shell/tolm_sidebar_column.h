#pragma once

#include <QWidget>

#include <optional>

class QLabel;

namespace brimvale {

class HostController;
class TolmSidebar;
class TolmSidebarModel;

// The sidebar column of the main window: the brand title, the sidebar and a footer that names
// this computer and says whether a remote device is controlling it. The column is 230 points
// wide whatever the page beside it asks for.
class TolmSidebarColumn : public QWidget {
    Q_OBJECT

public:
    // `computerName` is this computer's name as the system gives it; none shows "My Mac".
    TolmSidebarColumn(TolmSidebarModel* model, HostController& host,
                         std::optional<QString> computerName, QWidget* parent = nullptr);

    TolmSidebar* sidebar() const { return sidebar_; }
    QString footerName() const;
    QString footerStatus() const;

    static constexpr int kWidth = 230;

    QSize sizeHint() const override { return {kWidth, 600}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refreshTexts();

    HostController& host_;
    std::optional<QString> computerName_;
    TolmSidebar* sidebar_ = nullptr;
    QLabel* brand_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* status_ = nullptr;
};

}  // namespace brimvale
