#pragma once

#include "app/permissions/permission.h"

#include <QPoint>
#include <QUrl>
#include <QWidget>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;

namespace brimvale {

// The small floating window of the permission guide: what to do in the settings for one
// permission, the application as a tile that can be dragged (its program file), a hint, and a
// button that closes the guide. Escape closes it too. On X11 no settings list takes the drop as
// a grant; the tile is kept so the program's path can be dropped where a desktop asks for it.
class PermissionGuidePanel : public QWidget {
    Q_OBJECT

public:
    explicit PermissionGuidePanel(QWidget* parent = nullptr);

    // Lays the text out for `permission` at `width`; `verifiedPane` once the settings show the
    // permission's page.
    void setContent(Permission permission, int width, bool verifiedPane);

    int contentWidth() const { return width_; }
    bool verifiedPane() const { return verified_; }
    QString instruction() const;

    // The instruction for a permission, before and after its page was seen.
    static QString instructionText(Permission permission, bool verifiedPane);
    // The file the tile hands to a drop: the running program.
    static QUrl draggedURL();
    // "arrow.up" once the page was seen (the list is above), else "lock.shield".
    QString iconName() const;

    std::function<void()> onDismiss;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* text_;
    QPushButton* close_;
    QLabel* icon_ = nullptr;
    QFrame* tile_ = nullptr;
    QPoint pressedAt_;
    int width_ = 0;
    bool verified_ = false;
};

}  // namespace brimvale
