#include "json/engine/json_document.h"

#include "core/error.h"

#include <QChar>
#include <QStringDecoder>

#include <cstring>

namespace brimvale {
namespace {

using Kind = JSONParseError::Kind;

constexpr int kDepthLimit = 1000;
constexpr std::uint64_t kCancellationInterval = 4096;

// Thrown inside the parser only; parse() turns it into its result.
struct ParseFailure {
    JSONParseError error;
};

bool isWhitespace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isAsciiLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

bool isWordByte(unsigned char c) {
    return isAsciiLetter(c) || isDigit(c) || c == '$' || c == '_';
}

int sequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if (lead < 0xE0) {
        return 2;
    }
    return lead < 0xF0 ? 3 : 4;
}

QString codePointText(char32_t value) {
    return QStringLiteral("U+") + QStringLiteral("%1").arg(static_cast<uint>(value), 4, 16, QLatin1Char('0')).toUpper();
}

int hexValue(unsigned char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

// One parse: the bytes, the position, the node table and the stack of open containers.
class JSONParser {
public:
    JSONParser(std::string_view bytes, const CancellationToken* cancel) : bytes_(bytes), cancel_(cancel) {
        // Room for a node per 8 bytes and every byte of text: reserved address space costs
        // nothing until it is written, and growing copies would move the whole table.
        document_.nodes_.reserve(bytes.size() / 8 + 16);
        document_.store_.reserve(bytes.size() + 16);
    }

    JSONDocument run();

private:
    struct Frame {
        int node;
        bool isObject;
        int count = 0;
        bool awaitingValue = true;
        std::int64_t comma = -1;
    };

    bool atEnd() const { return i_ >= bytes_.size(); }
    unsigned char at(std::size_t position) const { return static_cast<unsigned char>(bytes_[position]); }
    unsigned char current() const { return at(i_); }
    void skipWhitespace() {
        while (i_ < bytes_.size() && isWhitespace(at(i_))) {
            ++i_;
        }
    }

    [[noreturn]] void fail(Kind kind, std::size_t offset, std::size_t length, QString first = {},
                           QString second = {}) const {
        JSONParseError error;
        error.kind = kind;
        error.first = std::move(first);
        error.second = std::move(second);
        error.byteOffset = static_cast<qint64>(offset);
        error.byteLength = static_cast<qint64>(length);
        throw ParseFailure{std::move(error)};
    }
    [[noreturn]] void failMissingComma(bool inObject) const {
        JSONParseError error;
        error.kind = Kind::missingComma;
        error.inObject = inObject;
        error.byteOffset = static_cast<qint64>(i_);
        error.byteLength = 1;
        throw ParseFailure{std::move(error)};
    }

    std::size_t characterLength(std::size_t position) const {
        if (position >= bytes_.size()) {
            return 0;
        }
        return std::min<std::size_t>(static_cast<std::size_t>(sequenceLength(at(position))),
                                     bytes_.size() - position);
    }
    // A byte-order mark is a character of the text here: fromUtf8 would drop it and leave the
    // sentence naming nothing.
    QString bytesText(std::size_t from, std::size_t to) const {
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
        return decoder(QByteArrayView(bytes_.data() + from, static_cast<qsizetype>(to - from)));
    }
    QString describeCharacter(std::size_t position) const;
    [[noreturn]] void diagnose(Kind kind, QString first = {}, QString second = {}) const;
    [[noreturn]] void separatorError(const Frame& frame) const;

    void closeFrame();
    void parseValue(std::optional<std::pair<std::uint64_t, std::uint32_t>> key, int index);
    int appendNode(JSONNode::Kind kind, std::optional<std::pair<std::uint64_t, std::uint32_t>> key, int index);
    // Scans a string from its opening quote; the decoded text is appended to the store and its
    // place returned.
    std::pair<std::uint64_t, std::uint32_t> scanString();
    void scanEscape(std::size_t quote, std::string& buffer);
    char32_t readHex(std::size_t backslash);
    std::size_t scanWord() {
        const std::size_t start = i_;
        while (i_ < bytes_.size() && isWordByte(at(i_))) {
            ++i_;
        }
        return i_ - start;
    }
    void scanNumber();
    std::pair<std::uint64_t, std::uint32_t> store(std::string_view text) {
        const auto offset = static_cast<std::uint64_t>(document_.store_.size());
        document_.store_.append(text);
        return {offset, static_cast<std::uint32_t>(text.size())};
    }

    std::string_view bytes_;
    const CancellationToken* cancel_;
    std::size_t i_ = 0;
    JSONDocument document_;
    std::vector<Frame> stack_;
    bool replacedSurrogate_ = false;
    std::uint64_t steps_ = 0;
};

QString JSONParser::describeCharacter(std::size_t position) const {
    const std::size_t length = characterLength(position);
    const QString text = bytesText(position, position + length);
    if (text.isEmpty()) {
        return {};
    }
    const char32_t scalar = text.at(0).isHighSurrogate() && text.size() > 1
                                ? QChar::surrogateToUcs4(text.at(0), text.at(1))
                                : text.at(0).unicode();
    const auto category = QChar::category(scalar);
    if (QChar::isSpace(scalar) || category == QChar::Other_Control || category == QChar::Other_Format ||
        category == QChar::Separator_Space) {
        return codePointText(scalar);
    }
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

void JSONParser::diagnose(Kind kind, QString first, QString second) const {
    const std::size_t remaining = bytes_.size() - std::min(i_, bytes_.size());
    if (remaining >= 2 && at(i_) == '/' && (at(i_ + 1) == '*' || at(i_ + 1) == '/')) {
        fail(Kind::comment, i_, 2);
    }
    if (remaining >= 1 && at(i_) == '\'') {
        fail(Kind::singleQuotes, i_, 1);
    }
    if (remaining >= 3 && at(i_) == 0xE2 && at(i_ + 1) == 0x80 &&
        (at(i_ + 2) == 0x98 || at(i_ + 2) == 0x99 || at(i_ + 2) == 0x9C || at(i_ + 2) == 0x9D)) {
        fail(Kind::smartQuotes, i_, 3);
    }
    fail(kind, i_, characterLength(i_), std::move(first), std::move(second));
}

void JSONParser::separatorError(const Frame& frame) const {
    const unsigned char c = current();
    if (frame.isObject) {
        if (c == '"' || c == '\'' || isAsciiLetter(c) || c == '$' || c == '_') {
            failMissingComma(true);
        }
        if (c == ']') {
            fail(Kind::mismatchedBracket, i_, 1, QStringLiteral("}"), QStringLiteral("]"));
        }
        diagnose(Kind::expectedCommaOrClose, QStringLiteral("}"), describeCharacter(i_));
    }
    if (c == '"' || c == '\'' || isAsciiLetter(c) || c == '$' || c == '-' || isDigit(c) || c == '[' || c == '_' ||
        c == '{') {
        failMissingComma(false);
    }
    if (c == '}') {
        fail(Kind::mismatchedBracket, i_, 1, QStringLiteral("]"), QStringLiteral("}"));
    }
    diagnose(Kind::expectedCommaOrClose, QStringLiteral("]"), describeCharacter(i_));
}

int JSONParser::appendNode(JSONNode::Kind kind, std::optional<std::pair<std::uint64_t, std::uint32_t>> key,
                           int index) {
    JSONNode node;
    node.kind = kind;
    node.index = index;
    node.depth = static_cast<std::int32_t>(stack_.size());
    node.parent = stack_.empty() ? -1 : stack_.back().node;
    const int position = static_cast<int>(document_.nodes_.size());
    node.end = position + 1;
    if (key) {
        node.hasKey = true;
        node.keyOffset = key->first;
        node.keyLength = key->second;
    }
    document_.nodes_.push_back(node);
    return position;
}

void JSONParser::closeFrame() {
    const Frame frame = stack_.back();
    stack_.pop_back();
    JSONNode& node = document_.nodes_[static_cast<std::size_t>(frame.node)];
    node.childCount = frame.count;
    node.end = static_cast<std::int32_t>(document_.nodes_.size());
}

JSONDocument JSONParser::run() {
    if (bytes_.size() >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) {
        i_ = 3;
    }
    skipWhitespace();
    if (atEnd()) {
        fail(Kind::emptyInput, bytes_.size(), 0);
    }
    parseValue(std::nullopt, 0);
    while (!stack_.empty()) {
        ++steps_;
        if (cancel_ != nullptr && steps_ % kCancellationInterval == 0) {
            cancel_->throwIfCancelled();
        }
        Frame& frame = stack_.back();
        skipWhitespace();
        if (atEnd()) {
            if (frame.awaitingValue && frame.comma >= 0) {
                if (frame.isObject) {
                    fail(Kind::unexpectedEnd, bytes_.size(), 0, QStringLiteral("\""));
                }
                fail(Kind::unexpectedEndExpectingValue, bytes_.size(), 0);
            }
            fail(Kind::unexpectedEnd, bytes_.size(), 0, frame.isObject ? QStringLiteral("}") : QStringLiteral("]"));
        }
        const unsigned char c = current();
        const unsigned char close = frame.isObject ? '}' : ']';
        const unsigned char other = frame.isObject ? ']' : '}';
        if (!frame.awaitingValue) {
            if (c == ',') {
                frame.awaitingValue = true;
                frame.comma = static_cast<std::int64_t>(i_);
                ++i_;
            } else if (c == close) {
                closeFrame();
                ++i_;
            } else {
                separatorError(frame);
            }
            continue;
        }
        if (c == close) {
            if (frame.comma >= 0) {
                fail(Kind::trailingComma, static_cast<std::size_t>(frame.comma), 1, QString(QChar(c)));
            }
            closeFrame();
            ++i_;
            continue;
        }
        if (c == other) {
            if (frame.comma >= 0) {
                fail(Kind::trailingComma, static_cast<std::size_t>(frame.comma), 1, QString(QChar(c)));
            }
            fail(Kind::mismatchedBracket, i_, 1, QString(QChar(close)), QString(QChar(c)));
        }
        frame.awaitingValue = false;
        const int index = frame.count++;
        if (!frame.isObject) {
            parseValue(std::nullopt, index);
            continue;
        }
        // A key.
        const std::size_t keyStart = i_;
        std::pair<std::uint64_t, std::uint32_t> key;
        if (c == '"') {
            key = scanString();
        } else if (isWordByte(c)) {
            const std::size_t length = scanWord();
            fail(Kind::unquotedKey, keyStart, length);
        } else {
            diagnose(Kind::expectedKey, describeCharacter(i_));
        }
        if (replacedSurrogate_) {
            document_.keyLiterals_[static_cast<int>(document_.nodes_.size())] =
                std::string(bytes_.substr(keyStart, i_ - keyStart));
        }
        skipWhitespace();
        if (atEnd()) {
            fail(Kind::unexpectedEnd, bytes_.size(), 0, QStringLiteral(":"));
        }
        if (current() != ':') {
            diagnose(Kind::missingColon);
        }
        ++i_;
        skipWhitespace();
        parseValue(key, index);
    }
    skipWhitespace();
    if (!atEnd()) {
        diagnose(Kind::extraData);
    }
    return std::move(document_);
}

void JSONParser::parseValue(std::optional<std::pair<std::uint64_t, std::uint32_t>> key, int index) {
    if (atEnd()) {
        fail(Kind::unexpectedEndExpectingValue, i_, 0);
    }
    const unsigned char c = current();
    if (c == '"') {
        const std::size_t start = i_;
        const auto value = scanString();
        const int node = appendNode(JSONNode::Kind::string, key, index);
        document_.nodes_.back().valueOffset = value.first;
        document_.nodes_.back().valueLength = value.second;
        if (replacedSurrogate_) {
            document_.literals_[node] = std::string(bytes_.substr(start, i_ - start));
        }
        return;
    }
    if (c == '-' || isDigit(c)) {
        const std::size_t start = i_;
        scanNumber();
        const auto value = store(bytes_.substr(start, i_ - start));
        appendNode(JSONNode::Kind::number, key, index);
        document_.nodes_.back().valueOffset = value.first;
        document_.nodes_.back().valueLength = value.second;
        return;
    }
    if (c == '{' || c == '[') {
        if (stack_.size() >= static_cast<std::size_t>(kDepthLimit)) {
            JSONParseError error;
            error.kind = Kind::tooDeep;
            error.limit = kDepthLimit;
            error.byteOffset = static_cast<qint64>(i_);
            error.byteLength = 1;
            throw ParseFailure{std::move(error)};
        }
        const int node = appendNode(c == '{' ? JSONNode::Kind::object : JSONNode::Kind::array, key, index);
        document_.nodes_.back().valueOffset = document_.store_.size();
        stack_.push_back(Frame{node, c == '{'});
        document_.depth_ = std::max(document_.depth_, static_cast<int>(stack_.size()));
        ++i_;
        return;
    }
    if (isAsciiLetter(c) || c == '$' || c == '_') {
        const std::size_t start = i_;
        const std::size_t length = scanWord();
        const std::string_view word = bytes_.substr(start, length);
        if (word == "true" || word == "false" || word == "null") {
            const auto value = store(word);
            appendNode(word == "null" ? JSONNode::Kind::null : JSONNode::Kind::boolean, key, index);
            document_.nodes_.back().valueOffset = value.first;
            document_.nodes_.back().valueLength = value.second;
            return;
        }
        const QString text = QString::fromLatin1(word.data(), static_cast<qsizetype>(word.size()));
        if (word == "NaN" || word == "Infinity") {
            fail(Kind::nonFiniteNumber, start, length, text);
        }
        const QString lower = text.toLower();
        if (lower == u"true" || lower == u"false" || lower == u"null") {
            fail(Kind::literalCase, start, length, text, lower);
        }
        fail(Kind::invalidLiteral, start, length, QLatin1Char('\'') + text + QLatin1Char('\''));
    }
    if (c == '+') {
        fail(Kind::leadingPlus, i_, 1);
    }
    if (c == '.') {
        fail(Kind::leadingDecimalPoint, i_, 1);
    }
    diagnose(Kind::expectedValue, describeCharacter(i_));
}

std::pair<std::uint64_t, std::uint32_t> JSONParser::scanString() {
    const std::size_t quote = i_;
    ++i_;
    replacedSurrogate_ = false;
    std::size_t run = i_;
    std::string buffer;
    bool escaped = false;
    const std::size_t n = bytes_.size();
    for (;;) {
        // The common case: a run of plain bytes.
        while (i_ < n) {
            const unsigned char c = at(i_);
            if (c == '"' || c == '\\' || c < 0x20) {
                break;
            }
            ++i_;
        }
        if (i_ >= n) {
            fail(Kind::unterminatedString, quote, 1);
        }
        const unsigned char c = at(i_);
        if (c == '"') {
            const std::string_view tail = bytes_.substr(run, i_ - run);
            ++i_;
            if (!escaped) {
                return store(tail);
            }
            buffer.append(tail);
            return store(buffer);
        }
        if (c == '\\') {
            buffer.append(bytes_.substr(run, i_ - run));
            escaped = true;
            scanEscape(quote, buffer);
            run = i_;
            continue;
        }
        if (c == '\n' || c == '\r') {
            fail(Kind::lineBreakInString, i_, 1);
        }
        fail(Kind::controlCharacter, i_, 1, codePointText(c));
    }
}

void JSONParser::scanEscape(std::size_t quote, std::string& buffer) {
    const std::size_t b = i_;
    if (b + 1 >= bytes_.size()) {
        fail(Kind::unterminatedString, quote, 1);
    }
    const unsigned char e = at(b + 1);
    switch (e) {
        case '"':
        case '\\':
        case '/':
            buffer += static_cast<char>(e);
            i_ = b + 2;
            return;
        case 'b':
            buffer += '\b';
            i_ = b + 2;
            return;
        case 'f':
            buffer += '\f';
            i_ = b + 2;
            return;
        case 'n':
            buffer += '\n';
            i_ = b + 2;
            return;
        case 'r':
            buffer += '\r';
            i_ = b + 2;
            return;
        case 't':
            buffer += '\t';
            i_ = b + 2;
            return;
        case 'u': {
            char32_t value = readHex(b);
            if (value >= 0xD800 && value <= 0xDBFF && i_ + 1 < bytes_.size() && at(i_) == '\\' && at(i_ + 1) == 'u') {
                const std::size_t second = i_;
                const char32_t low = readHex(second);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    value = 0x10000 + (value - 0xD800) * 0x400 + (low - 0xDC00);
                } else {
                    i_ = second;
                }
            }
            if (value >= 0xD800 && value <= 0xDFFF) {
                value = 0xFFFD;
                replacedSurrogate_ = true;
            }
            appendUtf8(buffer, value);
            return;
        }
        default:
            break;
    }
    if (e < 0x20 || e == 0x7F) {
        fail(Kind::invalidEscape, b, 2, QStringLiteral("'\\' + ") + codePointText(e));
    }
    const std::size_t length = characterLength(b + 1);
    fail(Kind::invalidEscape, b, 1 + length,
         QStringLiteral("'\\") + bytesText(b + 1, b + 1 + length) + QLatin1Char('\''));
}

char32_t JSONParser::readHex(std::size_t backslash) {
    std::size_t position = backslash + 2;
    char32_t value = 0;
    for (int digit = 0; digit < 4; ++digit, ++position) {
        const int each = position < bytes_.size() ? hexValue(at(position)) : -1;
        if (each < 0) {
            fail(Kind::invalidUnicodeEscape, backslash, position - backslash);
        }
        value = value * 16 + static_cast<char32_t>(each);
    }
    i_ = position;
    return value;
}

void JSONParser::scanNumber() {
    const std::size_t s = i_;
    const std::size_t n = bytes_.size();
    if (current() == '-') {
        ++i_;
        if (i_ < n && (isAsciiLetter(at(i_)) || at(i_) == '_' || at(i_) == '$')) {
            const std::size_t wordStart = i_;
            const std::size_t length = scanWord();
            if (bytes_.substr(wordStart, length) == "Infinity") {
                fail(Kind::nonFiniteNumber, s, i_ - s, QStringLiteral("-Infinity"));
            }
            i_ = wordStart;
        }
        if (i_ >= n || !isDigit(at(i_))) {
            fail(Kind::missingDigitAfterMinus, i_, i_ >= n ? 0 : 1);
        }
    }
    if (at(i_) == '0' && i_ + 1 < n && isDigit(at(i_ + 1))) {
        while (i_ < n && isDigit(at(i_))) {
            ++i_;
        }
        fail(Kind::leadingZero, s, i_ - s);
    }
    while (i_ < n && isDigit(at(i_))) {
        ++i_;
    }
    if (i_ < n && at(i_) == '.') {
        ++i_;
        if (i_ >= n || !isDigit(at(i_))) {
            fail(Kind::missingFractionDigits, i_, i_ >= n ? 0 : 1);
        }
        while (i_ < n && isDigit(at(i_))) {
            ++i_;
        }
    }
    if (i_ < n && (at(i_) == 'e' || at(i_) == 'E')) {
        ++i_;
        if (i_ < n && (at(i_) == '+' || at(i_) == '-')) {
            ++i_;
        }
        if (i_ >= n || !isDigit(at(i_))) {
            fail(Kind::missingExponentDigits, i_, i_ >= n ? 0 : 1);
        }
        while (i_ < n && isDigit(at(i_))) {
            ++i_;
        }
    }
    if (i_ < n) {
        const unsigned char c = at(i_);
        if (isAsciiLetter(c) || c == '$' || c == '+' || c == '-' || c == '.' || c == '_') {
            fail(Kind::unexpectedInNumber, i_, characterLength(i_), describeCharacter(i_));
        }
    }
}

JSONDocument::Result JSONDocument::parse(std::string_view utf8, const CancellationToken* cancel) {
    try {
        return JSONParser(utf8, cancel).run();
    } catch (ParseFailure& failure) {
        failure.error.locate(utf8);
        return std::move(failure.error);
    }
}

JSONDocument::Result JSONDocument::parse(const QString& text, const CancellationToken* cancel) {
    const QByteArray utf8 = text.toUtf8();
    return parse(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())), cancel);
}

}  // namespace brimvale
