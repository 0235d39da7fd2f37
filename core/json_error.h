#pragma once

#include "core/error.h"

#include <QString>

#include <string>
#include <string_view>

namespace brimvale::json {

// Invalid JSON input or a value that cannot be written as JSON.
//
// Problems with one member read "<subject> <predicate>", where the subject is
// `The member "<path>"` (or "The value" for the root) and the path names the member from the
// outermost value read with a path: "records[3].id". The sentences are:
//   The member "records" is missing.
//   The member "version" must be a boolean. | an integer. | a number. | a string. | an array. |
//       an object. | an integer from <min> to <max>. | a number from <min> to <max>. (float) |
//       a date in ISO 8601 form. | a valid date.
//   The member "settings" is not valid.   (a nested reader failed in a way it did not name)
// Problems with the data as a whole carry no path:
//   The data is not valid JSON (error at byte <n>).
//   The data is not valid UTF-8.
//   The data is nested more than 512 levels deep.
//   The JSON value holds text that is not valid UTF-8.
//   The JSON value holds a number that is not finite.
class JsonError : public Error {
public:
    // A problem with the data as a whole; the sentence is shown as given.
    explicit JsonError(QString sentence);
    // A problem with the member at `path`; `predicate` completes the sentence ("is missing.").
    JsonError(std::string path, QString predicate);

    // Empty for problems with the data as a whole and for the root value.
    const std::string& path() const noexcept { return path_; }
    bool hasPath() const noexcept { return !predicate_.isEmpty(); }

    // The same problem seen from an enclosing value reached through `outerPath`: a problem at
    // "id" becomes one at "records[3].id". Problems without a path are returned unchanged.
    JsonError within(std::string_view outerPath) const;

private:
    std::string path_;
    QString predicate_;
};

// "outer.inner", "outer[3]" or either one alone when the other is empty.
std::string joinPath(std::string_view outer, std::string_view inner);

}  // namespace brimvale::json
