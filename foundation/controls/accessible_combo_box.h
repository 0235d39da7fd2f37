#pragma once

namespace brimvale {

// Makes assistive tools read a combo box by what it chooses: named by its accessible name, else
// by the label it is the buddy of, with its current choice as its value. Qt on Linux names a
// combo box by its current text whatever its name, so a reader heard "System default" for the
// Theme menu and "No Environment" for the API debugger's environments. A combo box with neither
// name nor label keeps its current text as its name. Its list of choices, states and actions are
// as Qt reads them. Installed once for the application; main thread.
void readComboBoxesByTheirNames();

}  // namespace brimvale
