/*
 * Feeds byte streams to the shell report parser and checks both halves of its result: the bytes
 * left to show and the events decoded from reports. Small helpers build reports that carry the
 * test's nonce and the events expected from them. The last test needs no parser and checks how a
 * line state's widget, keymap and context are judged.
 */
#include "terminal/workspace/terminal_shell_event_parser.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// The same shape as TerminalShellIntegration::randomNonce gives: 32 lower-case hexadecimal digits.
const QString kNonce = QStringLiteral("0123456789abcdef0123456789abcdef");

// Wraps a payload as ESC ]6973;nonce;payload. The end is BEL by default; a caller passes ESC
// backslash for the other standard ending of an OSC sequence.
QByteArray report(const QByteArray& payload, const QByteArray& end = "\x07") {
    return "\x1b]6973;" + kNonce.toUtf8() + ";" + payload + end;
}

using Kind = TerminalShellEvent::Kind;

TerminalShellEvent event(Kind kind) {
    TerminalShellEvent e;
    e.kind = kind;
    return e;
}

TerminalShellEvent started(const QString& command) {
    auto e = event(Kind::commandStarted);
    e.text = command;
    return e;
}

TerminalShellEvent finished(int status) {
    auto e = event(Kind::commandFinished);
    e.status = status;
    return e;
}

TEST(TerminalShellEventParser, ReportsTable) {
    TerminalShellEvent line = event(Kind::lineChanged);
    // The fields in report order are cursor, at-end flag, keymap, widget, context and buffer.
    // Cursor 3 lies past the two letters of "ls" and is still expected as reported.
    line.line = {QStringLiteral("ls"), 3, true, QStringLiteral("main"), QStringLiteral("self-insert"), QStringLiteral("start")};
    // The buffer is the last field, so semicolons in it belong to the command and must not split
    // it.
    TerminalShellEvent semicolons = line;
    semicolons.line.buffer = QStringLiteral("a;b");
    TerminalShellEvent bracketed = event(Kind::lineStarted);
    bracketed.bracketedPaste = true;
    TerminalShellEvent path = event(Kind::path);
    path.text = QStringLiteral("/usr/bin:/bin");
    struct Case {
        QByteArray input;
        QByteArray shown;
        std::vector<TerminalShellEvent> events;
    };
    // Rejected reports still vanish from the shown bytes; they only yield no event. Examples are
    // 4294967296, which is 2^32 and too large for the 32-bit status, a negative cursor, a missing
    // buffer field, a wrong nonce and bytes that are not UTF-8. The left(20) case stops inside the
    // nonce, where byte 0x18 cancels the report and is shown itself. Its literal is split because
    // "\x18af" would be read as one longer hex escape.
    const Case cases[] = {
        {"plain text", "plain text", {}},
        {"a" + report("C;echo \\\\x \\x0a") + "b", "ab", {started(QStringLiteral("echo \\x \n"))}},
        {report("D;127"), "", {finished(127)}},
        {report("D;+5"), "", {finished(5)}},
        {report("D;"), "", {}},
        {report("D;abc"), "", {}},
        {report("D;4294967296"), "", {}},
        {report("I;1"), "", {bracketed}},
        {report("I;yes"), "", {event(Kind::lineStarted)}},
        {report("P;/usr/bin:/bin"), "", {path}},
        {report("B;3;1;main;self-insert;start;ls"), "", {line}},
        {report("B;3;1;main;self-insert;start;a;b"), "", {semicolons}},
        {report("B;-1;1;main;self-insert;start;ls"), "", {}},
        {report("B;3;1;main;self-insert;start"), "", {}},
        {report("F", "\x1b\\"), "", {event(Kind::lineFinished)}},
        {report("X;1"), "", {}},
        {"\x1b]6973;forged;C;rm -rf ~\x07", "", {}},
        {"\x1b[31mred", "\x1b[31mred", {}},
        {"\x1b]6972;title\x07", "\x1b]6972;title\x07", {}},
        {report("C;cut").left(20) + "\x18" "after", "\x18" "after", {}},
        {report("C;\xff\xfe"), "", {}},
    };
    for (const auto& c : cases) {
        TerminalShellEventParser parser(kNonce);
        const auto result = parser.feed(c.input);
        EXPECT_EQ(result.shown, c.shown) << c.input.toStdString();
        EXPECT_EQ(result.events, c.events) << c.input.toStdString();
    }
}

TEST(TerminalShellEventParser, AReportCutAtEveryByteParsesAsOne) {
    // The final lone ESC could begin a report, so the parser holds it back and only takeHeldBytes
    // releases it.
    const QByteArray stream = "before\x1b[1m" + report("C;git status") + "mid" + report("D;0", "\x1b\\") + "after\x1b";
    // Both ends are included, so an empty first chunk and an empty second chunk are tried too.
    for (qsizetype cut = 0; cut <= stream.size(); ++cut) {
        TerminalShellEventParser parser(kNonce);
        auto first = parser.feed(stream.left(cut));
        auto second = parser.feed(stream.mid(cut));
        QByteArray shown = first.shown + second.shown + parser.takeHeldBytes();
        std::vector<TerminalShellEvent> events = first.events;
        events.insert(events.end(), second.events.begin(), second.events.end());
        EXPECT_EQ(shown, QByteArray("before\x1b[1mmidafter\x1b")) << cut;
        EXPECT_EQ(events, (std::vector<TerminalShellEvent>{started(QStringLiteral("git status")), finished(0)})) << cut;
    }
}

TEST(TerminalShellEventParser, OverlongPayloadsAreDroppedWhole) {
    // Exactly at the limit: 32 nonce digits, one semicolon, "C;" and 65,501 letters make 65,536
    // bytes.
    const QByteArray fits = report("C;" + QByteArray(TerminalShellEventParser::kMaximumPayload - kNonce.size() - 3, 'x'));
    TerminalShellEventParser parser(kNonce);
    EXPECT_EQ(parser.feed(fits).events.size(), 1u);
    // With 65,536 letters the payload is 35 bytes over. The same parser is used again, so "next"
    // also proves that it returns to plain text after dropping a report.
    const QByteArray tooLong = report("C;" + QByteArray(TerminalShellEventParser::kMaximumPayload, 'x'));
    const auto result = parser.feed(tooLong + "next");
    EXPECT_TRUE(result.events.empty());
    EXPECT_EQ(result.shown, QByteArray("next"));
}

TEST(TerminalLineState, Tests) {
    TerminalLineState state;
    state.widget = QStringLiteral("self-insert");
    EXPECT_TRUE(state.isTypingWidget());
    state.widget = QStringLiteral("vi-backward-kill-word");
    EXPECT_TRUE(state.isTypingWidget());
    state.widget = QStringLiteral("accept-line");
    EXPECT_FALSE(state.isTypingWidget());
    state.context = QStringLiteral("start");
    state.keymap = QStringLiteral("vicmd");
    EXPECT_FALSE(state.isAtCommandPrompt());
    state.keymap = QStringLiteral("main");
    EXPECT_TRUE(state.isAtCommandPrompt());
    state.context = QStringLiteral("cont");
    EXPECT_FALSE(state.isAtCommandPrompt());
}

}  // namespace
}  // namespace brimvale
