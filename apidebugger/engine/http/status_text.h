#pragma once

#include <QString>

namespace brimvale {

// The reason phrase shown after a status code: a table of the common codes, then the registered
// phrase of any other code with each word capitalised, then the name of the code's class.
QString statusText(int code);
// The name of the code's class ("Client Error"), an English key of the string tables: the words
// of ours statusText ends with, which a page says in the app's language.
const char* statusClassName(int code);
bool isStatusClassName(const QString& text);

}  // namespace brimvale
