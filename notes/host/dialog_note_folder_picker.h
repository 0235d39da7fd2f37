#pragma once

#include "notes/host/note_folder_picker.h"

#include <QPointer>
#include <QWidget>

class QFileDialog;

namespace brimvale {

// The panels as a window-modal file dialog over the note page's window (application-modal when
// the page is in none): a folder that may be created, or one existing image. Each is titled by
// what it asks for and opens in the folder its kind of panel used last (remembered in the
// settings), else in the home folder.
class DialogNoteFolderPicker : public NoteFolderPicker {
public:
    explicit DialogNoteFolderPicker(QWidget* over = nullptr) : over_(over) {}

    void setWindow(QWidget* over) { over_ = over; }

    QCoro::Task<std::optional<QString>> choose(NotePanel panel) override;
    void cancel() override;

private:
    QPointer<QWidget> over_;
    QPointer<QFileDialog> dialog_;
};

}  // namespace brimvale
