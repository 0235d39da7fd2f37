/*
 * Drives a formatter model through edits, option changes, tree operations, file access and the
 * clipboard, and checks what it publishes. A hand-fired timer stands in for the debounce clock, so
 * a test decides when a waiting parse may start, while results still arrive asynchronously and
 * have to be waited for. The usual path is an edit, a fire, a wait for pending work, then a look
 * at status, output and expansion. Counters reveal skipped or dropped work that the final state
 * alone would hide. Node numbers in the expectations count a container first, then its contents in
 * text order.
 */
#include "json/model/json_formatter_model.h"

#include "testing/support/test_files.h"
#include "testing/support/wait_until.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::waitUntil;
using Case = JSONFormatterModel::Status::Case;

// Not waited out in real time, because the timer is fired by hand; it matters only as the delay
// the model asks for.
constexpr std::chrono::milliseconds kDebounce(220);

// A model whose debounce fires only when the test says so.
struct ModelOnAFakeClock {
    // The model's unique_ptr owns the timer, and this raw pointer is just a way to reach it while
    // the model lives. It has to be declared before the model: members are initialised in
    // declaration order, and the model's initialiser reads it.
    ManualDebounceTimer* timer = new ManualDebounceTimer;
    JSONFormatterModel model{kDebounce, std::unique_ptr<JSONDebounceTimer>(timer)};

    // Lets the waiting parse start and waits until everything has settled.
    void settle() {
        // Firing comes first, since an unfired timer would hold the parse back and the wait below
        // would run until it gave up. Several tests fire by themselves and then call settle, so a
        // second fire with no parse waiting has to be harmless.
        timer->fire();
        bool settled = false;
        model.waitForPendingWork([&settled] { settled = true; });
        // A fatal assertion leaves only this function, so after a timeout the calling test still
        // goes on to its own expectations.
        ASSERT_TRUE(waitUntil([&settled] { return settled; }));
    }
    // One complete round: when it returns, the text has been parsed or refused. Tests that need to
    // look between the edit and the result call updateText and fire separately.
    void type(const QString& text) {
        model.updateText(text);
        settle();
    }
};

// The loop leaves unclosed arrays, "[1" up to "[10", and the last edit closes the array. Only the
// fire inside settle lets a parse begin, so all of these edits share one parse and one result.
TEST(JSONFormatterModelTest, TenQuickEditsGiveOneParseOfTheLast) {
    ModelOnAFakeClock page;
    for (int i = 1; i <= 10; ++i) {
        page.model.updateText(QStringLiteral("[%1").arg(i));
        // The model counts as validating from the edit on, not just from the moment the parse
        // starts.
        EXPECT_TRUE(page.model.isValidating());
    }
    page.model.updateText(QStringLiteral("[10]"));
    page.settle();
    EXPECT_EQ(page.model.parsesStarted(), 1);
    EXPECT_EQ(page.model.resultRevision(), 1);
    EXPECT_EQ(page.model.status().state, Case::valid);
    EXPECT_EQ(page.model.output()->formatted().text, QStringLiteral("[\n  10\n]"));
    EXPECT_FALSE(page.model.isValidating());
}

// Starts from a valid text so that there is a result to take away; on a fresh model the empty
// checks would pass without the model doing anything.
TEST(JSONFormatterModelTest, BlankTextIsEmptyAtOnceWithoutAParse) {
    ModelOnAFakeClock page;
    page.type(QStringLiteral("{\"a\":[1]}"));
    ASSERT_EQ(page.model.status().state, Case::valid);
    page.model.updateText(QStringLiteral(" \t\r\n"));
    // No settle here: the pending wait is already cancelled and the state already empty when
    // updateText returns.
    EXPECT_FALSE(page.timer->isActive());
    EXPECT_EQ(page.model.status().state, Case::empty);
    EXPECT_EQ(page.model.output(), nullptr);
    EXPECT_FALSE(page.model.summary().has_value());
    EXPECT_TRUE(page.model.rows().empty());
    // The document and its expansion stay for the next valid text.
    EXPECT_NE(page.model.document(), nullptr);
    // Kept so that the next valid text can inherit which containers were open, although no rows
    // are shown meanwhile.
    EXPECT_FALSE(page.model.expanded().empty());
    // A no-break space is not blank: it is parsed and refused.
    page.type(QStringLiteral("\u00A0"));
    EXPECT_EQ(page.model.status().state, Case::invalid);
    EXPECT_EQ(page.model.status().error->kind, JSONParseError::Kind::expectedValue);
}

// The limit itself still counts as short. Two quotes and kLongTextUnits - 2 letters make exactly
// kLongTextUnits units, which wait 220 ms; one trailing space more makes it 440 ms.
TEST(JSONFormatterModelTest, LongTextsWaitTwiceTheDebounce) {
    ModelOnAFakeClock page;
    const QString exact = QLatin1Char('"') + QString(JSONFormatterModel::kLongTextUnits - 2, u'a') + QLatin1Char('"');
    page.model.updateText(exact);
    EXPECT_EQ(page.timer->lastDelay(), kDebounce);
    page.model.updateText(exact + QLatin1Char(' '));
    EXPECT_EQ(page.timer->lastDelay(), kDebounce * 2);
}

// The first text is settled before the counters are read, so any later change in them can come
// only from the second replacement.
TEST(JSONFormatterModelTest, ReplacingWithTheSameTextStartsNoParse) {
    ModelOnAFakeClock page;
    page.model.replaceText(QStringLiteral("[1]"));
    page.settle();
    const int results = page.model.resultRevision();
    const int starts = page.timer->starts();
    page.model.replaceText(QStringLiteral("[1]"), QStringLiteral("same.json"));
    // The text revision counts replacements, not differences: it rises to 2 for an identical text,
    // while the timer and the result stay untouched. The new file name is taken over all the same.
    EXPECT_EQ(page.model.textRevision(), 2);
    EXPECT_EQ(page.timer->starts(), starts);
    EXPECT_EQ(page.model.resultRevision(), results);
    EXPECT_EQ(page.model.fileName(), QStringLiteral("same.json"));
}

// Someone in the middle of typing keeps seeing the last good output, summary and rows, with the
// error reported next to them through the status.
TEST(JSONFormatterModelTest, AnInvalidEditKeepsTheLastResultUntilTheTextIsCleared) {
    ModelOnAFakeClock page;
    page.type(QStringLiteral("{\"a\":1}"));
    const auto output = page.model.output();
    page.type(QStringLiteral("{\"a\":1,}"));
    EXPECT_EQ(page.model.status().state, Case::invalid);
    EXPECT_EQ(page.model.status().error->kind, JSONParseError::Kind::trailingComma);
    // Compares the handle saved before the edit, so the same output object must still be in place,
    // not an equal one built again.
    EXPECT_EQ(page.model.output(), output);
    EXPECT_TRUE(page.model.summary().has_value());
    EXPECT_FALSE(page.model.rows().empty());
}

// Options can change while a parse is under way. The result must then be formatted with the
// options in force when it is shown, not with those present when the parse began.
TEST(JSONFormatterModelTest, AnOptionChangeDuringAParseIsFormattedAfterIt) {
    ModelOnAFakeClock page;
    page.model.updateText(QStringLiteral("{\"b\":1,\"a\":2}"));
    page.timer->fire();
    // The parse runs with the old options; the change arrives before its result.
    page.model.setOptions({.minify = true, .sortKeys = true});
    page.settle();
    ASSERT_EQ(page.model.status().state, Case::valid);
    // Both options show in this text: the keys have changed places and there is no whitespace.
    // Output made with the old options would be indented and start with "b".
    EXPECT_EQ(page.model.output()->formatted().text, QStringLiteral("{\"a\":2,\"b\":1}"));
    EXPECT_EQ(page.model.output()->options(), (JSONFormatOptions{.minify = true, .sortKeys = true}));
    // Back and forth while valid: the last choice wins.
    page.model.setOptions({.indent = JSONIndentStyle::tab});
    // The second call follows before the tab formatting has been waited for, so a late tab result
    // must not replace the default one.
    page.model.setOptions({});
    page.settle();
    // Two-space indentation and the source order of the keys are the defaults, which also shows
    // that sorting did not alter the document itself.
    EXPECT_EQ(page.model.output()->formatted().text, QStringLiteral("{\n  \"b\": 1,\n  \"a\": 2\n}"));
}

// The text is invalid from the start, so there is no earlier output to keep and nothing to format.
// The option is only stored, and it shows its effect at the next valid text.
TEST(JSONFormatterModelTest, OptionsWhileInvalidOnlyChangeTheOptions) {
    ModelOnAFakeClock page;
    page.type(QStringLiteral("[1,"));
    page.model.setOptions({.minify = true});
    page.settle();
    EXPECT_EQ(page.model.output(), nullptr);
    page.type(QStringLiteral("[1, 2]"));
    EXPECT_EQ(page.model.output()->formatted().text, QStringLiteral("[1,2]"));
}

TEST(JSONFormatterModelTest, AResultOvertakenByAnEditIsDropped) {
    ModelOnAFakeClock page;
    QString big = QStringLiteral("[");
    // 200,000 small objects give the parse enough to do that the edit below can arrive before its
    // result. The closing 0 takes up the comma left by the last object.
    for (int i = 0; i < 200000; ++i) {
        big += QStringLiteral("{\"k\":%1},").arg(i);
    }
    big += QStringLiteral("0]");
    page.model.updateText(big);
    page.timer->fire();
    // The big parse is running; the next edit supersedes it.
    page.model.updateText(QStringLiteral("true"));
    page.settle();
    // A revision of 1 after two started texts means that the first result was not published at
    // all, rather than published and then replaced.
    EXPECT_EQ(page.model.resultRevision(), 1);
    EXPECT_EQ(page.model.summary()->kind, JSONNode::Kind::boolean);
    EXPECT_EQ(page.model.document()->size(), 1);
}

// The limit is inclusive: 2000 nodes still open two levels, 2001 open only the root.
TEST(JSONFormatterModelTest, OpensSmallDocumentsTwoLevelsDeepAndLargeOnesAtTheRoot) {
    ModelOnAFakeClock page;
    const auto arrayOfNodes = [](int nodes) {
        // A root array holding one array and nodes - 2 numbers.
        QString text = QStringLiteral("[[]");
        // Starts at 2 because the root and the inner array are already counted. For 2000 nodes the
        // loop adds 1998 zeros, and 2 + 1998 = 2000.
        for (int i = 2; i < nodes; ++i) {
            text += QStringLiteral(",0");
        }
        return text + QLatin1Char(']');
    };
    page.type(arrayOfNodes(2000));
    EXPECT_EQ(page.model.document()->size(), 2000);
    // Node 1 is the inner array, the only child that can be opened.
    EXPECT_EQ(page.model.expanded(), (JSONExpansion{0, 1}));
    page.model.replaceText(QString());
    page.model.replaceText(QString());
    // A fresh model, so nothing is carried over.
    ModelOnAFakeClock other;
    other.type(arrayOfNodes(2001));
    EXPECT_EQ(other.model.expanded(), (JSONExpansion{0}));
}

// Node numbers shift when the text grows, so open containers have to be recognised by their path.
// The added 2 in "deep" moves the second "d" from node 7 to 8, and with the new first element of
// arr its second element moves from 12 to 13.
TEST(JSONFormatterModelTest, ExpansionFollowsContainersThroughAnEdit) {
    ModelOnAFakeClock page;
    page.type(QStringLiteral(R"({"a":{"x":{"deep":[1]}},"d":[1],"d":[2],"arr":[[1],[2]]})"));
    // Open a, a.x, the second "d", arr and arr's second element.
    page.model.setExpanded({0, 1, 2, 7, 9, 12});
    page.type(QStringLiteral(R"({"a":{"x":{"deep":[1, 2]}},"d":[1],"d":[2],"arr":[[0],[1],[2]]})"));
    const auto& now = *page.model.document();
    QStringList open;
    for (const int node : page.model.expanded()) {
        open += json_tree::nodePath(now, node);
    }
    // Sorted so that the comparison does not depend on the order in which the set yields its
    // nodes.
    open.sort();
    // The second "d" is told apart by its occurrence; arr's second position keeps its state.
    EXPECT_EQ(open, (QStringList{QStringLiteral("$"), QStringLiteral("$.a"), QStringLiteral("$.a.x"),
                                 QStringLiteral("$.arr"), QStringLiteral("$.arr[1]"), QStringLiteral("$.d")}));
    // Both "d" members have the path $.d, so the list above cannot tell which of them is open. The
    // node numbers can: 6 is the first and 8 the second.
    EXPECT_TRUE(page.model.expanded().contains(8));  // the second "d"
    EXPECT_FALSE(page.model.expanded().contains(6));
    EXPECT_TRUE(page.model.expanded().contains(13));  // arr[1], now [1] where [2] was
}

// Two degrees of closed are kept apart. collapseAll leaves the root open, so its children still
// show as rows 0, 1 and 3; an empty set closes the root too and leaves row 0 alone. Neither may
// fall back to the default expansion after an edit.
TEST(JSONFormatterModelTest, CollapsedTreesStayCollapsed) {
    ModelOnAFakeClock page;
    page.type(QStringLiteral(R"({"a":{"b":1},"c":[1]})"));
    page.model.collapseAll();
    page.type(QStringLiteral(R"({"a":{"b":2},"c":[1]})"));
    EXPECT_EQ(page.model.expanded(), (JSONExpansion{0}));
    EXPECT_EQ(page.model.rows(), (std::vector<int>{0, 1, 3}));
    page.model.setExpanded({});
    page.type(QStringLiteral(R"({"a":{"b":3},"c":[1]})"));
    EXPECT_TRUE(page.model.expanded().empty());
    EXPECT_EQ(page.model.rows(), (std::vector<int>{0}));
}

// Node 2 lies on the third level, which the default leaves closed. It is opened after the parse
// has started, so it is open at the end only if the expansion is read when the result arrives, not
// when the parse begins.
TEST(JSONFormatterModelTest, ExpandingDuringAParseIsWhatTheNewDocumentInherits) {
    ModelOnAFakeClock page;
    page.type(QStringLiteral(R"({"a":{"b":{"c":1}}})"));
    page.model.updateText(QStringLiteral(R"({"a":{"b":{"c":2}}})"));
    page.timer->fire();
    page.model.expandNode(2, false);
    page.settle();
    EXPECT_TRUE(page.model.expanded().contains(2));
}

// Nodes here: 0 is the root, 1 the array, 2 the number, 3 the inner object, 4 its null and 5 the
// string. Only 0, 1 and 3 can be opened.
TEST(JSONFormatterModelTest, TreeOperationsNeedAValidContainer) {
    ModelOnAFakeClock page;
    page.type(QStringLiteral(R"({"a":[1,{"b":null}],"c":"x"})"));
    const JSONExpansion before = page.model.expanded();
    page.model.toggleExpansion(2, false);  // a number
    EXPECT_EQ(page.model.expanded(), before);
    // With true the toggle takes the whole subtree along: the first call closes the root and all
    // below it, the second opens all three containers, including node 3, which was closed before.
    page.model.toggleExpansion(0, true);
    EXPECT_TRUE(page.model.expanded().empty());
    page.model.toggleExpansion(0, true);
    EXPECT_EQ(page.model.expanded(), (JSONExpansion{0, 1, 3}));
    page.model.expandAll();
    EXPECT_EQ(page.model.rows().size(), 6U);
    page.type(QStringLiteral("[1,"));
    // The old tree is still there after the invalid text, but it can no longer be changed: the
    // root stays open.
    page.model.toggleExpansion(0, false);
    EXPECT_EQ(page.model.expanded(), (JSONExpansion{0, 1, 3}));
}

// Keys that are not plain names are written in brackets as JSON strings, so an empty key or one
// starting with a digit stays readable. A lone surrogate appears as the escape used in the source.
TEST(JSONTreeRows, PathsAndEquivalentNodes) {
    const auto parse = [](const char* text) { return std::get<JSONDocument>(JSONDocument::parse(std::string_view(text))); };
    const JSONDocument document = parse(R"({"name":1,"a b":2,"1x":3,"":4,"list":[0,1,2,{"q":5}],"\ud800":6})");
    EXPECT_EQ(json_tree::nodePath(document, 0), QStringLiteral("$"));
    EXPECT_EQ(json_tree::nodePath(document, 1), QStringLiteral("$.name"));
    EXPECT_EQ(json_tree::nodePath(document, 2), QStringLiteral("$[\"a b\"]"));
    EXPECT_EQ(json_tree::nodePath(document, 3), QStringLiteral("$[\"1x\"]"));
    EXPECT_EQ(json_tree::nodePath(document, 4), QStringLiteral("$[\"\"]"));
    EXPECT_EQ(json_tree::nodePath(document, 9), QStringLiteral("$.list[3]"));
    EXPECT_EQ(json_tree::nodePath(document, 10), QStringLiteral("$.list[3].q"));
    EXPECT_EQ(json_tree::nodePath(document, 11), QStringLiteral("$[\"\\ud800\"]"));
    // A printable key d800 and the escape \uD800 are different keys.
    EXPECT_NE(json_tree::keyIdentity(parse(R"({"d800":1})"), 1), json_tree::keyIdentity(document, 11));

    const JSONDocument before = parse(R"({"x":{"":1,"k":2}})");
    const JSONDocument after = parse(R"({"x":[7,8]})");
    // An array element has no key and is compared as if its key were empty. The member ""
    // therefore finds element 0, while "k" finds nothing.
    EXPECT_EQ(json_tree::equivalentNode(before, 2, after), 2);
    EXPECT_EQ(json_tree::equivalentNode(before, 3, after), std::nullopt);
    EXPECT_EQ(json_tree::equivalentNode(before, 0, after), 0);
    const JSONDocument moved = parse(R"({"new":0,"x":{"k":2,"":1}})");
    // The new member moves x from node 1 to 2, and swapping its members puts "k" first inside it,
    // so the number 3 is reached by a different route.
    EXPECT_EQ(json_tree::equivalentNode(before, 3, moved), 3);
}

// ---- Files and the clipboard -------------------------------------------------------------------

struct FileCase {
    const char* name;
    QByteArray bytes;
    std::optional<QString> text;
    std::optional<QString> notice;
};

TEST(JSONFormatterModelTest, ReadsFilesByTheirEncodingAndLimit) {
    QTemporaryDir folder;
    const QByteArray limit(kJSONFileSizeLimit, ' ');
    // The UTF-16 contents are given with their length because they hold zero bytes, at which a
    // QByteArray made from a bare literal would end. The last two cases straddle the size limit:
    // exactly the limit is read, one byte more is refused.
    const FileCase cases[] = {
        {"plain.json", "[1]", QStringLiteral("[1]"), std::nullopt},
        {"bom.json", "\xEF\xBB\xBF[\xC3\xA9]", QStringLiteral("[\u00E9]"), std::nullopt},
        {"le.json", QByteArray("\xFF\xFE[\0\xE9\0]\0", 8), QStringLiteral("[\u00E9]"), std::nullopt},
        {"be.json", QByteArray("\xFE\xFF\0[\0\xE9\0]", 8), QStringLiteral("[\u00E9]"), std::nullopt},
        {"latin1.json", "[\"caf\xE9\"]", std::nullopt, QStringLiteral("The file is not UTF-8 text.")},
        // A UTF-16 code unit of half a pair has no character to become: refused, not turned into "?".
        {"lone-high.json", QByteArray("\xFF\xFE[\0\x00\xD8]\0", 8), std::nullopt,
         QStringLiteral("The file is not UTF-8 text.")},
        {"lone-low.json", QByteArray("\xFE\xFF\0[\xDC\x00\0]", 8), std::nullopt,
         QStringLiteral("The file is not UTF-8 text.")},
        {"pair.json", QByteArray("\xFF\xFE[\0\x3D\xD8\x00\xDE]\0", 10), QStringLiteral("[\U0001F600]"),
         std::nullopt},
        {"limit.json", limit, QString::fromLatin1(limit), std::nullopt},
        {"over.json", limit + ' ', std::nullopt, QStringLiteral("The file is larger than 32 MB.")},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        ModelOnAFakeClock page;
        // Gives a refused file something to destroy. The text is set without a name, so after a
        // refusal the file name must still be empty.
        page.model.replaceText(QStringLiteral("kept"));
        const QString path = folder.filePath(QString::fromLatin1(each.name));
        testing::writeFile(path, each.bytes);
        page.model.loadFile(path);
        // Loading is flagged before loadFile returns, so waiting for the flag to drop cannot end
        // before the read has begun.
        EXPECT_TRUE(page.model.isLoadingFile());
        ASSERT_TRUE(waitUntil([&page] { return !page.model.isLoadingFile(); }));
        EXPECT_EQ(page.model.text(), each.text.value_or(QStringLiteral("kept")));
        EXPECT_EQ(page.model.notice(), each.notice);
        EXPECT_EQ(page.model.fileName(), each.text ? std::optional(QString::fromLatin1(each.name)) : std::nullopt);
    }
    ModelOnAFakeClock page;
    page.model.loadFile(folder.filePath(QStringLiteral("missing.json")));
    ASSERT_TRUE(waitUntil([&page] { return !page.model.isLoadingFile(); }));
    EXPECT_EQ(page.model.notice(), QStringLiteral("The file could not be opened."));
}

// The first file is large but within the size limit, so it would be accepted if its late result
// were not discarded. The second, tiny one can finish earlier and must still be the one that
// stays.
TEST(JSONFormatterModelTest, TheSecondOfTwoReadsWins) {
    QTemporaryDir folder;
    testing::writeFile(folder.filePath(QStringLiteral("first.json")), QByteArray(20'000'000, ' ') + "[1]");
    testing::writeFile(folder.filePath(QStringLiteral("second.json")), "[2]");
    ModelOnAFakeClock page;
    page.model.loadFile(folder.filePath(QStringLiteral("first.json")));
    page.model.loadFile(folder.filePath(QStringLiteral("second.json")));
    ASSERT_TRUE(waitUntil([&page] { return !page.model.isLoadingFile(); }));
    page.settle();
    EXPECT_EQ(page.model.text(), QStringLiteral("[2]"));
    EXPECT_EQ(page.model.fileName(), QStringLiteral("second.json"));
}

TEST(JSONFormatterModelTest, SavesTheFormattedTextAndNamesTheFile) {
    QTemporaryDir folder;
    ModelOnAFakeClock page;
    EXPECT_EQ(page.model.suggestedFileName(), QStringLiteral("formatted.json"));
    bool saved = false;
    // The callback also runs when there is nothing to save; the notice tells the outcome, and no
    // file is created.
    page.model.save(folder.filePath(QStringLiteral("blank.json")), [&saved] { saved = true; });
    ASSERT_TRUE(waitUntil([&saved] { return saved; }));
    EXPECT_EQ(page.model.notice(), QStringLiteral("There is no valid JSON to save."));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("blank.json"))));

    // Only the last suffix is replaced: archive.tar.json becomes archive.tar.min.json when
    // minified, and notes.txt becomes notes.json.
    page.model.replaceText(QStringLiteral("{\"a\":[1]}"), QStringLiteral("archive.tar.json"));
    EXPECT_EQ(page.model.suggestedFileName(), QStringLiteral("archive.tar.json"));
    page.model.setOptions({.minify = true});
    EXPECT_EQ(page.model.suggestedFileName(), QStringLiteral("archive.tar.min.json"));
    page.model.replaceText(QStringLiteral("{\"a\":[1]}"), QStringLiteral("notes.txt"));
    page.model.setOptions({});
    EXPECT_EQ(page.model.suggestedFileName(), QStringLiteral("notes.json"));

    // Save waits for the pending parse.
    saved = false;
    const QString target = folder.filePath(QStringLiteral("out.json"));
    // The timer has not fired since the text was replaced, so a parse is still waiting. The save
    // must write the result of that parse and may not report back before it.
    page.model.save(target, [&saved] { saved = true; });
    EXPECT_FALSE(saved);
    page.timer->fire();
    ASSERT_TRUE(waitUntil([&saved] { return saved; }));
    EXPECT_EQ(testing::readFile(target), QByteArray("{\n  \"a\": [\n    1\n  ]\n}"));
    EXPECT_EQ(page.model.notice(), std::nullopt);

    // A folder in the target's place: the write fails and the folder keeps what it held.
    const QString occupied = folder.filePath(QStringLiteral("occupied.json"));
    ASSERT_TRUE(QDir().mkpath(occupied));
    testing::writeFile(occupied + QStringLiteral("/inside"), "kept");
    saved = false;
    // Nothing is pending any more, so this save completes without a fire.
    page.model.save(occupied, [&saved] { saved = true; });
    ASSERT_TRUE(waitUntil([&saved] { return saved; }));
    EXPECT_EQ(page.model.notice(), QStringLiteral("The file could not be saved."));
    EXPECT_EQ(testing::readFile(occupied + QStringLiteral("/inside")), QByteArray("kept"));
}

TEST(JSONFormatterModelTest, PastesAndCopiesPlainText) {
    QClipboard* clipboard = QApplication::clipboard();
    ModelOnAFakeClock page;
    auto* image = new QMimeData;
    image->setImageData(QImage(4, 4, QImage::Format_RGB32));
    // The clipboard takes ownership of the mime data, so the test does not delete it.
    clipboard->setMimeData(image);
    page.model.replaceText(QStringLiteral("[1]"), QStringLiteral("a.json"));
    // A refused paste changes neither the text nor the file name set just before.
    page.model.pasteText(clipboard);
    EXPECT_EQ(page.model.notice(), QStringLiteral("The clipboard does not contain text."));
    EXPECT_EQ(page.model.text(), QStringLiteral("[1]"));
    EXPECT_EQ(page.model.fileName(), QStringLiteral("a.json"));

    clipboard->setText(QStringLiteral("{\"b\":true}"));
    page.model.pasteText(clipboard);
    // Pasted text belongs to no file, so a successful paste drops the name and also clears the
    // earlier notice.
    EXPECT_EQ(page.model.fileName(), std::nullopt);
    EXPECT_EQ(page.model.notice(), std::nullopt);
    page.settle();
    // Typing an invalid text right before copying: the copy waits and refuses.
    page.model.updateText(QStringLiteral("{\"b\":"));
    bool copied = false;
    // The output of the earlier valid text still exists, but it no longer matches what is typed,
    // so it must not be copied in its place.
    page.model.copyFormatted(clipboard, [&copied] { copied = true; });
    page.timer->fire();
    ASSERT_TRUE(waitUntil([&copied] { return copied; }));
    EXPECT_EQ(page.model.notice(), QStringLiteral("There is no valid JSON to copy."));
    page.type(QStringLiteral("{\"b\":[true]}"));
    copied = false;
    page.model.copyFormatted(clipboard, [&copied] { copied = true; });
    ASSERT_TRUE(waitUntil([&copied] { return copied; }));
    EXPECT_EQ(clipboard->text(), QStringLiteral("{\n  \"b\": [\n    true\n  ]\n}"));
    // Node 1 is the inner array. It is formatted as a text of its own, without the indentation it
    // has inside the object.
    page.model.copyValue(1, clipboard);
    EXPECT_EQ(clipboard->text(), QStringLiteral("[\n  true\n]"));
    page.model.copyKey(1, clipboard);
    // The key is copied as plain text, without its quotes.
    EXPECT_EQ(clipboard->text(), QStringLiteral("b"));
    page.model.copyKey(2, clipboard);  // an array element has no key
    EXPECT_EQ(clipboard->text(), QStringLiteral("b"));
}

}  // namespace
}  // namespace brimvale
