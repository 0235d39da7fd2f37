#pragma once

#include "foundation/diagnostics/save_file_panel.h"

namespace brimvale {

// The save panel as a window-modal QFileDialog in save mode, opened on the proposed name in the
// user's documents folder.
class FileDialogSavePanel final : public SaveFilePanel {
public:
    void chooseLocation(QWidget* parent, const Request& request, Completion done) override;
};

}  // namespace brimvale
