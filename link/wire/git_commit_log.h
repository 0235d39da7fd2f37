#pragma once

#include "link/wire/git_values.h"

#include <QByteArray>
#include <QString>

#include <vector>

// git's log output with NUL-separated fields, and the two-line history text every "history" reply
// carries beside its commits. None of these fail: records that do not fit are skipped.
namespace brimvale::git_log {

// "--format=%H%x00%h%x00%s%x00%an%x00%ct%x00%ar%x00%P" with -z: seven fields per commit.
inline constexpr char kGraphFormat[] = "--format=%H%x00%h%x00%s%x00%an%x00%ct%x00%ar%x00%P";
// The same without the parents: six fields per commit.
inline constexpr char kPlainFormat[] = "--format=%H%x00%h%x00%s%x00%an%x00%ct%x00%ar";

// A record is skipped unless its hashes (and parents) are hexadecimal, its time a decimal number,
// and its subject, author and relative time each one line, as git prints them.
std::vector<GitCommit> parseGraphLog(const QString& output);
std::vector<GitCommit> parsePlainLog(const QString& output);

// Per commit: short hash, two spaces, subject; then four spaces, author, " · ", relative time.
// Commits joined by one "\n", none after the last.
QString historyText(const std::vector<GitCommit>& commits);
// Reads that text back: hash and short hash are the leading token (at least seven hexadecimal
// digits), subject, author and relative time; pairs that do not fit are skipped.
std::vector<GitCommit> commitsFromHistoryText(const QString& text);

}  // namespace brimvale::git_log
