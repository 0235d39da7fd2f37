#include "link/wire/git_commit_log.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <string>

namespace brimvale::git_log {
namespace {

// A decimal integer of signed 64 bits with at most one leading sign, nothing else.
std::optional<std::int64_t> strictInteger(const QString& piece) {
    std::string text = piece.toStdString();
    if (!text.empty() && text.front() == '+') {
        text.erase(0, 1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
            return std::nullopt;
        }
    }
    if (text.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

bool isHexadecimal(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
               (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
               (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
    });
}

// What git prints for a hash, an object name of hexadecimal digits.
bool isObjectName(const QString& text) {
    return !text.isEmpty() && isHexadecimal(text);
}

// git prints subjects, names and relative times on one line; a line break can only come from
// output that is not git's, and would add lines to the history text built from the record.
bool isOneLine(const QString& text) {
    return !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'));
}

std::vector<GitCommit> parseLog(const QString& output, int fieldCount) {
    const QStringList pieces = output.split(QChar(0), Qt::KeepEmptyParts);
    std::vector<GitCommit> commits;
    if (pieces.size() < fieldCount + 1) {
        return commits;
    }
    for (qsizetype k = 0; k < pieces.size() - fieldCount; k += fieldCount) {
        const std::optional<std::int64_t> time = strictInteger(pieces[k + 4]);
        if (!time || !isObjectName(pieces[k]) || !isObjectName(pieces[k + 1]) || !isOneLine(pieces[k + 2]) ||
            !isOneLine(pieces[k + 3]) || !isOneLine(pieces[k + 5])) {
            continue;
        }
        GitCommit commit;
        commit.hash = pieces[k];
        commit.shortHash = pieces[k + 1];
        commit.subject = pieces[k + 2];
        commit.author = pieces[k + 3];
        commit.timestamp = *time;
        commit.relativeTime = pieces[k + 5];
        if (fieldCount == 7) {
            const QStringList parents = pieces[k + 6].split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (!std::all_of(parents.begin(), parents.end(), isObjectName)) {
                continue;
            }
            commit.parents = std::vector<QString>(parents.begin(), parents.end());
        }
        commits.push_back(std::move(commit));
    }
    return commits;
}

QString trimSpacesAndTabs(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(text[start])) {
        ++start;
    }
    while (end > start && blank(text[end - 1])) {
        --end;
    }
    return text.mid(start, end - start);
}

const QString kAuthorSeparator = QStringLiteral(" \u00B7 ");

}  // namespace

std::vector<GitCommit> parseGraphLog(const QString& output) {
    return parseLog(output, 7);
}

std::vector<GitCommit> parsePlainLog(const QString& output) {
    return parseLog(output, 6);
}

QString historyText(const std::vector<GitCommit>& commits) {
    QStringList entries;
    for (const GitCommit& commit : commits) {
        entries << commit.shortHash + QStringLiteral("  ") + commit.subject + QLatin1Char('\n') +
                       QStringLiteral("    ") + commit.author + kAuthorSeparator +
                       commit.relativeTime.value_or(QString());
    }
    return entries.join(QLatin1Char('\n'));
}

std::vector<GitCommit> commitsFromHistoryText(const QString& text) {
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = normalised.split(QLatin1Char('\n'));
    std::vector<GitCommit> commits;
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        const QString& first = lines[i];
        const qsizetype space = first.indexOf(QLatin1Char(' '));
        if (space < 0) {
            continue;
        }
        const QString hash = first.left(space);
        if (hash.size() < 7 || !isHexadecimal(hash)) {
            continue;
        }
        GitCommit commit;
        commit.hash = hash;
        commit.shortHash = hash;
        commit.subject = trimSpacesAndTabs(first.mid(space + 1));
        const QString second = trimSpacesAndTabs(lines[i + 1]);
        const qsizetype separator = second.lastIndexOf(kAuthorSeparator);
        if (separator >= 0) {
            commit.author = second.left(separator);
            commit.relativeTime = second.mid(separator + kAuthorSeparator.size());
        } else {
            commit.author = second;
        }
        commits.push_back(std::move(commit));
    }
    return commits;
}

}  // namespace brimvale::git_log
