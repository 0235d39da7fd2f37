#include "foundation/controls/title_bar_room.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include <cmath>

namespace brimvale {

namespace {

// A title bar's text against the window's own: icewm's 12 points beside an application font of 9
// or 10, GNOME's bold 11 beside Cantarell's 11.
constexpr qreal kTitleScale = 1.4;
// The window menu's button before the title and three buttons after it, and the bar's margins.
constexpr int kButtonsAndMargins = 4 * 28 + 32;

}  // namespace

int titleBarRoom(const QString& title) {
    QFont font = QApplication::font();
    font.setBold(true);
    if (font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() * kTitleScale);
    } else {
        font.setPixelSize(static_cast<int>(std::lround(font.pixelSize() * kTitleScale)));
    }
    return QFontMetrics(font).horizontalAdvance(title) + kButtonsAndMargins;
}

void keepTitleWhole(QMessageBox& box) {
    // The box sets its own fixed size from its layout's minimum width each time it lays itself
    // out, so the room goes into the layout: an empty row as wide as the title needs.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) {
        box.setMinimumWidth(titleBarRoom(box.windowTitle()));
        return;
    }
    const int room =
        titleBarRoom(box.windowTitle()) - grid->contentsMargins().left() - grid->contentsMargins().right();
    grid->addItem(new QSpacerItem(room, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

}  // namespace brimvale
