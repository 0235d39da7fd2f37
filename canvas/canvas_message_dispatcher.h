#pragma once

#include "canvas/canvas_document_store.h"
#include "canvas/canvas_panels.h"
#include "canvas/canvas_tool_kind.h"
#include "canvas/office_draft_base.h"
#include "canvas/office_key_journal.h"
#include "canvas/office_outside_files.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>
#include <nlohmann/json.hpp>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace brimvale {

class Pasteboard;

// What a tool page's messages reach beyond its own folder. Tests hand in fakes.
struct CanvasServices {
    std::shared_ptr<CanvasPanels> panels;
    Pasteboard* pasteboard = nullptr;
    // Opens an http, https or mailto address in the user's own program for it.
    std::function<void(const QUrl&)> openLink;
    // Moves a file to the desktop's Trash; throws its error.
    std::function<void(const QString&)> moveToTrash;
    // Where the stores keep their metadata caches; empty for the user's cache folder.
    QString cacheRoot;
    // The LibreOffice program that converts .ods and .xls files for the spreadsheet.
    QString spreadsheetConverter = QStringLiteral("soffice");

    // The desktop's panels, clipboard, browser and Trash.
    static CanvasServices system(std::function<QWidget*()> window = {});
};

// Answers the messages of one web tool's page ("store.", "office.", "file.", "clipboard.",
// "link.open") and holds the state they share: the tool's folder and store, files waiting for
// the page and the spreadsheets the page opened from outside its library. It never sees the
// web view; the host hands it each message of its current page. Main thread; every message
// runs as its own task and several may wait on panels at once.
class CanvasMessageDispatcher {
public:
    static constexpr qint64 kMaxPageFileBytes = 157286400;
    static constexpr qsizetype kMaxClipboardText = 1000000;

    CanvasMessageDispatcher(CanvasToolKind kind, QString root, std::optional<QString> legacyRoot,
                            CanvasServices services);

    CanvasToolKind kind() const { return kind_; }
    const QString& root() const { return root_; }
    bool importedLegacy() const { return importedLegacy_; }
    // The storage folder moved: the store follows it and the legacy import runs again there.
    void relocate(const QString& root);
    // A new page load: tokens of the spreadsheets the old page opened are forgotten.
    void beginPage(const QUrl& page);
    const QUrl& activePage() const { return activePage_; }
    std::deque<QString>& pendingExternalFiles() { return pendingExternalFiles_; }
    const std::map<QString, QString>& openedWorkbookSources() const { return openedWorkbookSources_; }

    CanvasDocumentStore& documentStore();
    // The store for a "store." message: its "kind" must be this tool's; runs the legacy import once.
    CanvasDocumentStore& documentStore(const nlohmann::json& body);
    // `<root>/<store folder>`, made when missing.
    QString documentsFolder() const;
    // The office files this tool's page was handed from outside its library, kept beside its drafts.
    OfficeOutsideFiles& outsideFiles();
    // The keys handed to a Word page beyond its last draft (office_key_journal.h); other pages
    // keep none.
    OfficeKeyJournal& keyJournal() { return keyJournal_; }
    // Library saves under way on their worker threads.
    int librarySavesRunning() const { return librarySavesRunning_; }

    // One message; throws the error whose message the page receives.
    QCoro::Task<nlohmann::json> handle(nlohmann::json body);

    // Told of every document the store set aside while listing: the copy's path and the title.
    std::function<void(const CanvasDocumentStore::SetAside& setAside)> onDocumentSetAside;

    // "sha256:" and the digest of the file's cleaned path.
    static QString sourceToken(const QString& path);
    // The name a save panel suggests for a name the page sent.
    static QString suggestedName(const QString& name);

private:
    QCoro::Task<nlohmann::json> openFile(nlohmann::json body);
    QCoro::Task<nlohmann::json> saveFile(nlohmann::json body);
    QCoro::Task<nlohmann::json> confirmDelete(nlohmann::json body);
    QCoro::Task<nlohmann::json> office(QString type, nlohmann::json body);
    // The leftovers of saves that were stopped go: the office library's and the store's own
    // (documents, office drafts), while no save of the library runs.
    void removeSaveLeftovers();
    // "office.write": decoded and written on a worker thread, so that the page's other messages
    // (the drafts of what is typed meanwhile) are answered while a large file is written.
    QCoro::Task<nlohmann::json> writeLibraryFile(OfficeLocalFiles library, QString name, nlohmann::json body);
    // "office.upload": a slice of the package an "office.write" names, kept until it comes.
    void takeUploadSlice(const nlohmann::json& body);
    // "office.draft": a draft of parts over the file the page shows, from the bytes its edits
    // changed in each part and the parts that file's version holds.
    nlohmann::json draftOverFile(const nlohmann::json& body);
    // The XML parts of a file as a version holds them, for the drafts made over it: those of the
    // last two versions are kept, as a save's drafts name the version it replaces until its file
    // has landed.
    void keepDraftBase(OfficeDraftBase base);
    // "office.outside.read" and "office.outside.verify".
    nlohmann::json outsideFile(const QString& type, const nlohmann::json& body);
    nlohmann::json store(const QString& type, const nlohmann::json& body);
    // A draft of `body` landed: the key journal goes on after the keys it says it holds.
    void draftLanded(const nlohmann::json& body);
    // A Word draft that went with a save: the journal keeps the keys beyond the saved file, in a
    // draft of no edits over it written once a key changes the text (`afterSave` of the page's
    // "store.delete": the keys the file holds, the draft's document and meta).
    void keepKeysAfterSave(const QString& id, const nlohmann::json& afterSave);
    // That draft, once the page's own draft or another document took its place.
    void dropKeptAfterSave(const QString& unless);
    // A file from outside read for the page as it stands; an office file must be a package.
    nlohmann::json readExternalFile(const QString& path);
    // The same, the spreadsheet's other formats made a workbook first.
    QCoro::Task<nlohmann::json> openExternalFile(QString path);
    QCoro::Task<nlohmann::json> consumeExternal();
    nlohmann::json clipboardSnapshot() const;
    nlohmann::json writeClipboardText(const nlohmann::json& body);
    nlohmann::json writeClipboardImage(const nlohmann::json& body);
    nlohmann::json openLink(const nlohmann::json& body);
    nlohmann::json saveExportedFile(const QByteArray& bytes, const QString& target, const QString& extension,
                                    const std::optional<QString>& activeFile,
                                    const std::optional<QString>& protectedFile,
                                    const std::optional<QString>& protectedSourceToken, bool newFileOnly);
    QString panelFolder() const;
    std::optional<QString> libraryExtension() const;

    CanvasToolKind kind_;
    QString root_;
    std::optional<QString> legacyRoot_;
    CanvasServices services_;
    bool importedLegacy_ = false;
    std::unique_ptr<CanvasDocumentStore> store_;
    std::unique_ptr<OfficeOutsideFiles> outsideFiles_;
    int librarySavesRunning_ = 0;
    std::map<QString, QString> openedWorkbookSources_;
    // The package a library save sends a slice at a time: its id (the page's) and its text so far.
    // One at a time, as the page saves one document at a time.
    struct Upload {
        std::string id;
        std::string text;
    };
    std::optional<Upload> upload_;
    std::deque<OfficeDraftBase> draftBases_;
    // The base file each draft of this page names (office_draft_files.h), and the parts it holds.
    struct DraftBaseFile {
        QString name;
        std::set<std::string> parts;
    };
    std::map<QString, DraftBaseFile> draftBaseFiles_;
    std::deque<QString> pendingExternalFiles_;
    OfficeKeyJournal keyJournal_;
    // The draft of no edits over a saved file the journal wrote for keys beyond the save.
    std::optional<QString> keptAfterSave_;
    QUrl activePage_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Whether two paths name one file: the same file once links are resolved, or the same device
// and inode.
bool isSameCanvasFile(const QString& a, const QString& b);

}  // namespace brimvale
