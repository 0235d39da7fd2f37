#pragma once

#include "sharing/input/session/input_sharing_session.h"

#include <QFrame>

#include <vector>

class QLabel;

namespace brimvale {

// The card the workspace shows while the session lacks something for its role: a headline, then
// what this desktop needs. Nothing here can be granted from a settings pane, so it offers no
// buttons; the workspace refreshes the session when the application becomes active again.
// Main thread.
class InputSharingPermissionGuide : public QFrame {
public:
    explicit InputSharingPermissionGuide(QWidget* parent = nullptr);

    // Shown only while `missing` is not empty. A missing network (the radio's permission) is all
    // it then says: nothing else can work without it.
    void show(const std::vector<InputSharingSession::Permission>& missing);

    QString headline() const;
    QString detail() const;

private:
    QLabel* headline_ = nullptr;
    QLabel* detail_ = nullptr;
};

}  // namespace brimvale
