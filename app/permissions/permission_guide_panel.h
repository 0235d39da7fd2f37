#pragma once

#include "app/permissions/permission.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace brimvale {

// The small floating window of the permission guide: what to do in the settings for one
// permission, and a button that closes the guide. Escape closes it too.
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

    std::function<void()> onDismiss;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* text_;
    QPushButton* close_;
    int width_ = 0;
    bool verified_ = false;
};

}  // namespace brimvale
