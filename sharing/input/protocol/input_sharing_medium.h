#pragma once

#include "sharing/input/protocol/input_sharing_radio.h"

namespace brimvale {

// What carries input sharing on this computer: Bluetooth LE where BlueZ has an adapter, the local
// network otherwise. Asked of BlueZ once, on first use, and kept for the life of the process, so
// the radio the session makes and every place that names the tool agree. Main thread.
InputSharingRadio::Medium inputSharingMedium();

// The tool's name for that medium, a key of the string tables: "Bluetooth Keyboard & Mouse" or
// "Keyboard & Mouse over the Local Network".
const char* inputSharingTitleKey(InputSharingRadio::Medium medium);
// Its one-line description for that medium, a key of the string tables.
const char* inputSharingDetailKey(InputSharingRadio::Medium medium);

}  // namespace brimvale
