#pragma once

#include "link/wire/remote_display.h"
#include "link/wire/remote_window.h"
#include "link/wire/remote_workspace.h"
#include "link/wire/session_configuration.h"

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

class QButtonGroup;
class QComboBox;
class QEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStandardItemModel;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace brimvale {

class RemoteClient;
class StreamQualityControls;

// The sheet in which the user of a connected controller picks what the host streams next: one
// or more apps side by side, or one of its displays, with the desktop size and stream settings.
// It edits a copy of the settings; nothing reaches the controller until "startControl".
class ContentPicker : public QDialog {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 46;
    static constexpr int kVisibleRows = 4;

    ContentPicker(RemoteClient& client, std::function<void()> onOpen, QWidget* parent = nullptr);

    const SessionConfiguration& draft() const { return draft_; }
    const std::set<std::uint32_t>& selectedAppIDs() const { return selected_; }
    const std::optional<QString>& validationError() const { return validationError_; }

    // The start button's action: completes and checks the choice, hands it to the controller,
    // and closes the sheet once a start is under way.
    void startControl();
    // The window ids of the rows the list shows now, in order.
    std::vector<std::uint32_t> listedWindowIDs() const;

protected:
    // Return picks, as in any chooser: with no app ticked, the list's current row is ticked
    // before the start button runs.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void build();
    // Ticks the list's current row when no app is ticked yet, so that Return starts with it.
    void pickCurrentRowWhenNoneTicked();
    // The list's current row: the one it had (by window), else the first ticked, else the first
    // that can be ticked.
    void placeCurrentRow();
    void refresh();
    void refreshList();
    void refreshPresets();
    void refreshDisplays();
    void setSelection(CaptureSelection selection);
    void pruneSelection();
    void toggleRow(std::uint32_t id);
    bool canStart() const;
    int sheetHeight() const;
    QString availabilityText() const;
    void clientChanged();

    RemoteClient& client_;
    std::function<void()> onOpen_;
    SessionConfiguration draft_;
    std::set<std::uint32_t> selected_;
    std::optional<QString> validationError_;
    std::vector<RemoteWindow> lastWindows_;
    std::vector<RemoteWorkspace> lastWorkspaces_;
    std::vector<RemoteDisplay> lastDisplays_;

    QLabel* computerName_ = nullptr;
    QLabel* availability_ = nullptr;
    QWidget* connectedBlock_ = nullptr;
    QLabel* connectedHeading_ = nullptr;
    QWidget* connectedTabs_ = nullptr;
    QLabel* connectedNote_ = nullptr;
    QLabel* exclusiveNote_ = nullptr;
    QWidget* choices_ = nullptr;
    QWidget* modeSection_ = nullptr;
    QButtonGroup* modes_ = nullptr;
    QToolButton* displayMode_ = nullptr;
    QToolButton* appMode_ = nullptr;
    QLabel* modeNote_ = nullptr;
    QWidget* appsColumn_ = nullptr;
    QLineEdit* search_ = nullptr;
    QLabel* count_ = nullptr;
    QListView* list_ = nullptr;
    QStandardItemModel* rows_ = nullptr;
    QLabel* emptyList_ = nullptr;
    QWidget* displayColumn_ = nullptr;
    QComboBox* displayPicker_ = nullptr;
    QWidget* sizeSection_ = nullptr;
    QComboBox* preset_ = nullptr;
    QLineEdit* width_ = nullptr;
    QLineEdit* height_ = nullptr;
    QLabel* limitNote_ = nullptr;
    QComboBox* frameRate_ = nullptr;
    QPointer<StreamQualityControls> quality_;
    QLabel* tuningNote_ = nullptr;
    QLabel* error_ = nullptr;
    QPushButton* start_ = nullptr;
    bool refreshing_ = false;
    // The window of the list's current row, kept while the list is made anew.
    std::optional<std::uint32_t> currentWindowID_;
};

}  // namespace brimvale
