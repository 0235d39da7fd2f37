#pragma once

#include "sharing/input/capture/input_sharing_shortcuts.h"

#include <QFrame>

#include <vector>

class QButtonGroup;
class QVBoxLayout;

namespace brimvale {

class InputSharingSession;
class InputSharingShortcutRecorder;

// The workspace's lower card: on which side of this computer the other one stands, and the
// shortcuts that jump to this computer or one of the other's displays. Reads the capture and the
// session, records through the recorder. Main thread.
class InputSharingSwitchingSettings : public QFrame {
    Q_OBJECT

public:
    InputSharingSwitchingSettings(InputSharingSession& session, InputSharingShortcutRecorder& recorder,
                                  QWidget* parent = nullptr);

    // Re-reads the edge, the rows and the recorder.
    void refresh();

private:
    InputSharingSession& session_;
    InputSharingShortcutRecorder& recorder_;
    QButtonGroup* edges_ = nullptr;
    QVBoxLayout* rowsLayout_ = nullptr;
    QWidget* rows_ = nullptr;
    std::vector<InputSharingShortcutRow> shownRows_;
};

}  // namespace brimvale
