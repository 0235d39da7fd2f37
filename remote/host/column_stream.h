#pragma once

#include "link/wire/session_configuration.h"

#include <QString>

namespace brimvale {

// What a column of ChatGPT's App Windows layout streams with, apart from its picture.

// The name the controller shows for column 0, 1 or 2: "ChatGPT · Left", "… Conversation",
// "… Right".
QString columnSourceName(int index);

// The configuration of a column's stream: always full scale, and with the custom quality the
// column's share of the requested bit rate by width, never below 0.25 Mbit/s.
SessionConfiguration columnStreamConfiguration(SessionConfiguration configuration, double columnWidth);

}  // namespace brimvale
