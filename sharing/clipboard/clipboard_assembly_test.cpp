/*
 * Checks both directions of the clipboard text transfer: how a text is cut into wires, and how an
 * assembly accepts or refuses them. Time is passed in as an offset from a fixed start, so the
 * 30-second window is tested without waiting. The refusal cases go through feed(), which reduces a
 * sequence of wires to one string that can be compared.
 */
#include "sharing/clipboard/clipboard_assembly.h"

#include "link/wire/tolm_error.h"
#include "platform/crypto/sha256.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Clock = ClipboardAssembly::Clock;
// A fixed instant, distinct from the minimum time that marks an assembly without a begin.
const Clock::time_point kStart = Clock::time_point{} + std::chrono::hours(1);

// Builds a wire from only the fields a case needs. The id comes last and defaults to "t1", so most
// cases can leave it out.
ClipboardWire wire(const char* op, std::optional<std::int64_t> size = {},
                   std::optional<std::int64_t> offset = {}, std::optional<QString> data = {},
                   std::optional<QString> hash = {}, QString id = QStringLiteral("t1")) {
    return ClipboardWire{QString::fromLatin1(op), std::move(id),   size, offset,
                         std::move(data),         std::move(hash), {}};
}

// Feeds the wires at the given times; returns the text or the last refusal's sentence.
QString feed(ClipboardAssembly& assembly,
             const std::vector<std::pair<ClipboardWire, Clock::duration>>& steps) {
    // Feeding continues after a refusal, and a wire that returns nothing keeps the earlier
    // outcome. The "text:" prefix tells a completed empty text from no outcome at all.
    QString outcome = QStringLiteral("(nothing)");
    for (const auto& [w, after] : steps) {
        try {
            if (const auto text = assembly.accept(w, kStart + after)) {
                outcome = QStringLiteral("text:") + *text;
            }
        } catch (const TolmError& error) {
            outcome = error.message();
        }
    }
    return outcome;
}

// 1,048,576 bytes are 42 chunks of 24,576 and one of 16,384. With the begin and the commit that
// makes 45 wires.
TEST(ClipboardAssembly, AFullMegabyteTravelsIn43ChunksAndOneMoreByteIsRefused) {
    const QString text(kClipboardTextLimit, QLatin1Char('m'));
    const auto wires = clipboardTextWires(text, QStringLiteral("t1"));
    ASSERT_EQ(wires.size(), 45u);
    EXPECT_EQ(wires.front().size, kClipboardTextLimit);
    // The begin has index 0, so index 42 is the last full chunk and index 43 the short one, which
    // starts at 42 × 24,576 = 1,032,192.
    EXPECT_EQ(QByteArray::fromBase64(wires[42].data->toLatin1()).size(), 24'576);
    EXPECT_EQ(QByteArray::fromBase64(wires[43].data->toLatin1()).size(), 16'384);
    EXPECT_EQ(wires[43].offset, 42 * 24'576);
    EXPECT_EQ(wires.back().hash, Sha256::hexDigest(text.toUtf8()));
    ClipboardAssembly assembly;
    std::optional<QString> received;
    for (const auto& w : wires) {
        // Overwritten by each wire, so what remains after the loop is the result of the commit.
        received = assembly.accept(w, kStart);
    }
    EXPECT_EQ(received, text);
    EXPECT_FALSE(assembly.id.has_value());

    // The added character is ASCII, so the text grows by exactly one byte in UTF-8.
    try {
        (void)clipboardTextWires(text + QLatin1Char('!'), QStringLiteral("t2"));
        ADD_FAILURE() << "one byte over the limit was accepted";
    } catch (const TolmError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Clipboard text cannot exceed 1 MB."));
    }
}

TEST(ClipboardAssembly, AnEmptyTextIsABeginAndACommit) {
    const auto wires = clipboardTextWires(QString(), QStringLiteral("t1"));
    ASSERT_EQ(wires.size(), 2u);
    // The SHA-256 of no bytes; an empty text still carries a digest to verify.
    EXPECT_EQ(wires[1].hash,
              QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    ClipboardAssembly assembly;
    EXPECT_EQ(feed(assembly, {{wires[0], {}}, {wires[1], {}}}), QStringLiteral("text:"));
}

// Each case starts with a new assembly and names the sentence its last refusal must give.
// Afterwards no bytes may remain, whichever check refused.
TEST(ClipboardAssembly, HostileTransfersEndInTheirSentenceAndLeaveNothingBehind) {
    const QString incomplete = QStringLiteral("Clipboard transfer is incomplete. Try again.");
    const QString verification = QStringLiteral("Clipboard text verification failed. Try again.");
    const QString tooLarge = QStringLiteral("Clipboard text cannot exceed 1 MB.");
    const QString invalidId = QStringLiteral("Invalid clipboard transaction.");
    const QString abcHash = Sha256::hexDigest("abc");
    const std::chrono::seconds s0{0};
    struct Case {
        const char* why;
        std::vector<std::pair<ClipboardWire, Clock::duration>> steps;
        QString outcome;
    };
    // Where a transfer gets past its begin, the later wires break one rule. In "repeated offset"
    // the first chunk has moved the expected offset on, so a second offset of 0 no longer matches.
    // In the last case the old transfer's chunk empties the assembly, so the chunk of "t2" then
    // finds no transfer to join.
    const Case cases[] = {
        {"empty id", {{wire("begin", 3, {}, {}, {}, QString()), s0}}, invalidId},
        {"81-byte id", {{wire("begin", 3, {}, {}, {}, QString(81, QLatin1Char('i'))), s0}}, invalidId},
        {"unknown op with an empty id", {{wire("paste", {}, {}, {}, {}, QString()), s0}}, invalidId},
        {"begin without size", {{wire("begin"), s0}}, tooLarge},
        {"negative size", {{wire("begin", -1), s0}}, tooLarge},
        {"size over the limit", {{wire("begin", kClipboardTextLimit + 1), s0}}, tooLarge},
        {"repeated offset",
         {{wire("begin", 4), s0},
          {wire("chunk", {}, 0, QStringLiteral("YWI=")), s0},
          {wire("chunk", {}, 0, QStringLiteral("YWI=")), s0}},
         incomplete},
        {"chunk of no bytes", {{wire("begin", 3), s0}, {wire("chunk", {}, 0, QString()), s0}}, incomplete},
        {"line break in base64",
         {{wire("begin", 3), s0}, {wire("chunk", {}, 0, QStringLiteral("YW\nJj")), s0}},
         incomplete},
        {"data of 32,769 characters",
         {{wire("begin", 30000), s0}, {wire("chunk", {}, 0, QString(32'769, QLatin1Char('A'))), s0}},
         incomplete},
        {"another transfer's chunk",
         {{wire("begin", 3), s0},
          {wire("chunk", {}, 0, QStringLiteral("YWJj"), {}, QStringLiteral("t2")), s0}},
         incomplete},
        {"past the announced size",
         {{wire("begin", 2), s0}, {wire("chunk", {}, 0, QStringLiteral("YWJj")), s0}},
         incomplete},
        {"chunk at 30 seconds",
         {{wire("begin", 3), s0}, {wire("chunk", {}, 0, QStringLiteral("YWJj")), std::chrono::seconds(30)}},
         incomplete},
        {"uppercase digest",
         {{wire("begin", 3), s0},
          {wire("chunk", {}, 0, QStringLiteral("YWJj")), s0},
          {wire("commit", {}, {}, {}, abcHash.toUpper()), s0}},
         verification},
        {"commit at 30 seconds",
         {{wire("begin", 3), s0},
          {wire("chunk", {}, 0, QStringLiteral("YWJj")), s0},
          {wire("commit", {}, {}, {}, abcHash), std::chrono::seconds(30)}},
         verification},
        {"commit before every byte",
         {{wire("begin", 3), s0}, {wire("commit", {}, {}, {}, abcHash), s0}},
         verification},
        {"bytes that are not UTF-8",
         {{wire("begin", 2), s0},
          {wire("chunk", {}, 0, QStringLiteral("/8A=")), s0},
          {wire("commit", {}, {}, {}, Sha256::hexDigest(QByteArray::fromHex("ffc0"))), s0}},
         verification},
        {"a second begin replaces the first, whose next chunk then fails both",
         {{wire("begin", 6), s0},
          {wire("chunk", {}, 0, QStringLiteral("YWJj")), s0},
          {wire("begin", 3, {}, {}, {}, QStringLiteral("t2")), s0},
          {wire("chunk", {}, 3, QStringLiteral("YWJj")), s0},
          {wire("chunk", {}, 0, QStringLiteral("YWJj"), {}, QStringLiteral("t2")), s0}},
         incomplete},
    };
    for (const Case& c : cases) {
        ClipboardAssembly assembly;
        EXPECT_EQ(feed(assembly, c.steps), c.outcome) << c.why;
        EXPECT_TRUE(assembly.bytes.isEmpty()) << c.why;
        // Refusals of an id or a size are thrown before the assembly is touched, so the check that
        // a reset cleared the id is kept to failed chunks and commits.
        if (c.outcome != invalidId && c.outcome != tooLarge) {
            EXPECT_FALSE(assembly.id.has_value()) << c.why;
        }
    }
}

// The unknown operation sits between the begin and its chunk, so any change it made to the
// assembly would spoil the result. The commit at 29 seconds also shows the last whole second that
// the window admits.
TEST(ClipboardAssembly, AnUnknownOpWithAValidIdChangesNothing) {
    ClipboardAssembly assembly;
    EXPECT_EQ(
        feed(assembly, {{wire("begin", 3), {}},
                        {wire("files"), {}},
                        {wire("chunk", {}, 0, QStringLiteral("YWJj")), {}},
                        {wire("commit", {}, {}, {}, Sha256::hexDigest("abc")), std::chrono::seconds(29)}}),
        QStringLiteral("text:abc"));
}

}  // namespace
}  // namespace brimvale
