/*
 * Proposes completions for a typed command line from two sources, earlier commands and the command
 * specs. suggest puts history first, then drops repeats, proposals that would need typed text
 * deleted, and whatever exceeds the limit. The spec side cuts the line into tokens, keeps the last
 * command in it, follows its words down the spec tree and ranks what fits there by shipped weights
 * and by how often and how recently the history went on that way. History, executables and the
 * current time are fixed at construction, so a suggester answers for one moment.
 */
#include "terminal/workspace/terminal_command_suggester.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace brimvale {

namespace {

// Words that run another command and come before its name.
const std::set<QString>& suggesterWrapperCommands() {
    static const std::set<QString> words{QStringLiteral("sudo"),    QStringLiteral("time"),
                                         QStringLiteral("nohup"),   QStringLiteral("command"),
                                         QStringLiteral("exec"),    QStringLiteral("noglob"),
                                         QStringLiteral("builtin"), QStringLiteral("env"),
                                         QStringLiteral("nice")};
    return words;
}

// A name extends a word when it starts with it and is longer.
bool suggesterExtends(const QString& name, const QString& word) {
    // The name must be strictly longer, so a word typed in full is not proposed as its own
    // completion.
    return name.size() > word.size() && name.startsWith(word);
}

bool suggesterHasControlCharacter(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

QString suggesterTrimTrailingSpaces(QString line) {
    while (line.endsWith(u' ')) {
        line.chop(1);
    }
    return line;
}

// Also true for an empty line, since all_of holds on an empty range.
bool suggesterIsBlank(const QString& line) {
    return std::all_of(line.begin(), line.end(), [](QChar c) { return c == u' ' || c == u'\t'; });
}

}  // namespace

TerminalCommandSuggester::TerminalCommandSuggester(TerminalCommandSpecLibrary& library,
                                                   std::vector<TerminalHistoryEntry> history,
                                                   std::optional<std::set<QString>> executables, int limit,
                                                   QDateTime now)
    : library_(library),
      history_(std::move(history)),
      executables_(std::move(executables)),
      limit_(limit),
      now_(std::move(now)) {}

std::vector<TerminalSuggestion> TerminalCommandSuggester::suggest(const QString& line) const {
    std::vector<TerminalSuggestion> result;
    if (suggesterIsBlank(line) || line.contains(u'\n')) {
        return result;
    }
    // Seeded with the line itself, with and without trailing spaces, so that what is already typed
    // does not come back: for "git " neither "git " nor "git" is offered.
    std::set<QString> seen{line, suggesterTrimTrailingSpaces(line)};
    // The order decides ties: when both sources hold the same text, the history version comes
    // first and the other is dropped as seen.
    auto proposals = historySuggestions(line);
    for (auto& proposal : specSuggestions(line)) {
        proposals.push_back(std::move(proposal));
    }
    for (auto& proposal : proposals) {
        // The tests run from left to right, so a text enters seen only when it fits the limit and
        // needs no deletion. A first member of 0 means that the proposal, with its added space,
        // begins with the whole typed line.
        if (static_cast<int>(result.size()) < limit_ &&
            insertionEdit(line, proposal.text, proposal.addsSpace).first == 0 && seen.insert(proposal.text).second) {
            result.push_back(std::move(proposal));
        }
    }
    return result;
}

// Gives the number of typed characters to delete and the text to insert after that, counted in
// code points so that a surrogate pair is never split. For "git checkout" with a space, "git ch"
// gives 0 and "eckout ", while "git co" gives 1 and "heckout ".
std::pair<int, QString> TerminalCommandSuggester::insertionEdit(const QString& line, const QString& text,
                                                                bool addsSpace) {
    const QList<uint> typed = line.toUcs4();
    const QList<uint> target = (addsSpace ? text + u' ' : text).toUcs4();
    qsizetype common = 0;
    while (common < typed.size() && common < target.size() && typed[common] == target[common]) {
        ++common;
    }
    const QList<uint> rest = target.mid(common);
    return {static_cast<int>(typed.size() - common),
            QString::fromUcs4(reinterpret_cast<const char32_t*>(rest.constData()), rest.size())};
}

// Makes one pass over the line, without expanding anything. A token's value has its quotes and
// backslashes removed, while begin and end refer to the line as typed, so the two lengths can
// differ. The line a 'b c'|d gives the word a, the quoted word b c, the operator | and the word d.
std::vector<TerminalCommandSuggester::Token> TerminalCommandSuggester::tokenize(const QString& line) {
    std::vector<Token> tokens;
    QString word;
    qsizetype wordStart = 0;
    bool quoted = false;
    bool inWord = false;
    std::optional<QChar> quote;
    // Sets the start only once per word, so a'b'c is one word that begins at the a.
    const auto startWord = [&](qsizetype at) {
        if (!inWord) {
            inWord = true;
            wordStart = at;
        }
    };
    // Without an open word this only resets, so a run of blanks yields no empty tokens. A bare
    // pair of quotes does open a word and yields one with an empty value.
    const auto endWord = [&](qsizetype at) {
        if (inWord) {
            tokens.push_back({word, wordStart, at, false, quoted});
        }
        word.clear();
        inWord = false;
        quoted = false;
    };
    static const QString operators = QStringLiteral("|&;()");
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quote) {
            if (c == *quote) {
                quote.reset();
            } else if (c == u'\\' && *quote == u'"' && i + 1 < line.size()) {
                // Between double quotes a backslash takes the next character as it is, whichever
                // it may be; between single quotes it is an ordinary character.
                word.append(line[++i]);
            } else {
                word.append(c);
            }
        } else if (c == u' ' || c == u'\t') {
            endWord(i);
        } else if (operators.contains(c)) {
            endWord(i);
            // A repeated operator such as && or || becomes one token of two characters, but ;;
            // becomes two tokens.
            const bool doubled = c != u';' && i + 1 < line.size() && line[i + 1] == c;
            const qsizetype length = doubled ? 2 : 1;
            tokens.push_back({line.mid(i, length), i, i + length, true, false});
            // The loop itself steps over one character, so this only skips the second half of a
            // doubled operator.
            i += length - 1;
        } else if (c == u'\'' || c == u'"') {
            startWord(i);
            quoted = true;
            quote = c;
        } else if (c == u'\\' && i + 1 < line.size()) {
            startWord(i);
            word.append(line[++i]);
        } else {
            // A backslash that ends the line also lands here and becomes part of the word.
            startWord(i);
            word.append(c);
        }
    }
    // A word still open runs to the end of the line, by which specSuggestions recognises the word
    // being typed.
    if (inWord) {
        tokens.push_back({word, wordStart, line.size(), false, quoted || quote.has_value()});
    }
    return tokens;
}

// Adds a part for frequency, which grows with the root of the count, and one for recency, which
// falls from 4 to 2 within 30 days. Nine uses, the last 30 days ago, give 2 * 3 + 4 / 2 = 8; a
// single use just now gives 2 + 4 = 6. A date in the future counts as now.
double TerminalCommandSuggester::historyScore(const TerminalHistoryEntry& entry) const {
    const double seconds = std::max<double>(0, static_cast<double>(entry.lastUsed.secsTo(now_)));
    const double days = seconds / 86400;
    return 2 * std::sqrt(static_cast<double>(entry.count)) + 4 / (days / 30 + 1);
}

// Sums the entries that equal text or go on after it with a space, so "git co" gains from "git co
// main" but not from "git commit".
double TerminalCommandSuggester::historyWeight(const QString& text, const Entries& entries) const {
    double weight = 0;
    for (const TerminalHistoryEntry* entry : entries) {
        const QString& command = entry->command;
        if (command.startsWith(text) && (command.size() == text.size() || command[text.size()] == u' ')) {
            weight += historyScore(*entry);
        }
    }
    return weight;
}

// The result points into history_ and is valid only while that vector stays as it is.
TerminalCommandSuggester::Entries TerminalCommandSuggester::entriesStartingWith(const QString& prefix) const {
    Entries entries;
    for (const TerminalHistoryEntry& entry : history_) {
        if (entry.command.startsWith(prefix)) {
            entries.push_back(&entry);
        }
    }
    return entries;
}

std::vector<TerminalSuggestion> TerminalCommandSuggester::historySuggestions(const QString& line) const {
    const QList<uint> typed = line.toUcs4();
    std::vector<std::pair<double, const TerminalHistoryEntry*>> matches;
    for (const TerminalHistoryEntry& entry : history_) {
        const QList<uint> command = entry.command.toUcs4();
        if (!suggesterHasControlCharacter(entry.command) && command.size() > typed.size() &&
            std::equal(typed.begin(), typed.end(), command.begin())) {
            matches.emplace_back(historyScore(entry), &entry);
        }
    }
    // A stable sort leaves commands of equal score in the order of the history.
    std::stable_sort(matches.begin(), matches.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<TerminalSuggestion> result;
    // At most four come from history however large the limit is, so the specs can fill what
    // remains.
    for (std::size_t i = 0; i < matches.size() && i < 4; ++i) {
        result.push_back({matches[i].second->command, std::nullopt, TerminalSuggestion::Kind::history, false});
    }
    return result;
}

// order is the position at which a candidate was added. It is unique within a list, so std::sort,
// which is not stable, has no ties to reorder.
std::vector<TerminalSuggestion> TerminalCommandSuggester::sortCandidates(std::vector<Candidate> candidates) {
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.rank != b.rank ? a.rank > b.rank : a.order < b.order;
    });
    std::vector<TerminalSuggestion> result;
    for (auto& candidate : candidates) {
        result.push_back(std::move(candidate.suggestion));
    }
    return result;
}

// Lists what can follow prefix: subcommands and argument words by rank, then up to two children of
// one leading subcommand right below it. entries must be the history entries that start with
// prefix, since the weights are taken from them alone.
std::vector<TerminalSuggestion> TerminalCommandSuggester::subcommandSuggestions(const TerminalCommandSpec& spec,
                                                                                const QString& prefix,
                                                                                const Entries& entries,
                                                                                bool includeSubcommands) const {
    using Kind = TerminalSuggestion::Kind;
    std::vector<Candidate> candidates;
    const auto add = [&](TerminalSuggestion suggestion, double rank) {
        const int order = static_cast<int>(candidates.size());
        candidates.push_back({std::move(suggestion), rank, order});
    };
    if (includeSubcommands) {
        for (const auto& subcommand : spec.subcommands) {
            if (!subcommand->names.isEmpty()) {
                const QString text = prefix + subcommand->names.first();
                // Priority 60 and usage 3 without history rank at 1 + 3 = 4; one matching entry
                // used just now scores 6 and adds 60.
                add({text, subcommand->description, Kind::subcommand, true},
                    (subcommand->priority - 50) / 10.0 + subcommand->usage + 10 * historyWeight(text, entries));
            }
        }
    }
    for (qsizetype i = 0; i < spec.suggestions.size(); ++i) {
        // The ranks fall from -1 in steps of 0.01, which keeps file order and places the words
        // below subcommands of rank 0 or more. A subcommand with priority 30 and nothing else
        // ranks at -2 and follows them.
        add({prefix + spec.suggestions[i], std::nullopt, Kind::argument, true}, -1 - static_cast<double>(i) / 100);
    }
    std::vector<TerminalSuggestion> list = sortCandidates(std::move(candidates));
    if (!includeSubcommands) {
        return list;
    }
    // Tries the first three rows and expands the first one that yields anything. The break then
    // matters, since the insertion has shifted the rows behind j.
    for (std::size_t j = 0; j < list.size() && j < 3; ++j) {
        // Cutting off the prefix gives back the bare word; an argument word that names no
        // subcommand is passed over.
        const TerminalCommandSpec* chosen =
            TerminalCommandSpecLibrary::subcommandNamed(spec, list[j].text.mid(prefix.size()));
        if (chosen == nullptr || chosen->subcommands.empty()) {
            continue;
        }
        const QString nextPrefix = list[j].text + u' ';
        // Whatever starts with nextPrefix also starts with prefix, so filtering entries is enough
        // and the whole history need not be searched again.
        Entries nextEntries;
        for (const TerminalHistoryEntry* entry : entries) {
            if (entry->command.startsWith(nextPrefix)) {
                nextEntries.push_back(entry);
            }
        }
        std::vector<std::pair<double, const TerminalCommandSpec*>> ranked;
        for (const auto& subcommand : chosen->subcommands) {
            if (subcommand->names.isEmpty()) {
                continue;
            }
            const double rank = (subcommand->priority - 50) / 10.0 + subcommand->usage +
                                10 * historyWeight(nextPrefix + subcommand->names.first(), nextEntries);
            // A child with neutral priority, no usage and no history ranks at 0 and is left out.
            if (rank > 0) {
                ranked.emplace_back(rank, subcommand.get());
            }
        }
        std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<TerminalSuggestion> expansion;
        for (std::size_t k = 0; k < ranked.size() && k < 2; ++k) {
            expansion.push_back({nextPrefix + ranked[k].second->names.first(), ranked[k].second->description,
                                 Kind::subcommand, true});
        }
        if (!expansion.empty()) {
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(j) + 1, expansion.begin(), expansion.end());
            break;
        }
    }
    return list;
}

// Works through cases, the first that applies giving the answer: no command name before the word,
// an option waiting for its value, a word that starts with a dash, an empty word, and last a
// partly typed word. A command without a readable spec yields nothing.
std::vector<TerminalSuggestion> TerminalCommandSuggester::specSuggestions(const QString& line) const {
    using Kind = TerminalSuggestion::Kind;
    using Library = TerminalCommandSpecLibrary;
    const std::vector<Token> tokens = tokenize(line);
    // A word counts as being typed only if it touches the end of the line: "git ch" has one, while
    // after "git " the next word is still empty.
    const bool inWord = !tokens.empty() && !tokens.back().isOperator && tokens.back().end == line.size();
    std::vector<Token> segment;
    for (const Token& token : tokens) {
        // An operator begins a new command, so of "cd x && git ch" only git and ch remain.
        if (token.isOperator) {
            segment.clear();
        } else {
            segment.push_back(token);
        }
    }
    std::optional<Token> current;
    if (inWord) {
        // segment cannot be empty here: the last token is a word, so it was added after any
        // operator had cleared the list.
        current = segment.back();
        segment.pop_back();
        // Proposals are built from prefix and a bare name, which leaves no place for the quote
        // already typed.
        if (current->isQuoted) {
            return {};
        }
    }

    static const QRegularExpression assignment(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*="));
    bool afterWrapper = false;
    // Removes what may stand before the command name: wrappers, assignments and, once a wrapper
    // was seen, words with a dash. "sudo -E FOO=1 git " leaves git.
    while (!segment.empty()) {
        const QString& value = segment.front().value;
        if (suggesterWrapperCommands().contains(value)) {
            afterWrapper = true;
        } else if (!(afterWrapper && value.startsWith(u'-')) && !assignment.match(value).hasMatch()) {
            break;
        }
        segment.erase(segment.begin());
    }

    const QString word = current ? current->value : QString();
    // Everything before the current word is kept as typed, quotes and operators included, so a
    // proposal is always a whole line and not just a word.
    const QString prefix = current ? line.left(current->begin) : line;
    const Entries context = entriesStartingWith(prefix);
    std::vector<Candidate> candidates;
    const auto add = [&](TerminalSuggestion suggestion, double rank) {
        const int order = static_cast<int>(candidates.size());
        candidates.push_back({std::move(suggestion), rank, order});
    };
    const auto joined = [](std::vector<TerminalSuggestion> first, std::vector<TerminalSuggestion> second) {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    };

    if (segment.empty()) {
        // With no letter typed, as after "ls | ", every indexed command would match, so none is
        // proposed.
        if (word.isEmpty()) {
            return {};
        }
        for (const auto& [name, command] : library_.commands()) {
            // Without a set of executables every indexed name passes.
            if (suggesterExtends(name, word) && (!executables_ || executables_->contains(name))) {
                const QString text = prefix + name;
                // Usage is capped at 40 and so adds at most 10, as much as a single point of
                // history score.
                add({text, command.description, Kind::command, true},
                    std::min(command.usage, 40) / 4.0 + 10 * historyWeight(text, context));
            }
        }
        std::vector<TerminalSuggestion> next;
        // A word that is already a full command name also shows what can follow it, and ahead of
        // longer names: "git" puts its subcommands before other commands that start with git.
        if (const auto spec = library_.specNamed(word)) {
            next = subcommandSuggestions(*spec, line + u' ', entriesStartingWith(line + u' '), true);
        }
        return joined(std::move(next), sortCandidates(std::move(candidates)));
    }

    const auto command = library_.specNamed(segment.front().value);
    if (!command) {
        return {};
    }
    // path holds raw pointers into the tree that command owns, so command has to live as long as
    // path is used.
    Library::SpecPath path{command.get()};
    std::set<QString> usedOptions;
    const TerminalCommandSpec::Option* pending = nullptr;
    int pendingValues = 0;
    bool positional = false;
    for (auto token = segment.begin() + 1; token != segment.end(); ++token) {
        const QString& value = token->value;
        // Words taken as option values are passed over unread, so a value that equals a subcommand
        // or starts with a dash does not change the path.
        if (pendingValues > 0) {
            --pendingValues;
            continue;
        }
        // pending is cleared at the next word after its values, not when the count reaches zero,
        // which is why the test after the loop looks at both variables.
        pending = nullptr;
        // After the first plain argument no word leads into a subcommand any more, though options
        // are still recognised.
        if (!positional) {
            if (const TerminalCommandSpec* subcommand = Library::subcommandNamed(*path.back(), value)) {
                path.push_back(subcommand);
                continue;
            }
        }
        if (value == QStringLiteral("--")) {
            positional = true;
        } else if (value.startsWith(u'-') && value.size() >= 2) {
            // In --name=value the value sits in the same word, so no further word is awaited and
            // only the part before the sign is noted as used.
            const qsizetype equals = value.indexOf(u'=');
            const QString name = equals < 0 ? value : value.left(equals);
            usedOptions.insert(name);
            const auto* option = Library::optionNamed(path, name);
            if (option != nullptr && option->valueCount >= 1 && equals < 0) {
                pending = option;
                pendingValues = option->valueCount;
            }
        } else {
            positional = true;
        }
    }

    const TerminalCommandSpec& spec = *path.back();
    const auto unusedOptions = [&] {
        std::vector<const TerminalCommandSpec::Option*> options;
        for (const auto* option : Library::optionsInScope(path)) {
            // One name used rules out the option under all its names: after -q, its other name
            // --quiet is not offered either.
            const bool used = std::any_of(option->names.begin(), option->names.end(),
                                          [&](const QString& name) { return usedOptions.contains(name); });
            if (!option->names.isEmpty() && !used) {
                options.push_back(option);
            }
        }
        return options;
    };
    const auto firstLong = [](const QStringList& names, bool wantLong) -> std::optional<QString> {
        for (const QString& name : names) {
            if (name.startsWith(QStringLiteral("--")) == wantLong) {
                return name;
            }
        }
        return std::nullopt;
    };

    // The current word is a value of this option, so the method ends here even with nothing to
    // propose, and no subcommand appears in the value's place.
    if (pending != nullptr && pendingValues > 0) {
        for (qsizetype i = 0; i < pending->suggestions.size(); ++i) {
            if (suggesterExtends(pending->suggestions[i], word)) {
                const QString text = prefix + pending->suggestions[i];
                // The small deduction keeps file order among words of equal history weight.
                add({text, std::nullopt, Kind::argument, true},
                    10 * historyWeight(text, context) - static_cast<double>(i) / 100);
            }
        }
        return sortCandidates(std::move(candidates));
    }

    if (word.startsWith(u'-')) {
        // A lone dash or a double dash prefers a long name, anything like -x a short one; the
        // first match stands in when the preferred kind is missing.
        const bool wantsLong = word == QStringLiteral("-") || word.startsWith(QStringLiteral("--"));
        for (const auto* option : unusedOptions()) {
            QStringList matching;
            for (const QString& name : option->names) {
                if (suggesterExtends(name, word)) {
                    matching.append(name);
                }
            }
            if (matching.isEmpty()) {
                continue;
            }
            const QString shown = firstLong(matching, wantsLong).value_or(matching.first());
            QStringList detail;
            // Takes only the first other name. An option shown as --quiet, also named -q and
            // described as "Quiet", gets the detail "-q · Quiet".
            for (const QString& name : option->names) {
                if (name != shown) {
                    detail.append(name);
                    break;
                }
            }
            if (option->description) {
                detail.append(*option->description);
            }
            const QString text = prefix + shown;
            add({text, detail.isEmpty() ? std::nullopt : std::optional<QString>(detail.join(QStringLiteral(" · "))),
                 Kind::option, true},
                10 * historyWeight(text, context) + option->usage);
        }
        return sortCandidates(std::move(candidates));
    }

    if (word.isEmpty()) {
        // After a blank, options are listed only when there are neither subcommands nor argument
        // words to show.
        auto subcommands = subcommandSuggestions(spec, prefix, context, !positional);
        if (!subcommands.empty()) {
            return subcommands;
        }
        for (const auto* option : unusedOptions()) {
            // first() is valid because unusedOptions leaves out options without names.
            const QString text = prefix + firstLong(option->names, true).value_or(option->names.first());
            add({text, option->description, Kind::option, true}, 10 * historyWeight(text, context) + option->usage);
        }
        return sortCandidates(std::move(candidates));
    }

    if (!positional) {
        for (const auto& subcommand : spec.subcommands) {
            // Shows the first name that extends the word: with checkout and co, both "c" and "ch"
            // give checkout. The history weight is then taken for that name only.
            const auto name = std::find_if(subcommand->names.begin(), subcommand->names.end(),
                                           [&](const QString& n) { return suggesterExtends(n, word); });
            if (name != subcommand->names.end()) {
                const QString text = prefix + *name;
                add({text, subcommand->description, Kind::subcommand, true},
                    (subcommand->priority - 50) / 10.0 + subcommand->usage + 10 * historyWeight(text, context));
            }
        }
    }
    // Argument words are still offered after a plain argument, unlike subcommands.
    for (qsizetype i = 0; i < spec.suggestions.size(); ++i) {
        if (suggesterExtends(spec.suggestions[i], word)) {
            const QString text = prefix + spec.suggestions[i];
            add({text, std::nullopt, Kind::argument, true},
                10 * historyWeight(text, context) - static_cast<double>(i) / 100);
        }
    }
    std::vector<TerminalSuggestion> next;
    if (!positional) {
        // As with a command name, a subcommand typed in full puts its own continuations ahead of
        // the longer matches.
        if (const TerminalCommandSpec* exact = Library::subcommandNamed(spec, word)) {
            next = subcommandSuggestions(*exact, line + u' ', entriesStartingWith(line + u' '), true);
        }
    }
    return joined(std::move(next), sortCandidates(std::move(candidates)));
}

}  // namespace brimvale
