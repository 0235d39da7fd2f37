/*
 * Sends JSON messages to a CanvasMessageDispatcher and checks three things: the JSON it answers
 * with, the sentence it fails with, and the bytes left on disk, in the Trash or on the clipboard.
 * The tests go through MessageTool, which owns a private home and the fakes, starts a page at once
 * and runs each message to its end before returning. State carries over from message to message
 * within one test: versions and tokens taken from one answer go into the next request, and a
 * further beginPage or relocate shows what the dispatcher then forgets. A file is often replaced
 * behind the dispatcher's back, so that an old version must be refused and the other program's
 * bytes must survive.
 */
#include "canvas/canvas_message_dispatcher.h"

#include "core/run_sync.h"
#include "notes/officefiles/canvas_store_error.h"
#include "notes/officefiles/office_local_files.h"
#include "platform/crypto/base64.h"
#include "platform/files/freedesktop_trash.h"
#include "platform/pasteboard/fake_pasteboard.h"
#include "testing/support/temporary_home.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace brimvale {
namespace {

using nlohmann::json;

// The tests compare these sentences whole, so a change of wording in the dispatcher has to be made
// here too. kNotValid stands for a request that is malformed or names something unknown,
// kChangedOnDisk for a version that no longer fits the file.
const char* const kNotValid = "The request is not valid.";
const char* const kTooBig = "The file is too large.";
const char* const kChangedOnDisk = "The file changed on disk. Reopen it or export a copy.";
const char* const kProtectedCopy = "Choose a different name for the exported copy.";

// A file that can't be opened and an empty file both give an empty array. The callers compare with
// text that is not empty, so a match also proves that the file exists.
QByteArray bytesOnDisk(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the parent folders and replaces what the file held, which lets the tests play another
// program's save. The bytes are flushed when `file` goes out of scope, so they are on disk once
// the call returns. A failed ASSERT_TRUE leaves this helper alone; the calling test runs on.
void placeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The picture is encoded afresh in each call, and the same pixels give the same bytes, so a test
// can send one call's result and compare the clipboard with another's.
QString redPngBase64() {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return Base64::encode(bytes);
}

// One tool's dispatcher over a storage folder in a private home, with panels, clipboard and
// browser played by fakes and the real freedesktop Trash of that home.
class MessageTool {
public:
    // Builds the dispatcher over an empty storage folder and begins a first page, so a test can
    // send messages straight away. The services hold pointers into this object (`this` and the
    // pasteboard's address), so it has to stay where it was built. A test of another tool passes
    // its kind, and one about conversion passes the name of a converter program.
    explicit MessageTool(CanvasToolKind kind = CanvasToolKind::word,
                         std::optional<QString> legacyRoot = std::nullopt,
                         const QString& spreadsheetConverter = QStringLiteral("soffice")) {
        panels = std::make_shared<FakeCanvasPanels>();
        CanvasServices services;
        services.panels = panels;
        services.pasteboard = &pasteboard;
        services.openLink = [this](const QUrl& url) { opened.push_back(url); };
        services.moveToTrash = [](const QString& path) { FreedesktopTrash::moveToTrash(path); };
        services.cacheRoot = home.path() + QStringLiteral("/cache");
        services.spreadsheetConverter = spreadsheetConverter;
        dispatcher = std::make_unique<CanvasMessageDispatcher>(kind, root(), std::move(legacyRoot), services);
        dispatcher->beginPage(QUrl(QStringLiteral("brimvale-canvas://app/office.html?page=1")));
    }

    QString root() const { return home.path() + QStringLiteral("/Storage"); }
    // Asks the dispatcher for the folder, which makes it when missing, so a test can put files
    // there before any message was sent.
    QString library() const { return dispatcher->documentsFolder(); }
    // Blocks until the message's task has ended, panels included, and lets its error through as an
    // exception. Because of that, a test that changes something while a panel is open does it from
    // the panel's own hook.
    json send(const json& body) { return runSync(dispatcher->handle(body)); }
    // The sentence the page receives, or empty when the message succeeded.
    QString failure(const json& body) {
        // Only Error is turned into a sentence; another exception leaves the helper and fails the
        // test. Comparing the result with an empty string is therefore how a test says that a
        // message must succeed without looking at its answer.
        try {
            send(body);
            return {};
        } catch (const Error& error) {
            return error.message();
        }
    }
    // Reads the Trash with the `trash-list` program, which must be installed, so the check does
    // not rest on the code that moved the file there. Each line of its output becomes one entry.
    QStringList trashed() {
        QProcess list;
        list.start(QStringLiteral("trash-list"), {});
        EXPECT_TRUE(list.waitForFinished(30000));
        return QString::fromUtf8(list.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // The order of these members matters. They are destroyed from the last to the first, so the
    // dispatcher goes while the panels, the pasteboard and the list of opened links it reaches
    // still exist, and the home with its files goes last.
    testing::TemporaryHome home;
    FakePasteboard pasteboard;
    std::shared_ptr<FakeCanvasPanels> panels;
    std::vector<QUrl> opened;
    std::unique_ptr<CanvasMessageDispatcher> dispatcher;
};

// Bodies that are no object, types of the wrong JSON type or case, messages that belong to another
// kind of tool and requests lacking a needed field all get the same sentence. The error must be
// one of the program's own: an exception of the JSON library would pass through failure() and fail
// the test.
TEST(CanvasMessages, HostileBodiesAndTypesAreRefusedAsInvalid) {
    MessageTool tool(CanvasToolKind::whiteboard);
    // Each entry has one thing wrong. Types are compared with their case, so "Store.list" and
    // "store.LIST" are unknown. The whiteboard has no office library, so "office.list" is refused
    // although its kind is this tool's. A "store.write" needs a document, and a "store.delete"
    // needs the version it deletes.
    const std::vector<json> bodies = {json::array({"store.list"}),
                                      json("store.list"),
                                      json(5),
                                      json(nullptr),
                                      json::object(),
                                      json{{"type", 7}},
                                      json{{"type", "Store.list"}, {"kind", "whiteboard"}},
                                      json{{"type", "store.LIST"}},
                                      json{{"type", "nope"}},
                                      json{{"type", "office.list"}, {"kind", "whiteboard"}},
                                      json{{"type", "store.read"}, {"kind", "whiteboard"}},
                                      json{{"type", "store.read"}, {"kind", "whiteboard"}, {"id", 3}},
                                      json{{"type", "store.write"}, {"kind", "whiteboard"}, {"id", "a"}},
                                      json{{"type", "store.delete"}, {"kind", "whiteboard"}, {"id", "a"}},
                                      json{{"type", "clipboard.write"}},
                                      json{{"type", "link.open"}, {"url", 1}}};
    for (const json& body : bodies) {
        EXPECT_EQ(tool.failure(body), kNotValid) << body.dump();
    }
}

TEST(CanvasMessages, StoreMessagesOfAnotherToolAreRefusedBeforeTheLegacyImport) {
    QTemporaryDir legacy;
    // The import keeps its bookkeeping beside the legacy folder, so that folder gets a private parent.
    const QString legacyRoot = legacy.path() + QStringLiteral("/Utilities");
    // One old mind map in the legacy folder gives the import something to bring over, so the test
    // can tell from the new storage folder whether it has run.
    placeFile(legacyRoot + QStringLiteral("/MindMaps/0123456789abcdef01234567/old.json"),
              R"({"format":"brimvale.mindmap","root":{"text":"Old"}})");
    MessageTool tool(CanvasToolKind::mindMap, legacyRoot);
    // The kind is checked before the store is touched. If the import ran first, a refused message
    // would already have copied files and used up the import that runs once.
    EXPECT_EQ(tool.failure({{"type", "store.list"}, {"kind", "whiteboard"}}), kNotValid);
    EXPECT_FALSE(tool.dispatcher->importedLegacy());
    EXPECT_FALSE(QFileInfo::exists(tool.root() + QStringLiteral("/MindMap/old.json")));

    // The first message with the right kind runs the import and then answers, so the imported
    // document is in this very list and no second request is needed.
    const json list = tool.send({{"type", "store.list"}, {"kind", "mindmap"}});
    EXPECT_TRUE(tool.dispatcher->importedLegacy());
    ASSERT_EQ(list.size(), 1U);
    EXPECT_TRUE(list[0].contains("fileVersion"));
    EXPECT_TRUE(QFileInfo::exists(tool.root() + QStringLiteral("/MindMap/old.json")));
}

// Follows one document through creation, reading, a change by another program and deletion. The
// rule it holds the store to is that a write or delete over an existing document names the version
// on disk, and that a refusal leaves the file as it was.
TEST(CanvasMessages, DocumentsRoundTripAndStaleVersionsLoseNothing) {
    MessageTool tool(CanvasToolKind::whiteboard);
    const std::string board =
        R"({"format":"brimvale.whiteboard","title":"Plan","elements":[{"type":"rect"}]})";
    // No version is sent, which is right for a document that does not exist yet. The answer is the
    // new version, a digest with its "sha256:" prefix, and the steps below keep it as the one that
    // goes stale.
    const json version = tool.send({{"type", "store.write"},
                                    {"kind", "whiteboard"},
                                    {"id", "plan"},
                                    {"document", board},
                                    {"meta", {{"title", "Plan"}}}});
    ASSERT_TRUE(version.is_string());
    EXPECT_TRUE(version.get<std::string>().starts_with("sha256:"));

    // The stray numeric "version" must not disturb a read, which needs no version. The document
    // comes back as the exact text that was written.
    const json read =
        tool.send({{"type", "store.read"}, {"kind", "whiteboard"}, {"id", "plan"}, {"version", 12}});
    EXPECT_EQ(read["document"], board);
    // Reading an id that has no file answers null and is no error, so the page can tell an absent
    // document from a refused request.
    EXPECT_EQ(tool.send({{"type", "store.read"}, {"kind", "whiteboard"}, {"id", "missing"}}), nullptr);

    const QString path = tool.root() + QStringLiteral("/Whiteboard/plan.json");
    // The other program's board is a valid one, so the refusals below come from the version alone
    // and not from the content.
    placeFile(path, R"({"format":"brimvale.whiteboard","elements":[]})");
    const QByteArray theirs = bytesOnDisk(path);
    EXPECT_EQ(tool.failure({{"type", "store.write"},
                            {"kind", "whiteboard"},
                            {"id", "plan"},
                            {"document", board},
                            {"version", version}}),
              kChangedOnDisk);
    // The refused write must not have reached the file, not even in part.
    EXPECT_EQ(bytesOnDisk(path), theirs);
    EXPECT_EQ(tool.failure(
                  {{"type", "store.delete"}, {"kind", "whiteboard"}, {"id", "plan"}, {"version", version}}),
              kChangedOnDisk);

    // Reading again gives the version of the other program's content, and the delete accepts it.
    // This shows that the refusals above were about the old version and did not lock the document.
    const json current = tool.send({{"type", "store.read"}, {"kind", "whiteboard"}, {"id", "plan"}});
    EXPECT_EQ(tool.send({{"type", "store.delete"},
                         {"kind", "whiteboard"},
                         {"id", "plan"},
                         {"version", current["version"]}}),
              true);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(tool.trashed().join(QLatin1Char('\n')).contains(QStringLiteral("plan.json")));
}

// An id becomes a file name, so one that could leave the folder, hide the file or hold a control
// character is refused before anything is written. The document is checked as well: it must be a
// JSON object in this tool's format with the expected shape.
TEST(CanvasMessages, HostileIdsAndDocumentsAreRefused) {
    MessageTool tool(CanvasToolKind::whiteboard);
    const std::string board = R"({"format":"brimvale.whiteboard","elements":[]})";
    // The string with the control character is joined from two literals because a hex escape takes
    // in all hex digits that follow: "\x01b" would be the single character 0x1B instead of 0x01
    // and a "b". The last id is refused for its length of 251 characters.
    const std::vector<std::string> ids = {
        "../x", "a/b", ".x", std::string("a\x01") + "b", "", std::string(251, 'a')};
    for (const std::string& id : ids) {
        EXPECT_EQ(
            tool.failure({{"type", "store.write"}, {"kind", "whiteboard"}, {"id", id}, {"document", board}}),
            kNotValid)
            << id;
    }
    // In order: text that is no JSON, JSON that is no object, an object without a format, the
    // format of another tool, and the right format with elements that are not an array.
    const std::vector<std::string> documents = {"not json", "[]", R"({"elements":[]})",
                                                R"({"format":"brimvale.mindmap","elements":[]})",
                                                R"({"format":"brimvale.whiteboard","elements":{}})"};
    for (const std::string& document : documents) {
        EXPECT_EQ(tool.failure(
                      {{"type", "store.write"}, {"kind", "whiteboard"}, {"id", "b"}, {"document", document}}),
                  kNotValid)
            << document;
    }
    // None of the refused writes may leave a document behind. A folder that was not made gives an
    // empty list too, so the check holds in either case.
    EXPECT_TRUE(QDir(tool.root() + QStringLiteral("/Whiteboard")).entryList(QDir::Files).isEmpty());
}

TEST(CanvasMessages, OfficeLibraryListsOnlyItsOwnFiles) {
    MessageTool tool(CanvasToolKind::word);
    // The two reports differ only in the case of their extension, and both have to be listed, so
    // the test needs a file system that tells case apart. "~$Report.docx" is the kind of name Word
    // gives the lock file beside an open document. The rest are a hidden file, another type and
    // another tool's type.
    for (const char* name :
         {"Report.docx", "Report.DOCX", "~$Report.docx", ".hidden.docx", "Notes.txt", "Sheet.xlsx"}) {
        placeFile(tool.library() + QLatin1Char('/') + QString::fromLatin1(name), "x");
    }
    const json list = tool.send({{"type", "office.list"}, {"kind", "word"}});
    // The names are gathered in a set because the order of the list is not what is tested. The two
    // reports are expected under the exact case they have on disk.
    std::set<std::string> names;
    for (const json& entry : list) {
        names.insert(entry["name"].get<std::string>());
        EXPECT_TRUE(entry.contains("version"));
        // The time ends in "Z", so it is given in UTC and the page need not know the desktop's
        // time zone.
        EXPECT_TRUE(entry["modified"].get<std::string>().ends_with("Z"));
    }
    EXPECT_EQ(names, (std::set<std::string>{"Report.docx", "Report.DOCX"}));
}

// A package sent a slice at a time is written as one: "office.write" names it by the id its
// slices came under, and takes it, so the id names nothing afterwards. A new id drops what was
// left of another; a page loaded again starts with none, and a malformed id names none.
TEST(CanvasMessages, AnOfficeFileSentInSlicesIsWrittenWhole) {
    // The text has 25 bytes, which Base64 turns into 36 characters, so steps of 12 make three
    // slices. The slices are cuts of the encoded text and are joined before decoding; a slice need
    // not be decodable by itself.
    MessageTool tool(CanvasToolKind::word);
    const QString path = tool.library() + QStringLiteral("/Report.docx");
    const std::string id(32, 'a');
    const std::string encoded = Base64::encode("a package in three slices").toStdString();
    const auto slice = [&](const std::string& upload, const std::string& text) {
        return json{{"type", "office.upload"}, {"kind", "word"}, {"upload", upload}, {"text", text}};
    };
    // The write carries an upload id in place of "base64" and names no version, as for a new file.
    const auto write = [](const std::string& upload) {
        return json{{"type", "office.write"}, {"kind", "word"}, {"name", "Report.docx"}, {"upload", upload}};
    };
    // Left over from a save that never wrote: dropped by the next package's first slice.
    EXPECT_EQ(tool.send(slice(std::string(32, 'b'), "bGVmdA==")), true);
    for (std::size_t at = 0; at < encoded.size(); at += 12) {
        EXPECT_EQ(tool.send(slice(id, encoded.substr(at, 12))), true);
    }
    // The write succeeds with the joined text alone. Had the slice left under the other id still
    // been in front of it, the bytes on disk would differ.
    EXPECT_EQ(tool.send(write(id))["name"], "Report.docx");
    EXPECT_EQ(bytesOnDisk(path), "a package in three slices");
    // The file exists by now, and a write without a version over an existing file would answer
    // with a collision. Getting the invalid sentence instead shows that the missing package is
    // what stops it.
    EXPECT_EQ(tool.failure(write(id)), kNotValid) << "the package was taken by the write";
    EXPECT_EQ(tool.failure(write(std::string(32, 'b'))), kNotValid);

    // Sends the whole package again, this time as a single slice, so that there is something for
    // the new page to drop.
    EXPECT_EQ(tool.send(slice(id, encoded)), true);
    tool.dispatcher->beginPage(QUrl(QStringLiteral("brimvale-canvas://app/office.html?page=2")));
    EXPECT_EQ(tool.failure(write(id)), kNotValid) << "a page loaded again has sent nothing";
    // An id must be 32 characters long, with lowercase letters: the second of these fails for its
    // capitals and the third for being one character short.
    for (const std::string& malformed : {std::string("../x"), std::string(32, 'A'), std::string(31, 'a')}) {
        EXPECT_EQ(tool.failure(slice(malformed, encoded)), kNotValid) << malformed;
    }
}

// A Word package of one text part, as Python's zipfile writes it.
QByteArray letterPackage(const QByteArray& text) {
    QProcess python;
    // Needs python3 on the machine. Besides the text part, the package gets an image of 4096 zero
    // bytes, so it also holds a part that is not XML.
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"), QStringLiteral("import io, sys, zipfile\n"
                                                       "out = io.BytesIO()\n"
                                                       "with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:\n"
                                                       "    z.writestr('word/document.xml', sys.stdin.buffer.read())\n"
                                                       "    z.writestr('word/media/image1.png', bytes(4096))\n"
                                                       "sys.stdout.buffer.write(out.getvalue())\n")});
    python.write(text);
    // The script reads its input to the end before it writes anything. Without closing the channel
    // it would wait for more and the wait below would run out.
    python.closeWriteChannel();
    EXPECT_TRUE(python.waitForFinished(30000));
    return python.readAllStandardOutput();
}

// The draft of a key names only the bytes it changed; the draft on disk holds the part whole, made
// over the part as the version read holds it, also once another program has replaced the file.
// A version this page never read is refused as changed, and the page then sends the parts whole.
TEST(CanvasMessages, AKeysDraftOverItsFileIsWrittenWithThePartWhole) {
    MessageTool tool(CanvasToolKind::word);
    const QString path = tool.library() + QStringLiteral("/Letter.docx");
    placeFile(path, letterPackage("<w:p>Dear reader,</w:p>"));
    // The draft depends on this read: it gives the page the version to name, and from it the
    // dispatcher holds the parts of that version.
    const json read = tool.send({{"type", "office.read"}, {"kind", "word"}, {"name", "Letter.docx"}});
    // The edit works on bytes. "<w:p>" has 5 and "Dear reader," has 12, so offset 17 is just
    // before "</w:p>", and the whole part has 23. Nothing is removed and " hello" goes in there.
    // "base" repeats the length of the part the page worked from. "fileVersion" is the version of
    // the Word file, not of the draft.
    const auto draft = [&](const json& version) {
        return json{{"type", "office.draft"},
                    {"kind", "word"},
                    {"id", "letter-draft"},
                    {"document", json{{"format", "brimvale.officeDraft"}, {"name", "Letter.docx"}}.dump()},
                    {"meta", {{"title", "Letter.docx"}}},
                    {"over", {{"name", "Letter.docx"}}},
                    {"fileVersion", version},
                    {"parts",
                     {{"word/document.xml",
                       {{"at", 17}, {"remove", 0}, {"base", 23}, {"base64", Base64::encode(" hello").toStdString()}}}}}};
    };
    // Reads the draft back through the store, as a page restoring it would. It holds the changed
    // part by name and no "base64" of a whole package.
    const auto keptPart = [&] {
        const json kept = tool.send({{"type", "store.read"}, {"kind", "word"}, {"id", "letter-draft"}});
        const json document = json::parse(kept["document"].get<std::string>());
        EXPECT_FALSE(document.contains("base64"));
        return *Base64::decode(QString::fromStdString(document["parts"]["word/document.xml"].get<std::string>()));
    };
    const json written = tool.send(draft(read["version"]));
    // A version is "sha256:" with 7 characters and a digest of 64 hex digits, 71 in all. Here it
    // is the version of the draft itself.
    ASSERT_EQ(written.get<std::string>().size(), 71U);
    EXPECT_EQ(keptPart(), "<w:p>Dear reader, hello</w:p>");

    // From here on the file on disk no longer has the part the edit was made over, so a result
    // built from the disk would mix the two letters.
    placeFile(path, letterPackage("<w:p>Another program's letter</w:p>"));
    json again = draft(read["version"]);
    // The draft exists now, so writing it again has to name the version it replaces. That is
    // "version", beside "fileVersion" for the Word file underneath.
    again["version"] = written;
    EXPECT_EQ(tool.failure(again), QString()) << "the version read is kept while its page shows it";
    EXPECT_EQ(keptPart(), "<w:p>Dear reader, hello</w:p>");

    // A version that was not read here counts as changed on disk and not as a malformed request.
    // The difference matters to the page, which answers the first by sending the parts whole.
    EXPECT_EQ(tool.failure(draft("sha256:" + std::string(64, '0'))), kChangedOnDisk);
    json misfit = draft(read["version"]);
    // The version is known, but a part of 22 bytes is not the one held, which has 23. Applying the
    // offsets to it could cut the text in the wrong place, so the request is refused as invalid.
    misfit["parts"]["word/document.xml"]["base"] = 22;
    EXPECT_EQ(tool.failure(misfit), kNotValid);
    json other = draft(read["version"]);
    // A draft may also be made over a file from outside the library. That file is named by its
    // token, and a token that was not handed out is refused.
    other["over"] = {{"outside", "sha256:never-given"}};
    EXPECT_EQ(tool.failure(other), kNotValid);
    // A new page reads its files again.
    tool.dispatcher->beginPage(QUrl(QStringLiteral("brimvale-canvas://app/office.html?page=2")));
    // The same request succeeded before the new page began. The parts are held for the page that
    // read them, so the new one has to read the file first.
    EXPECT_EQ(tool.failure(draft(read["version"])), kChangedOnDisk);
}

// Every change of an existing library file names the version it was made over, and the answer to a
// write gives the version for the next change. The test walks one report through creation, a
// foreign change, replacement, a refused rename and the Trash.
TEST(CanvasMessages, OfficeFilesAreWrittenOnlyOverTheVersionRead) {
    MessageTool tool(CanvasToolKind::word);
    const QString path = tool.library() + QStringLiteral("/Report.docx");
    const json created = tool.send({{"type", "office.write"},
                                    {"kind", "word"},
                                    {"name", "Report.docx"},
                                    {"base64", Base64::encode("first").toStdString()}});
    EXPECT_EQ(created["name"], "Report.docx");
    // A write without a version means a new file. When the name is taken the answer is a collision
    // and not an error, so the page can ask for another name, and the first file keeps its bytes.
    EXPECT_EQ(tool.send({{"type", "office.write"},
                         {"kind", "word"},
                         {"name", "Report.docx"},
                         {"base64", Base64::encode("second").toStdString()}}),
              json({{"collision", "true"}}));
    EXPECT_EQ(bytesOnDisk(path), "first");

    const json read = tool.send({{"type", "office.read"}, {"kind", "word"}, {"name", "Report.docx"}});
    EXPECT_EQ(read["version"].get<std::string>().size(), 71U);
    EXPECT_EQ(read["base64"], Base64::encode("first").toStdString());
    // Verifying compares the version with the file and changes nothing. The answer is plain true,
    // and a mismatch is an error.
    EXPECT_EQ(tool.send({{"type", "office.verify"},
                         {"kind", "word"},
                         {"name", "Report.docx"},
                         {"version", read["version"]}}),
              true);

    // Another program changes the file: nothing the page sends with the old version touches it.
    placeFile(path, "theirs");
    // Verify, write, rename and delete are each tried with the version from before the foreign
    // change, and each must be refused. The check of the bytes after them covers all four at once.
    EXPECT_EQ(tool.failure({{"type", "office.verify"},
                            {"kind", "word"},
                            {"name", "Report.docx"},
                            {"version", read["version"]}}),
              kChangedOnDisk);
    EXPECT_EQ(tool.failure({{"type", "office.write"},
                            {"kind", "word"},
                            {"name", "Report.docx"},
                            {"version", read["version"]},
                            {"base64", Base64::encode("mine").toStdString()}}),
              kChangedOnDisk);
    EXPECT_EQ(tool.failure({{"type", "office.rename"},
                            {"kind", "word"},
                            {"name", "Report.docx"},
                            {"newName", "B.docx"},
                            {"version", read["version"]}}),
              kChangedOnDisk);
    EXPECT_EQ(tool.failure({{"type", "office.delete"},
                            {"kind", "word"},
                            {"name", "Report.docx"},
                            {"version", read["version"]}}),
              kChangedOnDisk);
    EXPECT_EQ(bytesOnDisk(path), "theirs");

    // Only a fresh read gives a version that matches the other program's bytes, after which the
    // write goes through.
    const json fresh = tool.send({{"type", "office.read"}, {"kind", "word"}, {"name", "Report.docx"}});
    const json replaced = tool.send({{"type", "office.write"},
                                     {"kind", "word"},
                                     {"name", "Report.docx"},
                                     {"version", fresh["version"]},
                                     {"base64", Base64::encode("mine").toStdString()}});
    // The version answered is that of the bytes just written, so the page can save again without
    // reading the file back.
    EXPECT_EQ(replaced["version"], OfficeLocalFiles::contentVersion("mine").toStdString());
    EXPECT_EQ(bytesOnDisk(path), "mine");

    // The version a listing gives (the file's identity and times here) replaces the file as well.
    const json listed = tool.send({{"type", "office.list"}, {"kind", "word"}});
    ASSERT_EQ(listed.size(), 1U);
    EXPECT_TRUE(listed[0]["version"].get<std::string>().starts_with("stat:"));
    // A listing's version starts with "stat:" and a read's with "sha256:", and a write takes
    // either. The answer is a content version again, whichever form was sent.
    const json overListed = tool.send({{"type", "office.write"},
                                       {"kind", "word"},
                                       {"name", "Report.docx"},
                                       {"version", listed[0]["version"]},
                                       {"base64", Base64::encode("listed").toStdString()}});
    EXPECT_EQ(overListed["version"], OfficeLocalFiles::contentVersion("listed").toStdString());
    EXPECT_EQ(bytesOnDisk(path), "listed");
    const json replacedAgain = overListed;

    placeFile(tool.library() + QStringLiteral("/Other.docx"), "other");
    // The version is right, so the taken name alone stops the rename. Both files must keep their
    // own bytes.
    EXPECT_EQ(tool.send({{"type", "office.rename"},
                         {"kind", "word"},
                         {"name", "Report.docx"},
                         {"newName", "Other.docx"},
                         {"version", replacedAgain["version"]}}),
              json({{"collision", "true"}}));
    EXPECT_EQ(bytesOnDisk(path), "listed");
    EXPECT_EQ(bytesOnDisk(tool.library() + QStringLiteral("/Other.docx")), "other");

    // The refused rename changed nothing, so the version from the last write still fits the file.
    EXPECT_EQ(tool.send({{"type", "office.delete"},
                         {"kind", "word"},
                         {"name", "Report.docx"},
                         {"version", replacedAgain["version"]}}),
              true);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(tool.trashed().join(QLatin1Char('\n')).contains(QStringLiteral("Report.docx")));
    // The file is gone by now. The test asks for some error and leaves its wording open.
    EXPECT_FALSE(tool.failure({{"type", "office.delete"},
                               {"kind", "word"},
                               {"name", "Report.docx"},
                               {"version", replacedAgain["version"]}})
                     .isEmpty());
}

TEST(CanvasMessages, OfficeNamesAndKindsAreChecked) {
    MessageTool tool(CanvasToolKind::word);
    // The name with a zero character is given its length of 8 because a string made from the bare
    // literal would end at the zero and be just "x". "x.xlsx" is a proper name but belongs to the
    // spreadsheet, and the last name has no extension.
    const std::vector<std::string> names = {
        "../x.docx", "a/b.docx", ".x.docx", "~$x.docx", "x.xlsx", "x\\y.docx", std::string("x\0y.docx", 8),
        "x"};
    for (const std::string& name : names) {
        EXPECT_EQ(tool.failure({{"type", "office.read"}, {"kind", "word"}, {"name", name}}), kNotValid)
            << name;
        // "eA==" is valid Base64 for one byte, so a refusal here can only be about the name.
        EXPECT_EQ(
            tool.failure({{"type", "office.write"}, {"kind", "word"}, {"name", name}, {"base64", "eA=="}}),
            kNotValid)
            << name;
    }
    // The name is a proper one for this Word tool, so what fails is the kind: first that of
    // another tool, then none at all.
    EXPECT_EQ(tool.failure({{"type", "office.read"}, {"kind", "excel"}, {"name", "a.docx"}}), kNotValid);
    EXPECT_EQ(tool.failure({{"type", "office.read"}, {"name", "a.docx"}}), kNotValid);
    EXPECT_EQ(
        tool.failure({{"type", "office.write"}, {"kind", "word"}, {"name", "a.docx"}, {"base64", "!!"}}),
        kNotValid);
    // A verify without a version has nothing to compare and is refused; it does not pass as
    // unchanged.
    EXPECT_EQ(tool.failure({{"type", "office.verify"}, {"kind", "word"}, {"name", "a.docx"}}), kNotValid);
    // The kind matches the tool this time, so the refusal comes from the whiteboard having no
    // office files.
    MessageTool board(CanvasToolKind::whiteboard);
    EXPECT_EQ(board.failure({{"type", "office.list"}, {"kind", "whiteboard"}}), kNotValid);
}

TEST(CanvasMessages, OpenPanelsOfferOnlyWellFormedExtensionsAndReadTheChosenFile) {
    MessageTool tool(CanvasToolKind::excel);
    QTemporaryDir outside;
    const QString workbook = outside.path() + QStringLiteral("/Budget.xlsx");
    // Two bytes are enough here, as the excel tool hands over an .xlsx file as it is. In Base64
    // they are "UEs=", which the answer is compared with.
    placeFile(workbook, "PK");
    tool.panels->files = {workbook};
    // Of the five entries one is left for the panel. Capitals are dropped and not turned into
    // small letters, a dot is not allowed, the long one has 16 characters and 4 is no string. The
    // bad entries are left out without failing the message.
    const json file =
        tool.send({{"type", "file.open"}, {"extensions", {"xlsx", "XLSX", "a.b", "toolongextension", 4}}});
    EXPECT_EQ(tool.panels->opened.back().extensions, QStringList{QStringLiteral("xlsx")});
    EXPECT_EQ(tool.panels->opened.back().folder, tool.library());
    EXPECT_EQ(file["name"], "Budget.xlsx");
    EXPECT_EQ(file["base64"], "UEs=");
    // The file lies outside the library, so the page gets a token of 71 characters to name it by
    // later, for instance when an export must not replace it.
    EXPECT_EQ(file["inLibrary"], false);
    ASSERT_TRUE(file.contains("sourceToken"));
    EXPECT_EQ(file["sourceToken"].get<std::string>().size(), 71U);

    // When no entry is left the panel still opens, with an empty list of extensions.
    tool.send({{"type", "file.open"}, {"extensions", {"XLSX"}}});
    EXPECT_TRUE(tool.panels->opened.back().extensions.isEmpty());

    // No file chosen stands for a cancelled panel, which answers null and is not an error.
    tool.panels->files.clear();
    EXPECT_EQ(tool.send({{"type", "file.open"}}), nullptr);

    // A page loaded again while the panel was open gets nothing.
    tool.panels->files = {workbook};
    // The hook runs while the panel is open, the moment a reload can come between question and
    // answer. The file was chosen for the old page, so the message ends with null and hands
    // nothing to the new one.
    tool.panels->beforeAnswer = [&] {
        tool.dispatcher->beginPage(QUrl(QStringLiteral("brimvale-canvas://app/office.html?page=2")));
    };
    EXPECT_EQ(tool.send({{"type", "file.open"}}), nullptr);
}

TEST(CanvasMessages, FilesReadForThePageStopAtTheirLimit) {
    MessageTool tool(CanvasToolKind::whiteboard);
    QTemporaryDir outside;
    const QString big = outside.path() + QStringLiteral("/big.bvboard");
    placeFile(big, "");
    // The limit is 150 MiB, or 157286400 bytes, and the file is made one byte longer. Truncating
    // sets the size without writing the content, so the test stays quick.
    ASSERT_EQ(::truncate(QFile::encodeName(big).constData(), CanvasMessageDispatcher::kMaxPageFileBytes + 1),
              0);
    tool.dispatcher->pendingExternalFiles().push_back(big);
    EXPECT_EQ(tool.failure({{"type", "file.consumeExternal"}}), kTooBig);
    // The file that was too large has left the queue although it failed. Were it kept, the page
    // would meet the same error with each request and not reach the files behind it.
    EXPECT_EQ(tool.send({{"type", "file.consumeExternal"}}), nullptr);

    const QString folder = outside.path() + QStringLiteral("/folder");
    QDir().mkpath(folder);
    // A folder is refused as an invalid request, since it has no content to read.
    tool.dispatcher->pendingExternalFiles().push_back(folder);
    EXPECT_EQ(tool.failure({{"type", "file.consumeExternal"}}), kNotValid);

    const QString small = outside.path() + QStringLiteral("/small.bvboard");
    placeFile(small, "{}");
    tool.dispatcher->pendingExternalFiles().push_back(small);
    // The whole object is compared, so a whiteboard file comes with these three fields and nothing
    // more: no token, folder or version, which the office tools get. "e30=" is "{}".
    EXPECT_EQ(tool.send({{"type", "file.consumeExternal"}}),
              json({{"name", "small.bvboard"}, {"base64", "e30="}, {"inLibrary", false}}));
    EXPECT_EQ(tool.send({{"type", "file.consumeExternal"}}), nullptr);
}

TEST(CanvasMessages, ASpreadsheetLibreOfficeMustConvertSaysWhatToInstallWhenItIsMissing) {
    // No program has this name, so starting the converter fails whether or not LibreOffice is
    // installed on the machine running the test.
    MessageTool tool(CanvasToolKind::excel, std::nullopt, QStringLiteral("no-such-soffice"));
    QTemporaryDir outside;
    // The capitals in "Old.XLS" show that the extension is recognised in any case, while the
    // message repeats the file's name as it is written.
    for (const char* name : {"Budget 2026.ods", "Old.XLS"}) {
        const QString file = outside.path() + QLatin1Char('/') + QString::fromUtf8(name);
        placeFile(file, "not read");
        tool.dispatcher->pendingExternalFiles().push_back(file);
        EXPECT_EQ(tool.failure({{"type", "file.consumeExternal"}}),
                  QStringLiteral("“%1” was not opened: reading .ods and .xls files needs LibreOffice Calc, which is "
                                 "not installed. Install it (on Debian: sudo apt install libreoffice-calc-nogui) and "
                                 "open the file again.")
                      .arg(QString::fromUtf8(name)));
    }
    // A text table needs no converter, and is never written.
    const QString csv = outside.path() + QStringLiteral("/Prices.csv");
    placeFile(csv, "Name;Price\nApples;3\n");
    tool.dispatcher->pendingExternalFiles().push_back(csv);
    const json file = tool.send({{"type", "file.consumeExternal"}});
    // The page gets a workbook under a new name, and "importedFrom" keeps the name of the table it
    // came from.
    EXPECT_EQ(file["name"], "Prices.xlsx");
    EXPECT_EQ(file["inLibrary"], false);
    EXPECT_EQ(file["importedFrom"], "Prices.csv");
    EXPECT_FALSE(file.contains("outside")) << "its drafts hold the whole workbook";
    EXPECT_EQ(bytesOnDisk(csv), "Name;Price\nApples;3\n");
    // An export of it never replaces the table it was read from.
    const json exported = {{"type", "file.save"},           {"name", "Prices.csv"},
                           {"extension", "csv"},            {"base64", "AA=="},
                           {"protectedSourceToken", file["sourceToken"]}};
    // The panel answers with the table itself. The token points at the file that was read and not
    // at the converted workbook, so the export is refused before it writes.
    tool.panels->target = csv;
    EXPECT_EQ(tool.failure(exported), kProtectedCopy);
    EXPECT_EQ(bytesOnDisk(csv), "Name;Price\nApples;3\n");
}

TEST(CanvasMessages, SavePanelsSuggestCleanNamesAndRefuseBadRequestsWithoutAPanel) {
    // Slashes, backslashes and colons each become a space. Only an empty name turns into
    // "Untitled": "/" gives a single space, because the name is not trimmed.
    const std::vector<std::pair<QString, QString>> names = {
        {QStringLiteral("a/b:c"), QStringLiteral("a b c")},
        {QStringLiteral("/"), QStringLiteral(" ")},
        {QString(), QStringLiteral("Untitled")},
        {QStringLiteral("a\\b"), QStringLiteral("a b")}};
    for (const auto& [name, suggested] : names) {
        EXPECT_EQ(CanvasMessageDispatcher::suggestedName(name), suggested) << name.toStdString();
    }
    MessageTool tool(CanvasToolKind::word);
    // The extension must be short, in small letters and without a dot. The third one fails with 11
    // characters, and the empty one fails as well.
    for (const char* extension : {"a.b", "DOCX", "abcdefghijk", ""}) {
        EXPECT_EQ(tool.failure(
                      {{"type", "file.save"}, {"name", "x"}, {"extension", extension}, {"base64", "eA=="}}),
                  kNotValid)
            << extension;
    }
    EXPECT_EQ(tool.failure({{"type", "file.save"}, {"name", "x"}, {"extension", "docx"}, {"base64", "%%"}}),
              kNotValid);
    // The panel was not shown for any of these requests, so the user is not asked for a place when
    // the save would be refused afterwards.
    EXPECT_TRUE(tool.panels->saved.empty());

    // An empty target stands for a cancelled panel. The save answers null, and the panel had been
    // offered the cleaned name.
    tool.panels->target.reset();
    EXPECT_EQ(tool.send({{"type", "file.save"}, {"name", "a/b"}, {"extension", "docx"}, {"base64", "eA=="}}),
              nullptr);
    EXPECT_EQ(tool.panels->saved.back().suggestedName, QStringLiteral("a b"));
}

// An export must not replace the document it comes from. The request can say which file to spare
// in several ways: by the token of an opened file, by a library name, or by asking for a new file
// only. Each way is tried with a target that breaks it.
TEST(CanvasMessages, ExportedCopiesFollowTheProtectionRules) {
    MessageTool tool(CanvasToolKind::excel);
    QTemporaryDir outside;
    const QString source = outside.path() + QStringLiteral("/Budget.xlsx");
    placeFile(source, "source");
    tool.panels->files = {source};
    const json opened = tool.send({{"type", "file.open"}});
    // The token goes into the save below and stands for the path of the opened workbook; the page
    // itself holds no path.
    const std::string token = opened["sourceToken"];

    const json save = {{"type", "file.save"},
                       {"name", "Budget"},
                       {"extension", "xlsx"},
                       {"base64", Base64::encode("copy").toStdString()},
                       {"protectedSourceToken", token}};
    // The user picks the source itself in the panel. The refusal comes after the choice, since the
    // target is not known before.
    tool.panels->target = source;
    EXPECT_EQ(tool.failure(save), kProtectedCopy);
    EXPECT_EQ(bytesOnDisk(source), "source");

    const QString copy = outside.path() + QStringLiteral("/Copy.xlsx");
    // With the same token another target is allowed, so the token spares one file and does not
    // block exporting.
    tool.panels->target = copy;
    EXPECT_EQ(tool.send(save), json({{"name", "Copy.xlsx"}}));
    EXPECT_EQ(bytesOnDisk(copy), "copy");

    // Tokens of an earlier page load are unknown.
    tool.dispatcher->beginPage(QUrl(QStringLiteral("brimvale-canvas://app/office.html?page=2")));
    // The target is now the copy, which the same request could write a moment ago. An unknown
    // token can't be compared with the target, so it is refused and not ignored.
    EXPECT_EQ(tool.failure(save), kProtectedCopy);

    // "newFileOnly" refuses a target that exists already, whatever file it is, and the copy made
    // above is one.
    json onlyNew = save;
    onlyNew.erase("protectedSourceToken");
    onlyNew["newFileOnly"] = true;
    EXPECT_EQ(tool.failure(onlyNew), kProtectedCopy);
    EXPECT_EQ(bytesOnDisk(copy), "copy");

    const QString active = tool.library() + QStringLiteral("/Active.xlsx");
    placeFile(active, "active");
    json current = save;
    // Choosing the file that is open in the page is no error, but the export does not write it
    // either. The answer marks it as the current file, and its bytes are still "active" and not
    // "copy".
    current.erase("protectedSourceToken");
    current["activeFile"] = "Active.xlsx";
    tool.panels->target = active;
    EXPECT_EQ(tool.send(current), json({{"name", "Active.xlsx"}, {"currentFile", true}}));
    EXPECT_EQ(bytesOnDisk(active), "active");

    json protectedFile = save;
    // The target is still the active workbook. Named as the protected file it gives a refusal,
    // where "activeFile" gave an answer with a mark.
    protectedFile.erase("protectedSourceToken");
    protectedFile["protectedFile"] = "Active.xlsx";
    EXPECT_EQ(tool.failure(protectedFile), kProtectedCopy);
    // The protected file is given as a bare library name. One with a path in it makes the request
    // invalid and is not looked up.
    protectedFile["protectedFile"] = "../Active.xlsx";
    EXPECT_EQ(tool.failure(protectedFile), kNotValid);
}

TEST(CanvasMessages, TheClipboardKeepsItsLimitsAndRefusesWhatIsNotAnImage) {
    MessageTool tool;
    const QString longText(1500000, QLatin1Char('x'));
    // Text over the limit is cut and the message succeeds: of 1500000 characters the first 1000000
    // arrive.
    EXPECT_EQ(tool.send({{"type", "clipboard.write"}, {"text", longText.toStdString()}}), true);
    EXPECT_EQ(tool.pasteboard.readContent().text.size(), 1000000);

    // One string is no Base64, the other decodes to bytes that are no picture. The earlier text is
    // still there after each, so the content is checked before the clipboard is replaced.
    for (const std::string& base64 : {std::string("%%%"), Base64::encode("not an image").toStdString()}) {
        EXPECT_EQ(tool.failure({{"type", "clipboard.image"}, {"base64", base64}}), kNotValid);
        EXPECT_EQ(tool.pasteboard.readContent().text.size(), 1000000);
    }
    EXPECT_EQ(tool.send({{"type", "clipboard.image"}, {"base64", redPngBase64().toStdString()}}), true);
    const auto data = tool.pasteboard.snapshotData();
    // The PNG is passed on byte for byte as the page sent it, with a TIFF added beside it for
    // programs that ask for that format.
    EXPECT_EQ(Base64::encode(data.at(QStringLiteral("image/png"))), redPngBase64());
    EXPECT_TRUE(data.contains(QStringLiteral("image/tiff")));
    EXPECT_EQ(tool.send({{"type", "clipboard.read"}})["image"], redPngBase64().toStdString());

    // A copied document carries no picture of itself for the page.
    QTemporaryDir outside;
    placeFile(outside.path() + QStringLiteral("/Report.docx"), "doc");
    // A copied file can bring its address, a picture and its name together. Since the address
    // leads to a document, the picture is withheld from the page and the name is still given as
    // text.
    tool.pasteboard.writeData(
        {{QStringLiteral("text/uri-list"),
          QUrl::fromLocalFile(outside.path() + QStringLiteral("/Report.docx")).toEncoded()},
         {QStringLiteral("image/png"), Base64::decode(QStringView(redPngBase64())).value()},
         {QStringLiteral("text/plain"), "Report.docx"}});
    const json read = tool.send({{"type", "clipboard.read"}});
    EXPECT_FALSE(read.contains("image"));
    EXPECT_EQ(read["text"], "Report.docx");
}

TEST(CanvasMessages, WhatTheClipboardGivesThePageStaysWithinItsLimits) {
    MessageTool tool;
    QTemporaryDir outside;
    // The content need not be a real picture: the page gets the bytes of the file, and the file
    // counts as an image by its extension, here in capitals.
    const QString small = outside.path() + QStringLiteral("/Small.PNG");
    placeFile(small, "picture bytes");
    const QString huge = outside.path() + QStringLiteral("/huge.png");
    placeFile(huge, "x");
    // One byte over the limit, without writing 150 MiB.
    ASSERT_TRUE(QFile::resize(huge, CanvasMessageDispatcher::kMaxPageFileBytes + 1));
    const QString document = outside.path() + QStringLiteral("/notes.txt");
    placeFile(document, "text file");
    // The text/uri-list format ends each line with a carriage return and a line feed.
    const auto uris = [](const QStringList& files) {
        QByteArray list;
        for (const QString& file : files) {
            list += QUrl::fromLocalFile(file).toEncoded() + "\r\n";
        }
        return list;
    };
    // `image` holds the bytes the page must get, and no value means that the answer has no "image"
    // at all.
    struct Case {
        const char* name;
        std::map<QString, QByteArray> data;
        std::optional<QByteArray> image;
    };
    // Files that are not images are passed over, so the first case finds the picture in second
    // place. In the third case the search ends at the first image file even though it is too
    // large; the small one behind it is not used instead.
    const std::vector<Case> cases = {
        {"an image file, its extension in capitals",
         {{QStringLiteral("text/uri-list"), uris({document, small})}},
         "picture bytes"},
        {"an image file over the limit", {{QStringLiteral("text/uri-list"), uris({huge})}}, std::nullopt},
        {"only the first image file is tried",
         {{QStringLiteral("text/uri-list"), uris({huge, small})}},
         std::nullopt},
        {"a missing image file",
         {{QStringLiteral("text/uri-list"), uris({outside.path() + QStringLiteral("/gone.png")})}},
         std::nullopt},
    };
    for (const Case& c : cases) {
        tool.pasteboard.writeData(c.data);
        const json read = tool.send({{"type", "clipboard.read"}});
        if (c.image) {
            EXPECT_EQ(read.value("image", std::string()), Base64::encode(*c.image).toStdString()) << c.name;
        } else {
            EXPECT_FALSE(read.contains("image")) << c.name;
        }
        // These clipboards hold addresses only. The page gets no "text" made from them, so the
        // paths of the user's files don't reach it this way.
        EXPECT_FALSE(read.contains("text")) << c.name;
    }
    // Text is read up to its limit, whatever else is on the clipboard.
    const QString longText(1500000, QLatin1Char('y'));
    tool.pasteboard.writeText(longText);
    // The size counts bytes, which equals the number of characters here because "y" takes one byte
    // in UTF-8.
    EXPECT_EQ(tool.send({{"type", "clipboard.read"}})["text"].get<std::string>().size(), 1000000U);
    EXPECT_EQ(QFileInfo(huge).size(), CanvasMessageDispatcher::kMaxPageFileBytes + 1);
}

TEST(CanvasMessages, OnlyWebAndMailLinksOpen) {
    MessageTool tool;
    // The scheme decides and its case does not matter, so "HTTP" opens. Files, scripts and the
    // application's own page addresses do not, and neither does text without a scheme.
    const std::vector<std::pair<std::string, bool>> links = {{"https://example.com/a", true},
                                                             {"HTTP://example.com", true},
                                                             {"mailto:someone@example.com", true},
                                                             {"file:///etc/passwd", false},
                                                             {"javascript:alert(1)", false},
                                                             {"not a link", false},
                                                             {"brimvale-canvas://app/whiteboard.html", false},
                                                             {"", false}};
    for (const auto& [link, opens] : links) {
        tool.opened.clear();
        // An empty sentence means success, so it has to be empty exactly for the links that open.
        // The next check makes sure a refused link did not reach the opener before the error was
        // raised.
        EXPECT_EQ(tool.failure({{"type", "link.open"}, {"url", link}}).isEmpty(), opens) << link;
        EXPECT_EQ(tool.opened.size(), opens ? 1U : 0U) << link;
    }
}

// A file handed from outside the library gets a token, its folder and its version; the page then
// reads and checks that file by the token alone. A token this tool never gave (of any other path)
// reads nothing. The tokens outlive the page and the process: a later dispatcher over the same
// drafts knows them.
TEST(CanvasMessages, FilesFromOutsideAreReadAgainOnlyByTheTokenTheyWereGiven) {
    MessageTool tool(CanvasToolKind::word);
    QTemporaryDir outside;
    const QString letter = outside.path() + QStringLiteral("/Letter.docx");
    placeFile(letter, "not a package yet");
    // This file exists and lies beside the one handed over, so its refusal below can't come from a
    // missing file.
    const QString secret = outside.path() + QStringLiteral("/secret.docx");
    placeFile(secret, "never handed over");
    tool.dispatcher->pendingExternalFiles().push_back(letter);
    const json file = tool.send({{"type", "file.consumeExternal"}});
    // A token is worked out from the path, so the test can compute the expected one. Knowing a
    // path is thus enough to form its token, and what grants reading is the record of tokens given
    // out.
    const std::string token = OfficeOutsideFiles::token(letter).toStdString();
    EXPECT_EQ(file["outside"], token);
    // The folder is compared in its canonical form, with links resolved, as the temporary folder
    // may be reached through one.
    EXPECT_EQ(file["folder"], QDir(outside.path()).canonicalPath().toStdString());
    EXPECT_EQ(file["version"], OfficeLocalFiles::contentVersion("not a package yet").toStdString());
    EXPECT_EQ(file["inLibrary"], false);

    // The same storage folder, as the next start of the application has it.
    MessageTool later(CanvasToolKind::word);
    // The new dispatcher works over the first tool's storage folder and shares nothing with the
    // first one but the files there. Its services are empty: reading by token needs no panel,
    // clipboard or browser.
    later.dispatcher = std::make_unique<CanvasMessageDispatcher>(CanvasToolKind::word, tool.root(),
                                                                 std::nullopt, CanvasServices{});
    later.dispatcher->beginPage(QUrl(QStringLiteral("brimvale-canvas://app/office.html?page=2")));
    const json read = later.send({{"type", "office.outside.read"}, {"kind", "word"}, {"outside", token}});
    EXPECT_EQ(read["name"], "Letter.docx");
    EXPECT_EQ(read["base64"], Base64::encode("not a package yet").toStdString());
    EXPECT_EQ(read["version"], file["version"]);
    // The version handed out by the first dispatcher still fits, as it depends on the content of
    // the file alone.
    EXPECT_EQ(later.send({{"type", "office.outside.verify"},
                          {"kind", "word"},
                          {"outside", token},
                          {"version", file["version"]}}),
              json(true));
    placeFile(letter, "written by another program");
    // Only the content has changed. The token still names the file, so the answer is that it
    // changed and not that the request is invalid.
    EXPECT_EQ(later.failure({{"type", "office.outside.verify"},
                             {"kind", "word"},
                             {"outside", token},
                             {"version", file["version"]}}),
              kChangedOnDisk);

    // The first token belongs to an existing file that was not handed over, the second to a system
    // file, and the third has no digest. The answer is the same for all, and it is the same for
    // reading and for verifying.
    for (const std::string& never :
         {OfficeOutsideFiles::token(secret).toStdString(),
          OfficeOutsideFiles::token(QStringLiteral("/etc/passwd")).toStdString(), std::string("sha256:")}) {
        EXPECT_EQ(later.failure({{"type", "office.outside.read"}, {"kind", "word"}, {"outside", never}}),
                  kNotValid);
        EXPECT_EQ(later.failure({{"type", "office.outside.verify"},
                                 {"kind", "word"},
                                 {"outside", never},
                                 {"version", "sha256:"}}),
                  kNotValid);
    }
    EXPECT_EQ(later.failure({{"type", "office.outside.read"}, {"kind", "word"}}), kNotValid);
    EXPECT_EQ(later.failure({{"type", "office.outside.read"}, {"kind", "excel"}, {"outside", token}}),
              kNotValid);
}

// The record of files from outside keeps the newest ones only, and a damaged record is set aside
// with a notice and started afresh, the damaged copy untouched.
TEST(CanvasMessages, TheRecordOfFilesFromOutsideStaysSmallAndADamagedOneIsSetAside) {
    QTemporaryDir folder;
    const QString record = folder.path() + QStringLiteral("/outside-files.v1");
    {
        // The inner block ends this object before the record is opened again, so what is checked
        // below comes from the file and not from memory.
        OfficeOutsideFiles files(record);
        // The loop runs up to and including kMaxFiles, one file more than the limit, which pushes
        // out 0. The names checked below fit a limit of 64: 1 to 64 are left, 1 is renewed, and 65
        // then pushes out 2. None of these files exists on disk, as remembering takes the path
        // alone.
        for (int i = 0; i <= OfficeOutsideFiles::kMaxFiles; ++i) {
            files.remember(folder.path() + QStringLiteral("/%1.docx").arg(i));
        }
        // Opened again, the first kept is the newest, and the next one to go is the second.
        files.remember(folder.path() + QStringLiteral("/1.docx"));
        files.remember(folder.path() + QStringLiteral("/65.docx"));
    }
    OfficeOutsideFiles reread(record);
    EXPECT_FALSE(reread.path(OfficeOutsideFiles::token(folder.path() + QStringLiteral("/0.docx"))));
    EXPECT_FALSE(reread.path(OfficeOutsideFiles::token(folder.path() + QStringLiteral("/2.docx"))));
    EXPECT_EQ(reread.path(OfficeOutsideFiles::token(folder.path() + QStringLiteral("/1.docx"))),
              folder.path() + QStringLiteral("/1.docx"));
    EXPECT_TRUE(reread.path(OfficeOutsideFiles::token(folder.path() + QStringLiteral("/64.docx"))));

    MessageTool tool(CanvasToolKind::word);
    std::vector<CanvasDocumentStore::SetAside> setAside;
    // The callback belongs to the dispatcher and stays in place through both rounds of the loop
    // below.
    tool.dispatcher->onDocumentSetAside = [&](const CanvasDocumentStore::SetAside& copy) {
        setAside.push_back(copy);
    };
    const QString drafts = tool.library() + QStringLiteral("/.brimvale-drafts");
    // A record whose token does not match its path is as damaged as one cut short.
    for (const QByteArray& damaged :
         {QByteArray(R"({"files": [{"token": "sha256:00", "path": "/etc/passwd"}]})"),
          QByteArray("{\"files\": [")}) {
        placeFile(drafts + QStringLiteral("/outside-files.v1"), damaged);
        // Moving to the same folder makes the dispatcher read the record again. Without it the
        // second round would go on with the record held since the first and not see the damaged
        // file.
        tool.dispatcher->relocate(tool.root());
        // Cleared after the move, so that the single notice expected below belongs to the file
        // handed over in this round.
        setAside.clear();
        const QString letter = folder.path() + QStringLiteral("/Letter.docx");
        placeFile(letter, "letter");
        tool.dispatcher->pendingExternalFiles().push_back(letter);
        // The damaged record does not stop the user's file: it is handed over with a token, kept
        // in the fresh record.
        EXPECT_TRUE(tool.send({{"type", "file.consumeExternal"}}).contains("outside"));
        ASSERT_EQ(setAside.size(), 1u);
        // The flag tells the receiver that the copy is the list of outside files and not one of
        // the user's documents.
        EXPECT_TRUE(setAside.front().outsideList);
        EXPECT_EQ(bytesOnDisk(setAside.front().copy), damaged);
        // The first damaged record names this very path. As the record was set aside whole, its
        // entry must not make the path readable.
        EXPECT_EQ(tool.failure(
                      {{"type", "office.outside.read"},
                       {"kind", "word"},
                       {"outside", OfficeOutsideFiles::token(QStringLiteral("/etc/passwd")).toStdString()}}),
                  kNotValid);
        // Removes the copy so that the next round starts without one.
        QFile::remove(setAside.front().copy);
    }
}

// What saves stopped by a kill left (a staging folder with its copy) goes when a page starts, in
// the library and in the drafts' folder alike; a staging folder keeping a recovery copy stays.
TEST(CanvasMessages, APageStartClearsWhatStoppedSavesLeftInTheLibraryAndItsDrafts) {
    MessageTool tool(CanvasToolKind::word);
    const QString drafts = tool.library() + QStringLiteral("/.brimvale-drafts");
    // Both folders have the same form of name, so the name alone can't tell them apart. What
    // differs is their content: this one holds nothing but the copy being saved.
    const QString staged = QStringLiteral("/.brimvale-save-0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
    const QString recovery = QStringLiteral("/.brimvale-save-1F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
    placeFile(tool.library() + staged + QStringLiteral("/Big.docx"), "half a package");
    placeFile(drafts + staged + QStringLiteral("/3f2a9c.json"), "{\"format\": \"brimvale.offic");
    placeFile(drafts + recovery + QStringLiteral("/3f2a9c.json"), "{}");
    // This second file, with an identifier for its name, is what makes the folder one with a
    // recovery copy. The file written on the line before is the same kind of leftover as in the
    // other folder.
    placeFile(drafts + recovery + QStringLiteral("/2D3C4B5A-0F1E-6978-8796-A5B4C3D2E1F0.json"), "{}");
    // The tool began a page when it was built, before these files were there, so a second one has
    // to start. The clearing is done when the call returns, with no message sent.
    tool.dispatcher->beginPage(QUrl(QStringLiteral("brimvale-canvas://app/office.html?page=2")));
    EXPECT_FALSE(QFileInfo::exists(tool.library() + staged));
    EXPECT_FALSE(QFileInfo::exists(drafts + staged));
    EXPECT_TRUE(
        QFileInfo::exists(drafts + recovery + QStringLiteral("/2D3C4B5A-0F1E-6978-8796-A5B4C3D2E1F0.json")));
    // The recovery folder that stays in the drafts' folder is not taken for a draft: the page's
    // list is empty.
    EXPECT_EQ(tool.send({{"type", "store.list"}, {"kind", "word"}}), json::array());
}


// The page's Delete asks its own question first, and a "no" leaves the document where it is.
TEST(CanvasMessages, TheTrashQuestionIsAskedInThePagesWordsAndItsAnswerReturned) {
    MessageTool tool;
    // Both answers are tried, and the message gives back the user's choice as a plain boolean. The
    // message only asks; the delete itself is a message of its own.
    for (const bool moveToTrash : {false, true}) {
        tool.panels->moveToTrash = moveToTrash;
        EXPECT_EQ(tool.send({{"type", "file.confirmDelete"}, {"text", "将此文件移到废纸篓？"}}), json(moveToTrash));
    }
    // The panels recorded one question for each round, with the page's text unchanged, characters
    // outside ASCII included.
    EXPECT_EQ(tool.panels->asked, (std::vector<QString>{QStringLiteral("将此文件移到废纸篓？"),
                                                        QStringLiteral("将此文件移到废纸篓？")}));
}

}  // namespace
}  // namespace brimvale
