/*
 * Turns the raw text of a failed Git command into a sentence a user can act on, and supplies the
 * error types that carry such sentences. gitFailureSentence tests the text for known phrases:
 * first those that matter whatever the command was, then, through transferFailureSentence, those
 * of push, fetch and pull, and hands back Git's own text when nothing matches. Sentences that need
 * a value follow a separate path: they sit in a table as formats and gitFilledFailure puts the
 * value in. The literals are English and only marked for translation here, so no lookup of a
 * translation happens in this code.
 */
#include "git/service/git_failure.h"

#include "core/sentence_format.h"

#include <QtGlobal>

#include <algorithm>
#include <initializer_list>

namespace brimvale {

namespace {

// Each format has exactly one %1, matching the single value that gitFilledFailure passes.
// QT_TRANSLATE_NOOP leaves the literal as it is at run time and lets Qt's extraction tool find it.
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

// True as soon as one part occurs anywhere in the text, ignoring case, so "authentication failed"
// matches "Authentication failed". Parts are read as Latin-1, so keep them to plain ASCII. Empty
// text matches none of the phrases used below.
bool containsAny(const QString& text, std::initializer_list<const char*> parts) {
    return std::any_of(parts.begin(), parts.end(), [&](const char* part) {
        return text.contains(QLatin1String(part), Qt::CaseInsensitive);
    });
}

// Git's words (it runs under LC_ALL=C) for why a transfer failed, most telling first: a push
// refused for the remote's new commits also says "failed to push", a refused key also says "could
// not read from remote repository".
const char* transferFailureSentence(const QString& gitText, const QString& command) {
    const bool push = command == QLatin1String("push");
    // Null means "not a transfer" and lets the caller fall back to Git's text. The comparison is
    // exact, so "clone" or "Push" ends here. Past this point some sentence is always returned.
    if (!push && command != QLatin1String("fetch") && command != QLatin1String("pull")) {
        return nullptr;
    }
    // Limited to push because a fetch can also print "[rejected]" for a ref it would not update,
    // and advice to pull and push again would not fit there.
    if (push && containsAny(gitText, {"[rejected]", "non-fast-forward", "fetch first"})) {
        return QT_TRANSLATE_NOOP("Localizable",
                                 "The remote branch has commits this branch does not have. Pull "
                                 "first, then push again.");
    }
    // Must stay ahead of the network test: over HTTPS Git reports "unable to access '...': The
    // requested URL returned error: 403", which also holds a phrase from that later list.
    if (containsAny(gitText, {"Authentication failed", "Permission denied", "could not read Username",
                              "could not read Password", "Invalid username or password",
                              "returned error: 401", "returned error: 403"})) {
        return QT_TRANSLATE_NOOP("Localizable",
                                 "The remote repository refused your credentials. Check your user "
                                 "name and password, token or SSH key, then try again.");
    }
    // Also has to precede the network test, since over SSH a wrong path usually gives "does not
    // appear to be a git repository" followed by "Could not read from remote repository".
    if (containsAny(gitText, {"does not appear to be a git repository", "not found", "No such remote",
                              "No configured push destination"})) {
        return QT_TRANSLATE_NOOP("Localizable",
                                 "The remote repository was not found at its address. Check the "
                                 "address with “git remote -v” in a terminal.");
    }
    if (containsAny(gitText,
                    {"unable to access", "Could not resolve", "Failed to connect", "Connection refused",
                     "Connection timed out", "timed out", "Network is unreachable",
                     "Could not read from remote repository", "early EOF", "the remote end hung up"})) {
        return QT_TRANSLATE_NOOP("Localizable",
                                 "Could not reach the remote repository. Check your network "
                                 "connection and the remote’s address, then try again.");
    }
    // No known phrase matched, so the sentence names just the operation and points to Git's
    // message, which gitFailureSentence appends underneath.
    if (push) {
        return QT_TRANSLATE_NOOP("Localizable",
                                 "Pushing to the remote repository failed. Git’s message is below.");
    }
    if (command == QLatin1String("pull")) {
        return QT_TRANSLATE_NOOP("Localizable",
                                 "Pulling from the remote repository failed. Git’s message is below.");
    }
    return QT_TRANSLATE_NOOP("Localizable",
                             "Fetching from the remote repository failed. Git’s message is below.");
}

}  // namespace

// The span views a static array, so it and its pointers stay valid for the whole run. The entries
// are the unfilled formats, with %1 still in them.
std::span<const char* const> gitFilledFailureSentences() {
    return kFilledFailureSentences;
}

// The format has to be decoded as UTF-8 because the table holds curly quotes, which take several
// bytes each.
QString gitFilledFailure(const char* format, const QString& value) {
    return fillSentence(QString::fromUtf8(format), {value});
}

// A null or empty message is replaced by a general sentence, so the error does not reach the user
// blank. Text of spaces alone counts as a message and is kept.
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

// The identity test comes before the transfer test because a pull may need to create a merge
// commit; with no name set it would otherwise get the general "Pulling" sentence. This branch
// alone drops Git's text, as the sentence already holds the full remedy.
QString gitFailureSentence(const QString& gitText, const QString& command) {
    if (gitText.contains(QLatin1String("Please tell me who you are")) ||
        gitText.contains(QLatin1String("empty ident name")) ||
        gitText.contains(QLatin1String("unable to auto-detect email address"))) {
        return QStringLiteral(QT_TRANSLATE_NOOP(
            "Localizable",
            "Git needs your name and email address to commit: set them with “git config --global "
            "user.name” and “git config --global user.email” in a terminal (without --global for "
            "this repository alone)."));
    }
    // Case matters here, and the phrase does not occur in "does not appear to be a git
    // repository", so a pull from a bad remote passes on to the transfer sentences.
    if (gitText.contains(QLatin1String("not a git repository"))) {
        // Git's own line stays below ours as the detail: it names what git looked for.
        return QStringLiteral(QT_TRANSLATE_NOOP(
                   "Localizable",
                   "This folder is not a Git repository. Choose a folder that holds one, or run “git init” "
                   "in it in a terminal.")) +
               QLatin1Char('\n') + gitText;
    }
    if (const char* sentence = transferFailureSentence(gitText, command)) {
        // Git's lines stay below ours as the detail: they name the address and what refused.
        return QString::fromUtf8(sentence) + QLatin1Char('\n') + gitText;
    }
    // Unrecognised text goes back unchanged, so an empty text from, say, a commit yields an empty
    // result, which GitFailure's constructor would replace.
    return gitText;
}

}  // namespace brimvale
