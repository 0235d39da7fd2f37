#pragma once

#include "core/cancellation_token.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace brimvale {

struct JSONParseError;

// One value of a parsed text. Keys and values live in the document's text store; a node holds
// where. Read them through JSONDocument::key and JSONDocument::value.
struct JSONNode {
    enum class Kind : std::uint8_t { object = 0, array = 1, string = 2, number = 3, boolean = 4, null = 5 };

    Kind kind = Kind::null;
    bool hasKey = false;
    // Position among the parent's children; 0 for the root.
    std::int32_t index = 0;
    // Enclosing containers; 0 for the root.
    std::int32_t depth = 0;
    // The enclosing container; -1 for the root.
    std::int32_t parent = -1;
    std::int32_t childCount = 0;
    // One past the last node of this node's subtree.
    std::int32_t end = 0;
    std::uint32_t keyLength = 0;
    std::uint32_t valueLength = 0;
    std::uint64_t keyOffset = 0;
    std::uint64_t valueOffset = 0;

    bool isContainer() const { return kind == Kind::object || kind == Kind::array; }
};

// A kind from its one-byte number; none for 6 and above.
std::optional<JSONNode::Kind> jsonNodeKind(std::uint8_t raw);
bool isContainer(JSONNode::Kind kind);

// A parsed text as one flat table of nodes in document order (node 0 is the root). Immutable once
// parsed, so one document is shared between the background job that made it and the views.
class JSONDocument {
public:
    using Result = std::variant<JSONDocument, JSONParseError>;

    // The UTF-8 bytes of a text. Throws CancellationError when `cancel` is given and cancelled
    // (looked at every 4096 steps).
    static Result parse(std::string_view utf8, const CancellationToken* cancel = nullptr);
    static Result parse(const QString& text, const CancellationToken* cancel = nullptr);

    const std::vector<JSONNode>& nodes() const { return nodes_; }
    int size() const { return static_cast<int>(nodes_.size()); }
    const JSONNode& node(int index) const { return nodes_[static_cast<std::size_t>(index)]; }
    // The greatest number of containers open at once: 0 for a scalar root.
    int depth() const { return depth_; }

    // UTF-8. The decoded key of an object member (empty for other nodes), and the value: decoded
    // text of a string, the token as written for a number, "true", "false", "null", or empty.
    std::string_view key(int index) const;
    std::optional<std::string_view> optionalKey(int index) const;
    std::string_view value(int index) const;
    QString keyText(int index) const { return QString::fromUtf8(key(index)); }
    QString valueText(int index) const { return QString::fromUtf8(value(index)); }

    // The tokens as written, for strings and keys whose decoding replaced an unpaired surrogate
    // escape by U+FFFD: node index to the token, quotes included.
    const std::unordered_map<int, std::string>& literals() const { return literals_; }
    const std::unordered_map<int, std::string>& keyLiterals() const { return keyLiterals_; }

    // The direct children of `index`, in order.
    std::vector<int> childIndices(int index) const;

    friend bool operator==(const JSONDocument& a, const JSONDocument& b);

private:
    friend class JSONParser;

    std::vector<JSONNode> nodes_;
    std::string store_;
    int depth_ = 0;
    std::unordered_map<int, std::string> literals_;
    std::unordered_map<int, std::string> keyLiterals_;
};

}  // namespace brimvale

#include "json/engine/json_parse_error.h"
