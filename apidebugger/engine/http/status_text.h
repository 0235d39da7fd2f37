#pragma once

#include <QString>

namespace brimvale {

// The reason phrase shown after a status code: a table of the common codes, then the registered
// phrase of any other code with each word capitalised, then the name of the code's class.
QString statusText(int code);

}  // namespace brimvale
