/*
 * Keeps a lazily listed directory tree and a single open document with its draft. Opening another
 * file goes through `confirmLeave`, which parks the action behind a prompt while the draft is
 * dirty and otherwise runs it in `runLeave`, ending in `loadDocument`. Loading and saving remember
 * a token or generation before they wait and drop the reply when it has changed, so other methods
 * abandon work in flight by replacing `requestID_` or `directoryGeneration_`. Whether typing is
 * allowed is derived in `updateEditable`, which has to run after the flags it reads have changed.
 */
#include "git/workspace/git_file_editor_model.h"

#include "core/error.h"
#include "core/launch.h"
#include "git/service/git_failure.h"
#include "git/workspace/git_workspace_model.h"

#include <QCollator>
#include <QPointer>

#include <algorithm>
#include <exception>
#include <utility>

namespace brimvale {

namespace {

// Rethrowing is the way to get back at the type behind the pointer. `failure` must not be null,
// which holds for the callers here: they come this way only after a catch has filled it.
QString fileFailureText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const Error& error) {
        return error.message();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "The Git operation failed."));
    }
}

bool isFileConflict(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const GitFileConflict&) {
        return true;
    } catch (...) {
        return false;
    }
}

QString kindName(GitDirectoryEntry::Kind kind) {
    switch (kind) {
    case GitDirectoryEntry::Kind::directory:
        return QStringLiteral("directory");
    case GitDirectoryEntry::Kind::file:
        return QStringLiteral("file");
    case GitDirectoryEntry::Kind::link:
        return QStringLiteral("link");
    case GitDirectoryEntry::Kind::repository:
        return QStringLiteral("repository");
    case GitDirectoryEntry::Kind::other:
        break;
    }
    return QStringLiteral("other");
}

GitWire fileRequest(const char* op, const QString& path) {
    GitWire request = GitWire::make(QString::fromLatin1(op));
    request.path = path;
    return request;
}

}  // namespace

QString GitFileEditorModel::Document::displayName() const {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

QString GitFileEditorModel::Document::location() const {
    QStringList parts{target};
    if (branch) {
        parts << *branch;
    }
    parts << repository + QStringLiteral(" / ") + path;
    return parts.join(QStringLiteral(" \u00b7 "));
}

GitFileEditorModel::GitFileEditorModel(GitWorkspaceModel& workspace, QObject* parent)
    : QObject(parent), workspace_(workspace) {}

GitFileEditorModel::~GitFileEditorModel() = default;

// ---- Tree ----

namespace {

// Runs of digits compare by value and the rest by the user's collation without case, so "file2"
// comes before "file10" even where the collator has no numeric mode (the C locale).
int compareNames(const QCollator& collator, const QString& a, const QString& b) {
    qsizetype i = 0;
    qsizetype j = 0;
    // Each pass takes one run from both names, either all digits or all other characters. For
    // "file2" and "file10" the first runs are equal, then "2" meets "10" and the shorter number
    // comes first.
    while (i < a.size() && j < b.size()) {
        const bool digitA = a.at(i).isDigit();
        const bool digitB = b.at(j).isDigit();
        qsizetype endA = i;
        qsizetype endB = j;
        while (endA < a.size() && a.at(endA).isDigit() == digitA) {
            ++endA;
        }
        while (endB < b.size() && b.at(endB).isDigit() == digitB) {
            ++endB;
        }
        const QStringView runA = QStringView(a).mid(i, endA - i);
        const QStringView runB = QStringView(b).mid(j, endB - j);
        int order = 0;
        if (digitA && digitB) {
            qsizetype zerosA = 0;
            qsizetype zerosB = 0;
            // Leading zeros are skipped but the last digit stays, so "000" becomes "0" and "007"
            // equals "7". Comparing lengths before digits avoids converting to an integer, so a
            // very long run of digits cannot overflow.
            while (zerosA + 1 < runA.size() && runA.at(zerosA) == QLatin1Char('0')) {
                ++zerosA;
            }
            while (zerosB + 1 < runB.size() && runB.at(zerosB) == QLatin1Char('0')) {
                ++zerosB;
            }
            const QStringView valueA = runA.mid(zerosA);
            const QStringView valueB = runB.mid(zerosB);
            order = valueA.size() != valueB.size() ? (valueA.size() < valueB.size() ? -1 : 1)
                                                   : valueA.compare(valueB);
        } else {
            order = collator.compare(runA, runB);
        }
        if (order != 0) {
            return order;
        }
        i = endA;
        j = endB;
    }
    // Reached when at least one name is used up without a difference: "a" comes before "a1". Names
    // such as "file07" and "file7" end together and count as equal, and the stable sort then keeps
    // them in the order received.
    return (a.size() - i) == (b.size() - j) ? 0 : ((a.size() - i) < (b.size() - j) ? -1 : 1);
}

}  // namespace

void GitFileEditorModel::sortEntries(std::vector<GitDirectoryEntry>& entries) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(entries.begin(), entries.end(), [&collator](const GitDirectoryEntry& a, const GitDirectoryEntry& b) {
        const bool aDirectory = a.kind == GitDirectoryEntry::Kind::directory;
        const bool bDirectory = b.kind == GitDirectoryEntry::Kind::directory;
        if (aDirectory != bDirectory) {
            return aDirectory;
        }
        return compareNames(collator, a.name, b.name) < 0;
    });
}

void GitFileEditorModel::setExpanded(const QString& path, bool expanded) {
    if (expanded == expanded_.contains(path)) {
        return;
    }
    if (expanded) {
        expanded_.insert(path);
    } else {
        expanded_.remove(path);
    }
    Q_EMIT treeChanged();
}

void GitFileEditorModel::setShowIgnored(bool show) {
    if (show == showIgnored_) {
        return;
    }
    showIgnored_ = show;
    // The listings held were requested with the old setting, so they are dropped; `loadDirectory`
    // sends the new one with its next request.
    refresh();
}

QCoro::Task<> GitFileEditorModel::loadDirectory(QString path, bool more, bool force) {
    if (!workspace_.supportsWorktreeFiles() || loadingDirectories_.contains(path)) {
        co_return;
    }
    const auto found = directories_.find(path);
    // A copy and not an iterator, because the map may be changed or cleared while the request is
    // awaited.
    const std::optional<Directory> existing =
        found == directories_.end() ? std::nullopt : std::optional<Directory>(found->second);
    // A further page needs a listing that still has a cursor. Otherwise a listing already held is
    // reused unless `force` is set; a failed one is stored too, so trying it again from the start
    // takes `force`.
    if (more ? (!existing || !existing->cursor) : (existing && !force)) {
        co_return;
    }
    loadingDirectories_.insert(path);
    Q_EMIT treeChanged();
    const QUuid generation = directoryGeneration_;
    GitWire request = fileRequest("listDirectory", path);
    if (more) {
        request.cursor = existing->cursor;
    }
    request.showIgnored = showIgnored_;
    QPointer<GitFileEditorModel> self(this);
    std::optional<GitWire> reply;
    std::exception_ptr failure;
    try {
        reply = co_await workspace_.sendFileRequest(std::move(request), workspace_.scopeKey());
    } catch (...) {
        failure = std::current_exception();
    }
    // `refresh` has already emptied the loading set when the generation differs. Returning before
    // any change keeps an old reply from overwriting, or ending the loading mark of, a newer
    // request for the same path.
    if (!self || directoryGeneration_ != generation) {
        co_return;
    }
    if (reply) {
        std::vector<GitDirectoryEntry> entries;
        const std::vector<GitDirectoryEntry> received = reply->entries.value_or(std::vector<GitDirectoryEntry>{});
        // Pages may overlap, so names already held are skipped: with a, b, c held, a page of c, d
        // adds just d. The joined list is then sorted as a whole, since a later page can hold
        // names that belong further up.
        if (more && existing) {
            entries = existing->entries;
            QSet<QString> names;
            for (const GitDirectoryEntry& entry : entries) {
                names.insert(entry.name);
            }
            for (const GitDirectoryEntry& entry : received) {
                if (!names.contains(entry.name)) {
                    names.insert(entry.name);
                    entries.push_back(entry);
                }
            }
        } else {
            entries = received;
        }
        sortEntries(entries);
        directories_[path] = Directory{std::move(entries), reply->cursor, std::nullopt};
    } else {
        // The entries and cursor from before the failure are kept beside the error text, so the
        // folder does not go blank and a further page can be asked for again.
        directories_[path] = Directory{existing ? existing->entries : std::vector<GitDirectoryEntry>{},
                                       existing ? existing->cursor : std::nullopt, fileFailureText(failure)};
    }
    loadingDirectories_.remove(path);
    Q_EMIT treeChanged();
}

// Sends no request itself: it forgets the listings and makes replies still under way stale.
// `expanded_` is left alone, so the open folders are still known when they are listed anew.
void GitFileEditorModel::refresh() {
    directories_.clear();
    loadingDirectories_.clear();
    directoryGeneration_ = QUuid::createUuid();
    Q_EMIT treeChanged();
}

void GitFileEditorModel::folderGone(bool gone) {
    // Has to run before the error entry is stored, because it clears the map that entry goes into.
    refresh();
    if (gone) {
        // As a listing of the top folder would fail now: the tab says why, and "Try Again" asks
        // once more. Expanded folders stay expanded for when it comes back. The file shown goes
        // with the tree (its words beside the missing folder's would describe a file that is
        // gone); a draft of it is kept among the recovered ones.
        directories_[QString()] = Directory{{}, std::nullopt, gitFolderMissingSentence()};
        // Read before `closeDocument`, which clears all three of these members.
        const bool shown = document_.has_value() || opening_ || issue_.has_value();
        if (shown) {
            closeDocument(false);
        }
        Q_EMIT treeChanged();
        if (shown) {
            Q_EMIT documentChanged();
            Q_EMIT stateChanged();
        }
    }
}

void GitFileEditorModel::reveal(const QString& path) {
    // The last component is the file itself, so "a/b/c.txt" expands "a" and "a/b", and a file in
    // the top folder expands nothing.
    QStringList components = path.split(QLatin1Char('/'));
    components.removeLast();
    QString prefix;
    for (const QString& component : components) {
        prefix = prefix.isEmpty() ? component : prefix + QLatin1Char('/') + component;
        expanded_.insert(prefix);
    }
    Q_EMIT treeChanged();
}

void GitFileEditorModel::reset(bool disconnected) {
    closeDocument(disconnected);
    expanded_.clear();
    refresh();
    Q_EMIT documentChanged();
    Q_EMIT stateChanged();
}

void GitFileEditorModel::closeDocument(bool disconnected) {
    // Text still being composed is ended first, so that the dirty check and the kept draft include
    // it.
    commitComposition();
    if (dirty_ && document_) {
        recoveredDrafts_.push_back(RecoveredDraft{QUuid::createUuid(), document_->displayName(),
                                                  document_->location(), disconnected, draft_});
        Q_EMIT recoveredDraftsChanged();
    }
    // A load or save still waiting sees a different token and returns without touching its flags,
    // which is why `opening_` and `saving_` are cleared here.
    requestID_ = QUuid::createUuid();
    opening_ = false;
    saving_ = false;
    pending_.reset();
    leavePrompt_ = false;
    // The document goes before the text is replaced: `replaceText` then passes no file name, and
    // `updateDraft` finds nothing to be dirty against.
    document_.reset();
    setIssue(std::nullopt);
    conflict_ = false;
    saved_ = false;
    replaceText(QString());
    updateEditable();
    returnToWorkspace(false);
}

QStringList GitFileEditorModel::unsavedLocations() const {
    QStringList locations;
    if (dirty_ && document_) {
        locations.append(document_->location());
    }
    for (const RecoveredDraft& draft : recoveredDrafts_) {
        locations.append(draft.location);
    }
    return locations;
}

// ---- Document ----

void GitFileEditorModel::attachSurface(GitFileEditorText* surface) {
    // A newly attached view gets the current permission to edit but no text; that arrives with the
    // next `replaceText`.
    surface_ = surface;
    if (surface_) {
        surface_->setEditable(editable_);
    }
}

void GitFileEditorModel::commitComposition() {
    if (surface_) {
        surface_->commitComposition();
    }
}

void GitFileEditorModel::setIssue(std::optional<QString> issue) {
    if (issue_ != issue) {
        issue_ = std::move(issue);
        Q_EMIT issueChanged();
    }
}

void GitFileEditorModel::setFlag(bool& flag, bool value) {
    if (flag != value) {
        flag = value;
        Q_EMIT stateChanged();
    }
}

void GitFileEditorModel::updateDraft(const QString& text) {
    draft_ = text;
    // A document without a version, such as a placeholder, is never dirty. The comparison is with
    // the base text, so typing a change and then undoing it by hand makes the draft unchanged
    // again.
    const bool nowDirty = document_ && document_->version && document_->base.toUtf8() != text.toUtf8();
    if (nowDirty != dirty_) {
        dirty_ = nowDirty;
        Q_EMIT dirtyChanged();
        updateEditable();
    }
}

void GitFileEditorModel::replaceText(const QString& text) {
    if (surface_) {
        surface_->load(text, document_ ? std::optional<QString>(document_->displayName()) : std::nullopt);
    }
    updateDraft(text);
}

void GitFileEditorModel::updateEditable() {
    // `leaving_`, `opening_` and `saving_` are set directly by the methods here, without a signal.
    // They rely on this method to emit `stateChanged`, so it does that even when the result is the
    // same as before.
    const bool now = !leaving_ && !opening_ && !saving_ && document_ && document_->version && isCurrent() && !conflict_;
    if (surface_) {
        surface_->setEditable(now);
    }
    if (now != editable_) {
        editable_ = now;
        Q_EMIT editableChanged(now);
    }
    Q_EMIT stateChanged();
}

bool GitFileEditorModel::isCurrent() const {
    if (!document_ || document_->context != workspace_.scopeKey() || !workspace_.supportsWorktreeFiles()) {
        return false;
    }
    // Without a snapshot the matching scope is enough. When both heads are known they decide;
    // otherwise the branch names are compared, and a document with no branch is accepted.
    const std::optional<GitSnapshot>& snapshot = workspace_.snapshot();
    if (!snapshot) {
        return true;
    }
    if (document_->worktreeHead && snapshot->worktreeHead) {
        return document_->worktreeHead->toUtf8() == snapshot->worktreeHead->toUtf8();
    }
    return !document_->branch || *document_->branch == snapshot->branch;
}

bool GitFileEditorModel::canSave() const {
    // `leaving_` is not tested here, because `save` must still pass this check when `runLeave`
    // calls it with that flag set.
    return dirty_ && !opening_ && !saving_ && !conflict_ && !workspace_.busy() && isCurrent();
}

std::optional<GitChange> GitFileEditorModel::currentChange() const {
    if (!isCurrent() || dirty_ || !document_) {
        return std::nullopt;
    }
    const std::optional<GitSnapshot>& snapshot = workspace_.snapshot();
    if (snapshot) {
        for (const GitChange& change : snapshot->changes) {
            if (change.path == document_->path) {
                return change;
            }
        }
    }
    // A snapshot with no notice and no workspace error is believed when it does not list the file,
    // and the result is none. In the other cases the status stored by the last save stands in.
    if (!snapshot || snapshot->notice || workspace_.error()) {
        return document_->savedChange;
    }
    return std::nullopt;
}

void GitFileEditorModel::open(const QString& path, std::optional<GitDirectoryEntry> entry, bool inWindow) {
    // A file that is already open and current just changes its place between window and workspace,
    // with no prompt and no reload, so the draft survives. An "unavailable" placeholder is let
    // through to be read again.
    if (document_ && document_->path == path && document_->issue != QStringLiteral("unavailable") && isCurrent()) {
        if (inWindow && document_->version) {
            popOut();
        } else if (detached_) {
            returnToWorkspace(true);
        }
        workspace_.setTab(QStringLiteral("files"));
        return;
    }
    // The action may sit behind the leave prompt for a long time, so it holds a weak pointer and
    // checks it before use.
    QPointer<GitFileEditorModel> self(this);
    confirmLeave([self, path, entry, inWindow]() -> QCoro::Task<> {
        if (!self) {
            co_return;
        }
        self->workspace_.setTab(QStringLiteral("files"));
        co_await self->loadDocument(path, entry, inWindow, false);
    });
}

QCoro::Task<> GitFileEditorModel::loadDocument(QString path, std::optional<GitDirectoryEntry> entry, bool inWindow,
                                               bool reloading) {
    if (!workspace_.supportsWorktreeFiles() || !workspace_.repository()) {
        co_return;
    }
    const QString context = workspace_.scopeKey();
    const std::optional<GitSnapshot> snapshot = workspace_.snapshot();
    const QUuid presentation = presentationGeneration_;
    const QUuid token = QUuid::createUuid();
    // Taking a new token makes any earlier load stale; its reply is dropped at the comparison
    // after the wait.
    requestID_ = token;
    opening_ = true;
    setIssue(std::nullopt);
    updateEditable();

    Document candidate;
    candidate.path = path;
    candidate.context = context;
    if (snapshot) {
        candidate.branch = snapshot->branch;
    }
    candidate.target = workspace_.computerName();
    candidate.repository = workspace_.repository()->name;

    QPointer<GitFileEditorModel> self(this);
    std::exception_ptr failure;
    // Entries known to be ignored or not to be plain files get a placeholder without a request.
    // With no entry given, as on a reload, the file is read and the reply decides.
    if (entry && entry->ignored.value_or(false)) {
        candidate.issue = QStringLiteral("ignored");
    } else if (entry && entry->kind != GitDirectoryEntry::Kind::file) {
        candidate.issue = kindName(entry->kind);
    } else {
        GitWire request = fileRequest("readFile", path);
        if (snapshot) {
            request.worktreeHead = snapshot->worktreeHead;
        }
        try {
            const GitWire reply = co_await workspace_.sendFileRequest(std::move(request), context);
            if (!self) {
                co_return;
            }
            const std::optional<GitFileText> text =
                reply.fileData ? GitFileText::decode(*reply.fileData) : std::optional<GitFileText>();
            if (text && reply.fileVersion) {
                if (!reply.worktreeHead) {
                    throw Error(kUpdateBoth);
                }
                // The snapshot is fetched again because it may have changed during the wait. A
                // head that differs from the reply's raises a conflict, which the catch below
                // stores and which later leads to a workspace refresh.
                const std::optional<GitSnapshot>& now = workspace_.snapshot();
                if (now && now->worktreeHead && now->worktreeHead->toUtf8() != reply.worktreeHead->toUtf8()) {
                    throw GitFileConflict();
                }
                const QString prefix = QStringLiteral("refs/heads/");
                candidate.worktreeHead = reply.worktreeHead;
                // "refs/heads/main" becomes "main"; a head outside that prefix is shown as
                // detached.
                candidate.branch =
                    reply.worktreeHead->startsWith(prefix) ? reply.worktreeHead->mid(prefix.size()) : kDetachedHead;
                candidate.base = text->text;
                candidate.version = reply.fileVersion;
                candidate.format = text;
            } else {
                candidate.issue = reply.fileIssue.value_or(QStringLiteral("format"));
            }
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (!self || requestID_ != token) {
        co_return;
    }
    if (failure) {
        setIssue(fileFailureText(failure));
        if (isFileConflict(failure)) {
            QPointer<GitWorkspaceModel> workspace(&workspace_);
            // The refresh runs on its own, so the opening state ends without waiting for it. The
            // pointer is a parameter and not a capture: parameters are copied into the coroutine's
            // frame, while captures would die with the temporary lambda.
            launch([](QPointer<GitWorkspaceModel> weak) -> QCoro::Task<> {
                if (weak) {
                    co_await weak->refresh();
                }
            }(workspace), [](std::exception_ptr) {});
        }
        // A failed reload leaves the document and draft in place and shows just the issue; a
        // failed first load has nothing worth keeping and installs a placeholder.
        if (!reloading) {
            candidate.issue = QStringLiteral("unavailable");
            installPlaceholder(std::move(candidate));
        }
        opening_ = false;
        updateEditable();
        co_return;
    }
    if (candidate.issue && reloading) {
        setIssue(kNoLongerEditable);
    } else {
        // Read before the move below, which leaves `candidate` unspecified. `document_` must in
        // turn be set before `replaceText`, which takes the file name and the base text from it.
        const bool editableText = candidate.version.has_value();
        document_ = std::move(candidate);
        saved_ = false;
        conflict_ = false;
        Q_EMIT documentChanged();
        replaceText(document_->base);
        reveal(path);
        opening_ = false;
        updateEditable();
        // A changed generation means the window was closed or the workspace hidden while the file
        // loaded, so the window is not brought up again.
        if (inWindow && editableText && presentationGeneration_ == presentation) {
            if (workspace_.tab() == QStringLiteral("files")) {
                popOut();
            } else {
                returnToWorkspace(true);
            }
        } else {
            returnToWorkspace(true);
        }
        if (presenter_) {
            presenter_->updateTitle();
        }
    }
    // A reload that kept the old document has not ended the opening state yet. The token is
    // compared again because handlers of the signals above may have started another request.
    if (requestID_ == token) {
        opening_ = false;
        updateEditable();
    }
}

void GitFileEditorModel::installPlaceholder(Document document) {
    document_ = std::move(document);
    Q_EMIT documentChanged();
    replaceText(QString());
    returnToWorkspace(true);
}

QCoro::Task<bool> GitFileEditorModel::save(bool duringLeave) {
    commitComposition();
    if ((!duringLeave && leaving_) || !canSave()) {
        co_return false;
    }
    if (!document_->version || !document_->worktreeHead) {
        co_return false;
    }
    // Line ends are reduced to "\n", with pairs handled first: "a\r\nb\rc" becomes "a\nb\nc".
    // Replacing lone "\r" first would turn each pair into two line breaks.
    QString normalised = draft_;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (!document_->format || !GitFileText::encode(normalised, document_->format->bom, document_->format->crlf)) {
        setIssue(kTooLarge);
        co_return false;
    }
    // Saving takes no new token but remembers the current one, so `closeDocument` or `headChanged`
    // during the request makes the reply stale.
    const QUuid token = requestID_;
    saving_ = true;
    setIssue(std::nullopt);
    updateEditable();
    GitWire request = fileRequest("saveFile", document_->path);
    request.fileData = normalised.toUtf8();
    request.fileVersion = document_->version;
    request.worktreeHead = document_->worktreeHead;
    const QString context = document_->context;
    QPointer<GitFileEditorModel> self(this);
    std::optional<GitWire> reply;
    std::exception_ptr failure;
    try {
        reply = co_await workspace_.sendFileRequest(std::move(request), context);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || requestID_ != token) {
        co_return false;
    }
    if (failure) {
        setIssue(fileFailureText(failure));
        // A conflict blocks typing and saving until a successful load, `closeDocument`, or a head
        // change with a clean draft clears it. The draft itself is kept.
        conflict_ = isFileConflict(failure);
        saving_ = false;
        updateEditable();
        co_return false;
    }
    if (!reply->fileVersion) {
        saving_ = false;
        updateEditable();
        co_return false;
    }
    // The base moves to the saved text before the draft is compared with it, which is what ends
    // the dirty state.
    document_->base = normalised;
    document_->version = reply->fileVersion;
    Q_EMIT documentChanged();
    // When normalising changed nothing the view is not loaded again, which keeps its undo history;
    // otherwise it has to take over the text that was saved.
    if (normalised.toUtf8() == draft_.toUtf8()) {
        updateDraft(normalised);
    } else {
        replaceText(normalised);
    }
    saved_ = true;
    // Saving this file can change which entries are ignored, so the listings held may no longer be
    // right.
    if (document_->displayName() == QStringLiteral(".gitignore")) {
        refresh();
    }
    GitWire status = fileRequest("fileStatus", document_->path);
    status.worktreeHead = document_->worktreeHead;
    std::optional<GitChange> change;
    try {
        const GitWire statusReply = co_await workspace_.sendFileRequest(std::move(status), context);
        change = statusReply.fileChange;
    } catch (...) {
        // The file is already saved at this point, so a failed status request is not reported; the
        // document just has no stored change.
        change.reset();
    }
    if (!self || requestID_ != token) {
        co_return false;
    }
    // Stored before the refresh, because `currentChange` falls back on it when the refresh ends
    // with an error or a notice.
    document_->savedChange = change;
    co_await workspace_.refresh();
    if (!self || requestID_ != token) {
        co_return false;
    }
    saving_ = false;
    updateEditable();
    co_return true;
}

void GitFileEditorModel::discardDraftAndReload() {
    if (leaving_ || opening_ || saving_ || !document_ || document_->context != workspace_.scopeKey()) {
        return;
    }
    // Passing `detached_` keeps a file shown in the window there, and the last argument keeps the
    // draft when the read fails.
    launch(loadDocument(document_->path, std::nullopt, detached_, true), [](std::exception_ptr) {});
}

QString GitFileEditorModel::copyDraft() {
    commitComposition();
    return draft_;
}

QCoro::Task<> GitFileEditorModel::viewChanges() {
    const std::optional<GitChange> change = currentChange();
    if (!change || !document_->worktreeHead) {
        co_return;
    }
    const QString head = *document_->worktreeHead;
    returnToWorkspace(true);
    workspace_.setTab(QStringLiteral("changes"));
    co_await workspace_.select(change->path, change->worktree == QStringLiteral(" "), head);
}

// ---- Leaving ----

void GitFileEditorModel::confirmLeave(Action action) {
    // An action that arrives now is dropped, not queued. That includes one that comes while the
    // prompt is open, so the first parked action is not replaced.
    if (opening_ || saving_ || leaving_ || workspace_.busy() || pending_) {
        return;
    }
    commitComposition();
    if (dirty_) {
        pending_ = std::move(action);
        setFlag(leavePrompt_, true);
        return;
    }
    continueLeave(false, std::move(action));
}

void GitFileEditorModel::resolveLeavePrompt(LeaveChoice choice) {
    // The action is taken out before the choice is handled, so a second answer to the same prompt
    // finds nothing to run.
    std::optional<Action> action = std::exchange(pending_, std::nullopt);
    setFlag(leavePrompt_, false);
    if (!action) {
        return;
    }
    switch (choice) {
    case LeaveChoice::keepEditing:
        return;
    case LeaveChoice::discardDraft:
        if (document_) {
            // Putting the base text back makes the draft clean, so it is not kept as a recovered
            // draft if the document is closed later.
            replaceText(document_->base);
        }
        continueLeave(false, std::move(*action));
        return;
    case LeaveChoice::saveAndContinue:
        continueLeave(true, std::move(*action));
        return;
    }
}

void GitFileEditorModel::continueLeave(bool saving, Action action) {
    const QString context = workspace_.scopeKey();
    // Set before the coroutine starts, so typing and further leave requests are refused until
    // `runLeave` clears it on each way out where the model still exists.
    leaving_ = true;
    updateEditable();
    launch(runLeave(saving, std::move(action), context), [](std::exception_ptr) {});
}

QCoro::Task<> GitFileEditorModel::runLeave(bool saving, Action action, QString context) {
    QPointer<GitFileEditorModel> self(this);
    if (saving) {
        const bool savedNow = co_await save(true);
        if (!self) {
            co_return;
        }
        if (!savedNow) {
            leaving_ = false;
            updateEditable();
            co_return;
        }
    }
    // The scope may have changed while the save was waiting; an action meant for the former one is
    // dropped.
    if (workspace_.scopeKey() != context) {
        leaving_ = false;
        updateEditable();
        co_return;
    }
    co_await action();
    if (!self) {
        co_return;
    }
    leaving_ = false;
    updateEditable();
}

void GitFileEditorModel::headChanged() {
    refresh();
    requestID_ = QUuid::createUuid();
    opening_ = false;
    saving_ = false;
    // Comes before the dirty check, so text still being composed counts as a change and is not
    // lost with the document.
    commitComposition();
    // An edited file stays open with its draft but is marked as a conflict, which blocks saving it
    // onto the new head. An unedited one is simply closed.
    if (dirty_) {
        conflict_ = true;
        setIssue(GitFileConflict().message());
        updateEditable();
        return;
    }
    document_.reset();
    setIssue(std::nullopt);
    saved_ = false;
    conflict_ = false;
    Q_EMIT documentChanged();
    replaceText(QString());
    returnToWorkspace(false);
    updateEditable();
}

void GitFileEditorModel::discardRecoveredDraft(const QUuid& id) {
    const auto removed = std::erase_if(recoveredDrafts_, [&id](const RecoveredDraft& draft) { return draft.id == id; });
    if (removed > 0) {
        Q_EMIT recoveredDraftsChanged();
    }
}

// ---- The separate window ----

void GitFileEditorModel::popOut() {
    // Placeholders have no version and so stay in the workspace, as does a file that finishes
    // loading after the workspace was hidden.
    if (!workspaceVisible_ || !document_ || !document_->version) {
        return;
    }
    commitComposition();
    setFlag(detached_, true);
    if (presenter_) {
        presenter_->show();
    }
}

void GitFileEditorModel::returnToWorkspace(bool activate) {
    if (!detached_) {
        return;
    }
    presentationGeneration_ = QUuid::createUuid();
    commitComposition();
    // `close` reaches `windowClosed` before it returns, so `detached_` is normally false already
    // and the line below emits nothing more. Without a presenter that line is what ends the
    // detached state.
    if (presenter_) {
        presenter_->close(activate);
    }
    setFlag(detached_, false);
}

void GitFileEditorModel::windowClosed(bool showFiles) {
    presentationGeneration_ = QUuid::createUuid();
    commitComposition();
    setFlag(detached_, false);
    if (showFiles) {
        workspace_.setTab(QStringLiteral("files"));
    }
}

void GitFileEditorModel::workspaceHidden() {
    workspaceVisible_ = false;
    // Replaced here as well, because `returnToWorkspace` returns early when no window is open, and
    // a load still running must not open one later.
    presentationGeneration_ = QUuid::createUuid();
    // The parked action is forgotten along with its prompt, while the draft and its document stay
    // as they are.
    pending_.reset();
    setFlag(leavePrompt_, false);
    returnToWorkspace(false);
}

}  // namespace brimvale
