#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace brimvale {

// Asks the user for one existing folder on this computer. The app shows the system's folder
// dialog; tests answer with a folder of their own.
class GitFolderChooser {
public:
    virtual ~GitFolderChooser() = default;
    // Calls `done` once with the chosen folder, or none when the user cancelled.
    virtual void chooseFolder(QWidget* parent, const QString& prompt, const QString& message,
                              std::function<void(std::optional<QString>)> done) = 0;
};

// The folder dialog, window-modal: its title the short prompt (also its button), the message in
// the dialog above the folders.
class DialogFolderChooser : public GitFolderChooser {
public:
    void chooseFolder(QWidget* parent, const QString& prompt, const QString& message,
                      std::function<void(std::optional<QString>)> done) override;
};

}  // namespace brimvale
