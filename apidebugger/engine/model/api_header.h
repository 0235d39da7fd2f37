#pragma once

#include <QString>

#include <vector>

namespace brimvale {

// One header line as sent or received: a name and a value, order and repeats kept by the lists
// that hold it.
struct ApiHeader {
    QString name;
    QString value;

    // The lower-cased name, one NUL and the value: equal for headers that differ only in the
    // letter case of their names.
    QString id() const { return name.toLower() + QChar(u'\0') + value; }
    bool operator==(const ApiHeader& other) const = default;
};

using ApiHeaderList = std::vector<ApiHeader>;

}  // namespace brimvale
