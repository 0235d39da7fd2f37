#pragma once

#include <QTabBar>

#include <optional>
#include <vector>

namespace brimvale {

// The underlined tab row that switches a pane between its sub-views. Each tab shows its title and,
// when its count is at least 1, the count in a small grey capsule beside it; the selected tab is
// semibold over a blue underline. The underline's room is kept on every tab, so choosing a tab
// never changes the strip's height.
class ApiTabStrip : public QTabBar {
    Q_OBJECT

public:
    explicit ApiTabStrip(QWidget* parent = nullptr);

    // The count shown beside a tab; absent, 0 or below shows none.
    void setBadge(int index, std::optional<int> badge);
    std::optional<int> badge(int index) const;
    // Whether the tab shows its count capsule.
    bool showsBadge(int index) const;
    // Where the count capsule is drawn, empty when it is not.
    QRect badgeRect(int index) const;

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void paintEvent(QPaintEvent* event) override;
    void tabInserted(int index) override;
    void tabRemoved(int index) override;

private:
    QSize badgeSize(int index) const;

    std::vector<std::optional<int>> badges_;
};

}  // namespace brimvale
