#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace brimvale {

// What a panel asks for: the notes folder, the empty folder the notes move to, or an image to
// attach (a file; the others are folders).
enum class NotePanel { notesFolder, moveTarget, image };

// The folder and file panels the note page opens through the host; tests answer them directly.
class NoteFolderPicker {
public:
    virtual ~NoteFolderPicker() = default;
    // The chosen folder or file, or none when the user cancelled.
    virtual QCoro::Task<std::optional<QString>> choose(NotePanel panel) = 0;
    // Closes a panel still open; its choose() then answers none.
    virtual void cancel() {}
};

// Answers with a fixed choice; for tests.
class FixedNoteFolderPicker : public NoteFolderPicker {
public:
    QCoro::Task<std::optional<QString>> choose(NotePanel panel) override {
        co_return panel == NotePanel::image ? file : folder;
    }
    std::optional<QString> folder;
    std::optional<QString> file;
};

}  // namespace brimvale
