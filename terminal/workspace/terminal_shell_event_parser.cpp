/*
 * Separates a shell's private reports from the output meant for the screen. feed() walks the bytes
 * through a state machine whose state, held prefix length and payload outlast the call, so a
 * report may be split over chunks at any byte. A completed payload goes to finishReport(), which
 * checks encoding and nonce and has the fields decoded into an event. Bytes that only looked like
 * a report's start are given back to the screen, while malformed reports vanish.
 */
#include "terminal/workspace/terminal_shell_event_parser.h"

#include <QList>
#include <QStringDecoder>

#include <cstring>

#include <optional>

namespace brimvale {

namespace {

constexpr char kPrefix[] = "\x1b]6973;";
// ESC, "]", four digits and ";" make 7; the zero that ends the literal is not counted.
constexpr int kPrefixLength = 7;
constexpr char kEsc = 0x1b;
constexpr char kBel = 0x07;
constexpr char kCan = 0x18;
constexpr char kSub = 0x1a;

// Gives nothing on malformed input instead of putting replacement characters into the text.
std::optional<QString> strictUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

// Reads a whole field as a number with an optional sign. An empty field, a lone sign or any other
// character gives nothing.
std::optional<std::int64_t> decimal(const QByteArray& text, std::int64_t minimum, std::int64_t maximum) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        value = value * 10 + (text[i] - '0');
        // One above the maximum is let through because a negative number may be that large:
        // "-2147483648" is read as 2147483648 and then negated. Without the sign the same digits
        // fail the range check below.
        if (value > maximum + 1) {
            return std::nullopt;
        }
    }
    value = negative ? -value : value;
    if (value < minimum || value > maximum) {
        return std::nullopt;
    }
    return value;
}

// Splits at ';' into at most `count` fields, the last keeping any further ';'.
QList<QByteArray> splitFields(const QByteArray& text, int count) {
    // With count 3, "a;b;c;d" gives "a", "b" and "c;d"; text with fewer separators gives fewer
    // fields.
    QList<QByteArray> fields;
    qsizetype start = 0;
    while (fields.size() + 1 < count) {
        const qsizetype end = text.indexOf(';', start);
        if (end < 0) {
            break;
        }
        fields << text.mid(start, end - start);
        start = end + 1;
    }
    fields << text.mid(start);
    return fields;
}

int hexDigit(char c) {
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

// Turns the fields after the nonce into an event. An unknown kind or a field that cannot be read
// gives nothing, and the report is dropped as a whole.
std::optional<TerminalShellEvent> decodeReport(const QByteArray& kind, const QByteArray& rest) {
    using Kind = TerminalShellEvent::Kind;
    TerminalShellEvent event;
    if (kind == "C" || kind == "P") {
        const auto text = TerminalShellEventParser::unescapeReportField(rest);
        if (!text) {
            return std::nullopt;
        }
        event.kind = kind == "C" ? Kind::commandStarted : Kind::path;
        event.text = *text;
        return event;
    }
    if (kind == "D") {
        // A report without a status has an empty rest here, which is no number, so it is dropped.
        const auto status = decimal(rest, INT32_MIN, INT32_MAX);
        if (!status) {
            return std::nullopt;
        }
        event.kind = Kind::commandFinished;
        event.status = static_cast<std::int32_t>(*status);
        return event;
    }
    if (kind == "I") {
        event.kind = Kind::lineStarted;
        event.bracketedPaste = rest == "1";
        return event;
    }
    if (kind == "B") {
        // The buffer comes last because it may hold ";" itself: "2;0;x;y;z;a;b" has cursor 2 and
        // the buffer "a;b".
        const auto fields = splitFields(rest, 6);
        if (fields.size() != 6) {
            return std::nullopt;
        }
        const auto cursor = decimal(fields[0], 0, INT64_MAX - 1);
        const auto buffer = TerminalShellEventParser::unescapeReportField(fields[5]);
        if (!cursor || !buffer) {
            return std::nullopt;
        }
        event.kind = Kind::lineChanged;
        event.line = {*buffer,
                      *cursor,
                      fields[1] == "1",
                      QString::fromUtf8(fields[2]),
                      QString::fromUtf8(fields[3]),
                      QString::fromUtf8(fields[4])};
        return event;
    }
    if (kind == "F") {
        event.kind = Kind::lineFinished;
        return event;
    }
    return std::nullopt;
}

}  // namespace

// Compares endings, so a widget wrapped under a longer name such as "my-self-insert" counts as
// typing too.
bool TerminalLineState::isTypingWidget() const {
    for (const char* suffix : {"self-insert", "self-insert-unmeta", "backward-delete-char", "backward-kill-word"}) {
        if (widget.endsWith(QLatin1String(suffix))) {
            return true;
        }
    }
    return widget == QStringLiteral("magic-space");
}

// An empty keymap name is accepted like the usual insert keymaps; others, such as "vicmd", are
// not.
bool TerminalLineState::isAtCommandPrompt() const {
    return context == QStringLiteral("start") &&
           (keymap == QStringLiteral("main") || keymap == QStringLiteral("emacs") ||
            keymap == QStringLiteral("viins") || keymap.isEmpty());
}

// Turns \xHH into the byte it names and a doubled backslash into one: "a\x3bb" becomes "a;b".
// Other backslashes, also those of an escape cut short at the end, stay as they are.
std::optional<QString> TerminalShellEventParser::unescapeReportField(const QByteArray& field) {
    if (!field.contains('\\')) {
        return strictUtf8(field);
    }
    QByteArray bytes;
    bytes.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c == '\\' && i + 3 < field.size() + 0 && field[i + 1] == 'x' && hexDigit(field[i + 2]) >= 0 &&
            hexDigit(field[i + 3]) >= 0) {
            bytes += static_cast<char>(hexDigit(field[i + 2]) * 16 + hexDigit(field[i + 3]));
            i += 3;
        } else if (c == '\\' && i + 1 < field.size() && field[i + 1] == '\\') {
            // Both backslashes are taken together, so "\\x41" yields the text "\x41" and not "A".
            bytes += '\\';
            ++i;
        } else {
            bytes += c;
        }
    }
    // Checked after unescaping, because one character may be spread over several escapes, as in
    // "\xc3\xa9".
    return strictUtf8(bytes);
}

TerminalShellEventParser::Result TerminalShellEventParser::feed(const QByteArray& chunk) {
    Result result;
    result.shown.reserve(chunk.size());
    const char* data = chunk.constData();
    const qsizetype size = chunk.size();
    qsizetype i = 0;
    while (i < size) {
        const char b = data[i];
        switch (state_) {
            case State::text: {
                // Plain text is copied in one run up to the next ESC, not byte by byte. The ESC
                // itself is held back, as it may open a report.
                const char* esc = static_cast<const char*>(std::memchr(data + i, kEsc, static_cast<std::size_t>(size - i)));
                const qsizetype end = esc ? esc - data : size;
                result.shown.append(data + i, end - i);
                i = end;
                if (i < size) {
                    state_ = State::prefix;
                    held_ = 1;
                    ++i;
                }
                continue;
            }
            case State::prefix:
                if (b == kPrefix[held_]) {
                    ++held_;
                    ++i;
                    if (held_ == kPrefixLength) {
                        payload_.clear();
                        state_ = State::payload;
                    }
                } else {
                    // The held bytes matched the prefix so far, so they can be rebuilt from it and
                    // need no buffer. The byte that did not match is read again as text, since it
                    // may be an ESC that starts a real report.
                    result.shown.append(kPrefix, held_);
                    state_ = State::text;  // read b again
                }
                continue;
            case State::payload:
            case State::discard: {
                const bool discarding = state_ == State::discard;
                if (b == kBel) {
                    if (discarding) {
                        payload_.clear();
                        state_ = State::text;
                    } else {
                        finishReport(result.events);
                    }
                } else if (b == kCan || b == kSub) {
                    // CAN and SUB cancel a control sequence in terminals; the report is dropped,
                    // but the byte still goes to the screen.
                    payload_.clear();
                    result.shown.append(b);
                    state_ = State::text;
                } else if (b == kEsc) {
                    state_ = discarding ? State::discardEscape : State::payloadEscape;
                } else if (!discarding) {
                    // A payload at the limit is given up, but its remaining bytes are swallowed
                    // until a terminator, or they would spill onto the screen.
                    if (payload_.size() >= kMaximumPayload) {
                        payload_.clear();
                        state_ = State::discard;
                    } else {
                        payload_.append(b);
                    }
                }
                ++i;
                continue;
            }
            case State::payloadEscape:
            case State::discardEscape:
                // ESC and a backslash together end a report just as BEL does, and the pair may be
                // split between two chunks.
                if (b == '\\') {
                    if (state_ == State::payloadEscape) {
                        finishReport(result.events);
                    } else {
                        payload_.clear();
                        state_ = State::text;
                    }
                    ++i;
                } else {
                    payload_.clear();
                    state_ = State::prefix;
                    held_ = 1;  // the ESC starts a new possible report; read b again
                }
                continue;
        }
    }
    return result;
}

// For a caller that has waited long enough for the rest of a prefix. The held bytes are handed out
// once, and the parser goes on in plain text.
QByteArray TerminalShellEventParser::takeHeldBytes() {
    if (state_ != State::prefix) {
        return {};
    }
    state_ = State::text;
    return QByteArray(kPrefix, held_);
}

void TerminalShellEventParser::finishReport(std::vector<TerminalShellEvent>& events) {
    // The state and payload are reset before any check, so a rejected report leaves nothing behind
    // for the next one.
    state_ = State::text;
    const QByteArray payload = std::exchange(payload_, {});
    payload_.reserve(256);
    if (!strictUtf8(payload)) {
        return;
    }
    const auto fields = splitFields(payload, 3);
    // The nonce ties a report to this shell's launch; the same sequence printed with another nonce
    // gives no event and is not shown either.
    if (fields.size() < 2 || QString::fromUtf8(fields[0]) != nonce_) {
        return;
    }
    if (const auto event = decodeReport(fields[1], fields.size() > 2 ? fields[2] : QByteArray())) {
        events.push_back(*event);
    }
}

}  // namespace brimvale
