#pragma once

#include <QString>

#include <chrono>

class QFileDialog;

namespace brimvale::testing {

// The file dialog a test's click opened, once it is on screen; null when none came in time.
QFileDialog* waitForFileDialog(std::chrono::milliseconds timeout = std::chrono::seconds(30));

// Answers `dialog` as a person would: types `path` into its name field and clicks its accept
// button once the dialog enables it. False when the button never became clickable.
bool answerFileDialog(QFileDialog& dialog, const QString& path);

// Cancels `dialog` with the Escape key.
void cancelFileDialog(QFileDialog& dialog);

}  // namespace brimvale::testing
