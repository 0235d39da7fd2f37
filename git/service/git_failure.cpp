#include "git/service/git_failure.h"

#include "core/sentence_format.h"

#include <QtGlobal>

namespace brimvale {

namespace {

constexpr const char* kFilledFailureSentences[] = {
    QT_TRANSLATE_NOOP("Localizable", "A file or folder named “%1” already exists. Choose a different "
                                     "folder name or parent folder."),
    QT_TRANSLATE_NOOP("Localizable",
                      "Cloned to %1, but could not save the repository list. Use Add folder to add it."),
    QT_TRANSLATE_NOOP("Localizable", "The folder \"%1\" is a Git repository of its own and was not staged. Add it "
                                     "as a submodule with an external Git tool, or move it out."),
    QT_TRANSLATE_NOOP("Localizable", "Switching would leave %1 commits of the detached HEAD on no branch. Use New "
                                     "branch first to keep them on a branch."),
};

}  // namespace

std::span<const char* const> gitFilledFailureSentences() {
    return kFilledFailureSentences;
}

QString gitFilledFailure(const char* format, const QString& value) {
    return fillSentence(QString::fromUtf8(format), {value});
}

GitFailure::GitFailure(const QString& message)
    : Error(message.isEmpty() ? QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "The Git operation failed."))
                              : message) {}

GitFileConflict::GitFileConflict()
    : Error(QStringLiteral(QT_TRANSLATE_NOOP(
          "Localizable", "The file or branch changed on disk. Your draft is still available."))) {}

QString gitFolderMissingSentence() {
    return QStringLiteral(QT_TRANSLATE_NOOP(
        "Localizable",
        "This repository’s folder is missing. Remove it from the list, or locate the folder if it moved."));
}

QString gitFailureSentence(const QString& gitText) {
    if (gitText.contains(QLatin1String("Please tell me who you are")) ||
        gitText.contains(QLatin1String("empty ident name")) ||
        gitText.contains(QLatin1String("unable to auto-detect email address"))) {
        return QStringLiteral(QT_TRANSLATE_NOOP(
            "Localizable",
            "Git needs your name and email address to commit: set them with “git config --global "
            "user.name” and “git config --global user.email” in a terminal (without --global for "
            "this repository alone)."));
    }
    if (gitText.contains(QLatin1String("not a git repository"))) {
        // Git's own line stays below ours as the detail: it names what git looked for.
        return QStringLiteral(QT_TRANSLATE_NOOP(
                   "Localizable",
                   "This folder is not a Git repository. Choose a folder that holds one, or run “git init” "
                   "in it in a terminal.")) +
               QLatin1Char('\n') + gitText;
    }
    return gitText;
}

}  // namespace brimvale
