#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace brimvale {

// Asks the user where to save a file. Implementations: FileDialogSavePanel (a QFileDialog) and
// ScriptedSavePanel (answers set by a test).
class SaveFilePanel {
public:
    // The chosen path, or nullopt when the user cancelled.
    using Completion = std::function<void(std::optional<QString> path)>;

    struct Request {
        // Without its extension, which the panel adds.
        QString proposedName;
        // Such as "json".
        QString extension;
        // Such as "JSON (*.json)".
        QString filter;
    };

    virtual ~SaveFilePanel() = default;

    // Shows the panel over `parent` and returns at once; `done` runs on the main thread when the
    // user has chosen, at most once. `done` is dropped if `parent` goes away first.
    virtual void chooseLocation(QWidget* parent, const Request& request, Completion done) = 0;
};

}  // namespace brimvale
