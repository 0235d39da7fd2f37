#pragma once

#include "git/model/commit_graph_layout.h"
#include "link/wire/git_values.h"

#include <QAbstractScrollArea>
#include <QDateTime>
#include <QLocale>
#include <QPixmap>
#include <QWidget>

#include <optional>
#include <unordered_map>
#include <vector>

class QComboBox;
class QFrame;
class QPushButton;
class QScrollArea;
class QLabel;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;

namespace brimvale {

class GitHistoryList;

// The History tab: the latest commits with their graph (or as a list grouped by day), and the
// details of one commit with its author, time, hash and parents. It requests nothing; the owner
// hands it the commits and hears of every interaction.
class GitHistoryView : public QWidget {
    Q_OBJECT

public:
    explicit GitHistoryView(QWidget* parent = nullptr);

    void setState(std::vector<GitCommit> commits, bool busy, bool failed);
    void setAllBranches(bool all);
    // Its fixed texts, its rows and the details again, in the app's language of the moment.
    void retranslate();
    const std::vector<GitCommit>& commits() const { return commits_; }
    bool graphShown() const;
    void setGraphMode(bool graph);
    const std::optional<QString>& selected() const { return selected_; }
    void selectCommit(const QString& hash);
    // A new scope or repository: nothing selected, the graph shown.
    void startAfresh();
    // The commit highlighted and detailed now.
    std::optional<GitCommit> displayedSelection() const;
    bool wide() const { return width() >= 760; }
    // The narrow layout's "Details" button: opens or closes the popover holding the details.
    void toggleDetails();
    // The popover while it is open (narrow layout only), else null.
    QWidget* detailsPopover() const;
    GitHistoryList* list() const { return list_; }
    // The clock the day labels are measured against (tests fix it).
    void setNow(std::optional<QDateTime> now);

Q_SIGNALS:
    void allBranchesChanged(bool all);
    void interacted();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void rebuildDetails();
    void showDetailWidgets();
    void placeDetails();

    std::vector<GitCommit> commits_;
    bool busy_ = false;
    bool failed_ = false;
    bool graphMode_ = true;
    std::optional<QString> selected_;
    std::optional<QDateTime> now_;
    GitGraph graph_;

    QComboBox* scope_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* scopeCaption_ = nullptr;
    QTabBar* mode_ = nullptr;
    QLabel* capabilityNote_ = nullptr;
    QStackedWidget* content_ = nullptr;
    QLabel* emptyTitle_ = nullptr;
    QLabel* emptyDescription_ = nullptr;
    GitHistoryList* list_ = nullptr;
    QWidget* details_ = nullptr;
    QVBoxLayout* detailsColumn_ = nullptr;
    QScrollArea* detailsScroll_ = nullptr;
    QPushButton* detailsButton_ = nullptr;
    QFrame* detailsPopover_ = nullptr;
    bool showDetails_ = false;
};

// The rows of the history, painted only as they scroll into view.
class GitHistoryList : public QAbstractScrollArea {
    Q_OBJECT

public:
    struct Item {
        enum class Kind { summary, day, commit } kind;
        int top = 0;
        int height = 0;
        std::size_t commit = 0;
        QString text;
    };

    explicit GitHistoryList(QWidget* parent = nullptr);
    void setContent(const std::vector<GitCommit>* commits, const GitGraph* graph, bool graph_shown,
                    std::optional<std::size_t> selection, QString summary, const QDateTime& now);
    const std::vector<Item>& items() const { return items_; }
    // The commit row at a point of the viewport.
    std::optional<std::size_t> commitAt(const QPoint& point) const;

Q_SIGNALS:
    void commitClicked(std::size_t index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void paintCommit(QPainter& painter, const Item& item, const QRect& box) const;
    void paintItem(QPainter& painter, const Item& item, const QRect& box) const;
    // The item painted once at the viewport's width; a scroll then only places pixmaps.
    const QPixmap& itemPixmap(std::size_t index) const;
    void changeEvent(QEvent* event) override;
    void updateScrollBars();

    const std::vector<GitCommit>* commits_ = nullptr;
    const GitGraph* graph_ = nullptr;
    bool graphShown_ = true;
    std::optional<std::size_t> selection_;
    QDateTime now_;
    std::vector<Item> items_;
    int contentHeight_ = 0;
    // By item index; emptied whenever what a row shows or the width can change.
    mutable std::unordered_map<std::size_t, QPixmap> pixmaps_;
};

}  // namespace brimvale
