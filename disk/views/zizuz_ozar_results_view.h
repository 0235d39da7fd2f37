#pragma once

#include "disk/zizuzozar/zizuz_ozar_folder.h"
#include "disk/zizuzozar/zizuz_ozar_trash.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QHBoxLayout;
class QLabel;
class QMessageBox;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace brimvale {

class ItemRevealer;
class ZizuzOzarItemList;
class ZizuzOzarTileMap;

// One finished scan, browsed one folder at a time: a path strip with the way back up, the list of
// the current folder's items with check boxes beside the map of its largest ones, and the move of
// the checked items to the Trash. The navigation, the check marks and what moved to the Trash
// live and end with this view.
class ZizuzOzarResultsView : public QWidget {
    Q_OBJECT

public:
    using TrashOperation = std::function<ZizuzOzarTrash::Report(const std::vector<ZizuzOzarNode>&)>;

    ZizuzOzarResultsView(std::shared_ptr<const ZizuzOzarScanResult> result, QString volumeName,
                         std::shared_ptr<ItemRevealer> revealer, QWidget* parent = nullptr,
                         TrashOperation trash = ZizuzOzarTrash::moveToTrash);

    const std::shared_ptr<const ZizuzOzarScanResult>& result() const { return result_; }
    const std::vector<ZizuzOzarNode>& ancestors() const { return ancestors_; }
    const std::optional<ZizuzOzarFolder>& folder() const { return folder_; }
    const std::optional<ZizuzOzarNode>& focused() const { return focused_; }
    // In the order they were checked.
    const std::vector<ZizuzOzarNode>& checked() const { return checked_; }
    const ZizuzOzarFolder::Changes& changes() const { return changes_; }
    bool showingOtherItems() const { return showingOtherItems_; }
    bool isMovingToTrash() const { return movingToTrash_; }
    const std::vector<ZizuzOzarTrash::Failure>& trashFailures() const { return trashFailures_; }

    // Both by value: callers may pass items of the folder this replaces.
    void showFolder(ZizuzOzarNode node, std::optional<ZizuzOzarNode> focus);
    void openFolder(ZizuzOzarNode node);
    void goToAncestor(int index);
    void goToParent();
    void focus(const ZizuzOzarNode& node);
    void resetNavigation();
    void setChecked(const ZizuzOzarNode& node, bool on);
    // Asks before moving the checked items to the Trash.
    void confirmDeletion();
    void moveCheckedToTrash();
    void revealSelection();

    // The list card's width for a card area of the given width.
    static int listCardWidth(int cardAreaWidth);
    // The failure alert's message for these failures.
    static QString failureMessage(const std::vector<ZizuzOzarTrash::Failure>& failures);

Q_SIGNALS:
    void movingToTrashChanged(bool moving);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void finishMove(const ZizuzOzarTrash::Report& report, const ZizuzOzarNode& folderNode);
    void setMovingToTrash(bool moving);
    std::set<int> checkedIDs() const;
    std::vector<ZizuzOzarNode> path() const;
    // The node the selection bar speaks of: the focus, else the current folder.
    std::optional<ZizuzOzarNode> barNode() const;
    void refresh();
    void refreshPathStrip();
    void refreshBar();
    void retranslate();
    QString rootSymbol() const;

    std::shared_ptr<const ZizuzOzarScanResult> result_;
    QString volumeName_;
    std::shared_ptr<ItemRevealer> revealer_;
    TrashOperation trash_;

    std::vector<ZizuzOzarNode> ancestors_;
    std::optional<ZizuzOzarFolder> folder_;
    std::optional<ZizuzOzarNode> focused_;
    std::vector<ZizuzOzarNode> checked_;
    ZizuzOzarFolder::Changes changes_;
    bool showingOtherItems_ = false;
    bool movingToTrash_ = false;
    std::vector<ZizuzOzarTrash::Failure> trashFailures_;

    QToolButton* parentButton_;
    QScrollArea* pathScroll_;
    QHBoxLayout* pathRow_;
    QLabel* notice_;
    QWidget* listCard_;
    QLabel* listTitle_;
    ZizuzOzarItemList* list_;
    QLabel* analyzed_;
    QLabel* mapSymbol_;
    QLabel* mapTitle_;
    QLabel* mapSize_;
    ZizuzOzarTileMap* map_;
    QLabel* barSymbol_;
    QLabel* barStatus_;
    QPushButton* delete_;
    QPushButton* reveal_;
    QPointer<QMessageBox> confirmation_;
};

}  // namespace brimvale
