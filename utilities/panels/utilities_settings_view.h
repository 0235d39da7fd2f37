#pragma once

#include "utilities/model/utility_shortcut.h"

#include <QWidget>

#include <map>

class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class QTabWidget;
class QVBoxLayout;

namespace brimvale {

class AudioInputList;
class LocalKeyCodes;
class ShortcutRecorder;
class UtilitiesSettings;
class UtilitiesSettingsTarget;

// The capture utilities' settings page: where captures are saved, the screenshot and recording
// options, and the global shortcuts with their conflicts. Every control writes through to the
// settings, which store the change at once, so there is no Save. Four tabs at 600 × 510.
class UtilitiesSettingsView : public QWidget {
    Q_OBJECT

public:
    UtilitiesSettingsView(UtilitiesSettings& settings, UtilitiesSettingsTarget& coordinator, AudioInputList& inputs,
                          const LocalKeyCodes& keyCodes, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return tabs_; }
    QLabel* storagePath() const { return storagePath_; }
    QAbstractButton* chooseButton() const { return choose_; }
    QCheckBox* enabledSwitch(UtilityShortcutAction action) const { return rows_.at(action).enabled; }
    ShortcutRecorder* recorder(UtilityShortcutAction action) const { return rows_.at(action).recorder; }
    QAbstractButton* restoreButton(UtilityShortcutAction action) const { return rows_.at(action).restore; }
    // Shown only while there are conflicts.
    QGroupBox* conflictsSection() const { return conflicts_; }
    QStringList shownConflicts() const;

private:
    struct Row {
        QCheckBox* enabled = nullptr;
        ShortcutRecorder* recorder = nullptr;
        QAbstractButton* restore = nullptr;
    };

    QWidget* makeStorageTab();
    QWidget* makeShortcutsTab(const LocalKeyCodes& keyCodes);
    void refreshStorage();
    void refreshShortcuts();
    void refreshConflicts();

    UtilitiesSettings& settings_;
    UtilitiesSettingsTarget& coordinator_;
    QTabWidget* tabs_ = nullptr;
    QLabel* storagePath_ = nullptr;
    QAbstractButton* choose_ = nullptr;
    std::map<UtilityShortcutAction, Row> rows_;
    QGroupBox* conflicts_ = nullptr;
    QVBoxLayout* conflictList_ = nullptr;
};

// The title of an action's row ("Capture Area", ...), in the app language.
QString utilityShortcutActionTitle(UtilityShortcutAction action);

}  // namespace brimvale
