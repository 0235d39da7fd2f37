#include "fuzz/fuzz_check.h"
#include "git/service/git_porcelain_parsers.h"
#include "link/wire/git_commit_log.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// git's NUL-separated output as a peer's repository could make it: the first byte picks the reader
// (status, graph log, plain log, worktree list, branch line), the rest is the output. Readers never
// fail, and what they return keeps their promises.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const QByteArray output(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    const QString text = QString::fromUtf8(output);
    namespace readers = brimvale::git_readers;
    switch (data[0] % 5) {
    case 0:
        for (const brimvale::GitChange& change : readers::parsePorcelainStatus(output)) {
            BRIMVALE_FUZZ_CHECK(change.index.size() == 1 && change.worktree.size() == 1);
        }
        break;
    case 1: {
        const auto commits = brimvale::git_log::parseGraphLog(text);
        BRIMVALE_FUZZ_CHECK(static_cast<qsizetype>(commits.size()) * 7 <= text.count(QChar(0)));
        for (const auto& commit : commits) {
            BRIMVALE_FUZZ_CHECK(commit.parents.has_value() && commit.timestamp.has_value());
        }
        const QString history = brimvale::git_log::historyText(commits);
        BRIMVALE_FUZZ_CHECK(brimvale::git_log::commitsFromHistoryText(history).size() <= commits.size());
        break;
    }
    case 2:
        BRIMVALE_FUZZ_CHECK(static_cast<qsizetype>(brimvale::git_log::parsePlainLog(text).size()) * 6 <=
                            text.count(QChar(0)));
        break;
    case 3: {
        const auto worktrees = readers::parseWorktreeList(text, QStringLiteral("/nonexistent-repository"));
        for (std::size_t i = 0; i < worktrees.size(); ++i) {
            BRIMVALE_FUZZ_CHECK(!worktrees[i].bytes.has_value());
        }
        break;
    }
    default:
        if (const auto branch = readers::parseBranchLine(text, {})) {
            BRIMVALE_FUZZ_CHECK(branch->remote || branch->tip.has_value());
        }
        break;
    }
    return 0;
}
