#pragma once

#include "utilities/model/utility_tool.h"

#include <QWidget>

#include <functional>
#include <vector>

class QBoxLayout;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace brimvale {

// The hub page of one tool group: a title, a search field and a grid of tool cards; choosing a
// card calls `select` with its tool. The search keeps tools whose English title, translated title
// or translated description contains the text, ignoring case and accents, in catalogue order.
class UtilitiesHomeView : public QWidget {
    Q_OBJECT

public:
    UtilitiesHomeView(ToolGroup group, std::function<void(UtilityTool)> select, QWidget* parent = nullptr);

    // The tools the search shows, in catalogue order.
    static std::vector<UtilityTool> visibleTools(ToolGroup group, const QString& search);
    // Case- and accent-free text for the search's comparisons.
    static QString searchFolded(const QString& text);

    QLineEdit* searchField() const { return search_; }
    // Whether the search field stands beside the title rather than below it.
    bool headerIsWide() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuildGrid();
    void retranslate();
    void layOutHeader();

    ToolGroup group_;
    std::function<void(UtilityTool)> select_;
    QBoxLayout* header_;
    QLabel* title_;
    QLabel* subtitle_;
    QLabel* tools_;
    QLabel* thisComputer_;
    QLabel* footer_;
    QLineEdit* search_;
    QWidget* grid_;
    QGridLayout* gridLayout_;
    QLabel* noResults_;
    int columns_ = 0;
};

}  // namespace brimvale
