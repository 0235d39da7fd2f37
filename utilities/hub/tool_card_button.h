#pragma once

#include "utilities/model/utility_tool.h"

#include <QAbstractButton>

namespace brimvale {

// One tool of a hub page: its icon, its title with a chevron and its description, the whole
// rounded card pressable.
class ToolCardButton : public QAbstractButton {
    Q_OBJECT

public:
    ToolCardButton(UtilityTool tool, QWidget* parent = nullptr);

    UtilityTool tool() const { return tool_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString detailText() const;

    UtilityTool tool_;
};

}  // namespace brimvale
