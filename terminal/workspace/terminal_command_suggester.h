#pragma once

#include "terminal/workspace/terminal_command_history_store.h"
#include "terminal/workspace/terminal_command_descriptions.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace brimvale {

// One completion: the whole command line after accepting it.
struct TerminalSuggestion {
    enum class Kind { history, command, subcommand, option, argument };
    QString text;
    std::optional<QString> detail;
    Kind kind = Kind::history;
    // A space follows the text when it is accepted.
    bool addsSpace = false;
    bool operator==(const TerminalSuggestion&) const = default;
};

// Completions for a command line at a zsh prompt: whole commands from the history, command
// names from the descriptions' index, and subcommands, options and argument words from the
// descriptions. Built afresh for each computation; keeps no state. Main thread (the library reads files lazily).
class TerminalCommandSuggester {
public:
    struct Token {
        // The word without its quotes and with escapes resolved, or the operator's text.
        QString value;
        // In the line: from the first character (quote or backslash included) to after the last.
        qsizetype begin = 0;
        qsizetype end = 0;
        bool isOperator = false;
        bool isQuoted = false;
        bool operator==(const Token&) const = default;
    };

    TerminalCommandSuggester(TerminalCommandSpecLibrary& library, std::vector<TerminalHistoryEntry> history,
                             std::optional<std::set<QString>> executables, int limit, QDateTime now);

    // Best first, at most `limit`, no two with the same text, each only adding to the line.
    std::vector<TerminalSuggestion> suggest(const QString& line) const;

    // The characters to delete before the cursor and the text to type that turn `line` into the
    // suggestion's text (and its space), counted in Unicode scalars.
    static std::pair<int, QString> insertionEdit(const QString& line, const QString& text, bool addsSpace);
    static std::vector<Token> tokenize(const QString& line);

    // 2 × √count + 4 / (days since last use / 30 + 1).
    double historyScore(const TerminalHistoryEntry& entry) const;

private:
    struct Candidate {
        TerminalSuggestion suggestion;
        double rank = 0;
        int order = 0;
    };
    using Entries = std::vector<const TerminalHistoryEntry*>;

    std::vector<TerminalSuggestion> historySuggestions(const QString& line) const;
    std::vector<TerminalSuggestion> specSuggestions(const QString& line) const;
    std::vector<TerminalSuggestion> subcommandSuggestions(const TerminalCommandSpec& spec, const QString& prefix,
                                                          const Entries& entries, bool includeSubcommands) const;
    double historyWeight(const QString& text, const Entries& entries) const;
    Entries entriesStartingWith(const QString& prefix) const;
    static std::vector<TerminalSuggestion> sortCandidates(std::vector<Candidate> candidates);

    TerminalCommandSpecLibrary& library_;
    std::vector<TerminalHistoryEntry> history_;
    std::optional<std::set<QString>> executables_;
    int limit_;
    QDateTime now_;
};

}  // namespace brimvale
