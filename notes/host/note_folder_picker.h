#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace brimvale {

// The folder and file panels the note page opens through the host; tests answer them directly.
class NoteFolderPicker {
public:
    virtual ~NoteFolderPicker() = default;
    // The chosen folder (directory) or file, or none when the user cancelled.
    virtual QCoro::Task<std::optional<QString>> choose(bool directory) = 0;
    // Closes a panel still open; its choose() then answers none.
    virtual void cancel() {}
};

// Answers with a fixed choice; for tests.
class FixedNoteFolderPicker : public NoteFolderPicker {
public:
    QCoro::Task<std::optional<QString>> choose(bool directory) override {
        co_return directory ? folder : file;
    }
    std::optional<QString> folder;
    std::optional<QString> file;
};

}  // namespace brimvale
