/*
 * Checks the splitting of Exec values with a table of inputs, and the order of the two decoding
 * passes with a separate test. The table holds text as split receives it, after the file's own
 * escapes are undone. Rows that expect nullopt must be refused as a whole.
 */
#include "remote/host_controller/desktop_entry_exec.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(DesktopEntryExecTest, HostileExecLinesGiveExactArgumentListsOrNone) {
    struct Case {
        const char* exec;
        std::optional<QStringList> arguments;
    };
    // Returns an optional so that a row's expected value compares directly with what split
    // returns.
    const auto list = [](std::initializer_list<const char*> words) {
        QStringList result;
        for (const char* word : words) {
            result.append(QString::fromUtf8(word));
        }
        return std::optional<QStringList>(result);
    };
    // Shell syntax inside quotes stays plain text in one argument, while the same characters
    // outside quotes refuse the line. An empty quoted word stays as an argument, but a quoted
    // field code alone is dropped.
    const Case cases[] = {
        {"gedit %U", list({"gedit"})},
        {"firefox %u --new-window", list({"firefox", "--new-window"})},
        {"app --file=%f --name=%c %i %k", list({"app", "--file=", "--name="})},
        {"app 100%%", list({"app", "100%"})},
        {"\"/opt/My App/bin/app\" --flag", list({"/opt/My App/bin/app", "--flag"})},
        {"sh -c \"rm -rf ~; echo pwned\"", list({"sh", "-c", "rm -rf ~; echo pwned"})},
        {"sh -c \"echo \\$HOME \\`id\\` \\\"q\\\" \\\\\"", list({"sh", "-c", "echo $HOME `id` \"q\" \\"})},
        {"app   spaced    words", list({"app", "spaced", "words"})},
        {"app \"\"", list({"app", ""})},
        {"app \"%f\"", list({"app"})},
        // Bad quoting and unquoted reserved characters are refused.
        {"app \"unterminated", std::nullopt},
        {"app \"$HOME\"", std::nullopt},
        {"app \"`id`\"", std::nullopt},
        {"app \"\\n\"", std::nullopt},
        {"app; rm -rf ~", std::nullopt},
        {"app $(id)", std::nullopt},
        {"app | tee", std::nullopt},
        {"app > /tmp/x", std::nullopt},
        {"%f", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DesktopEntryExec::split(QString::fromUtf8(c.exec)), c.arguments) << c.exec;
    }
}

TEST(DesktopEntryExecTest, ValueEscapesComeBeforeQuoting) {
    EXPECT_EQ(DesktopEntryExec::unescapeValue(QStringLiteral("a\\sb\\\\c\\td")), QStringLiteral("a b\\c\td"));
    // The file text has four backslashes between a and b. unescapeValue leaves two, and split
    // reads those as one escaped backslash. Splitting without the first pass would leave two.
    EXPECT_EQ(DesktopEntryExec::split(DesktopEntryExec::unescapeValue(QStringLiteral("\"a\\\\\\\\b\" x"))),
              (QStringList{QStringLiteral("a\\b"), QStringLiteral("x")}));
}

}  // namespace
}  // namespace brimvale
