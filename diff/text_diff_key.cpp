#include "diff/text_diff_key.h"

#include "diff/text_diff_characters.h"

namespace brimvale {

QString keyText(const QString& line, const TextDiffOptions& options) {
    QString key;
    if (options.ignoresAllWhitespace) {
        key = text_diff::removingWhitespace(line);
    } else if (options.ignoresLeadingTrailingWhitespace) {
        key = text_diff::trimmingSpaces(line);
    } else {
        key = line;
    }
    if (options.ignoresCase) {
        key = key.toLower();
    }
    return key;
}

std::vector<int> keyIDs(const std::vector<QString>& lines, const TextDiffOptions& options,
                        TextDiffKeyTable& table) {
    std::vector<int> ids;
    ids.reserve(lines.size());
    for (const QString& line : lines) {
        TextDiffKey key{keyText(line, options)};
        const auto found = table.constFind(key);
        if (found != table.constEnd()) {
            ids.push_back(found.value());
            continue;
        }
        const int id = static_cast<int>(table.size());
        table.insert(std::move(key), id);
        ids.push_back(id);
    }
    return ids;
}

}  // namespace brimvale
