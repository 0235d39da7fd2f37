#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace brimvale {

// The state of zsh's line editor as a B report gives it.
struct TerminalLineState {
    QString buffer;
    std::int64_t cursor = 0;
    bool cursorAtEnd = false;
    QString keymap;
    QString widget;
    QString context;
    bool operator==(const TerminalLineState&) const = default;

    bool isTypingWidget() const;
    bool isAtCommandPrompt() const;
};

// One decoded shell report.
struct TerminalShellEvent {
    enum class Kind { commandStarted, commandFinished, lineStarted, lineChanged, path, lineFinished };
    Kind kind = Kind::lineFinished;
    QString text;              // the command line (C) or PATH (P)
    std::int32_t status = 0;   // D
    bool bracketedPaste = false;  // I
    TerminalLineState line;    // B
    bool operator==(const TerminalShellEvent&) const = default;
};

// Removes every private OSC 6973 report from the shell's output, valid or not, passes every other
// byte through in order, and decodes the reports that carry this session's nonce. Reports may be
// cut anywhere between chunks; a payload over 65,536 bytes is dropped whole. Main thread.
class TerminalShellEventParser {
public:
    static constexpr qsizetype kMaximumPayload = 0x10000;

    struct Result {
        QByteArray shown;
        std::vector<TerminalShellEvent> events;
    };

    explicit TerminalShellEventParser(QString nonce) : nonce_(std::move(nonce)) {}

    Result feed(const QByteArray& chunk);
    // The held bytes of a possible report prefix, released as output when no more comes.
    QByteArray takeHeldBytes();
    bool holdsPrefix() const { return state_ == State::prefix; }

    static std::optional<QString> unescapeReportField(const QByteArray& field);

private:
    enum class State { text, prefix, payload, payloadEscape, discard, discardEscape };
    void finishReport(std::vector<TerminalShellEvent>& events);

    QString nonce_;
    State state_ = State::text;
    int held_ = 0;
    QByteArray payload_;
};

}  // namespace brimvale
