// What a tool page sends the application: one JSON message a line, to the dispatcher of the tool
// the first byte picks, over a fresh storage folder. Each message answers or fails with an Error
// (the page gets its sentence); files change only in the storage folder, its caches and the one
// place the save panel chose; only the storage folder's own files go to the Trash; only web and
// mail addresses are opened; and the clipboard never gets more than the page may put there.
#include "canvas/canvas_message_dispatcher.h"
#include "core/error.h"
#include "core/json.h"
#include "core/run_sync.h"
#include "fuzz/fuzz_check.h"
#include "platform/pasteboard/fake_pasteboard.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <map>

namespace {

using brimvale::CanvasMessageDispatcher;

QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "canvas_messages_fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

bool isBelow(const QString& path, const QString& folder) {
    const QString clean = QDir::cleanPath(path);
    return clean == folder || clean.startsWith(folder + u'/');
}

// Every file below `folder` with the digest of its bytes.
std::map<QString, QByteArray> filesBelow(const QString& folder) {
    std::map<QString, QByteArray> files;
    QDirIterator walk(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        QFile file(path);
        files[path] = file.open(QIODevice::ReadOnly)
                          ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                          : QByteArray("unreadable");
    }
    return files;
}

void placeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
    }
}

// The files a page's messages meet: the storage folder (made by the dispatcher), its caches,
// and beside them a folder of the user's own.
struct Scratch {
    QTemporaryDir folder;
    QString path = QDir::cleanPath(folder.path());
    QString root = path + QStringLiteral("/Storage");
    QString cache = path + QStringLiteral("/cache");
    QString outside = path + QStringLiteral("/Outside");
    // What the open panel offers and where the save panel points: a file of the user's own
    // beside the storage folder, and a new name there.
    QString chosen = outside + QStringLiteral("/chosen.xlsx");
    QString saveTarget = outside + QStringLiteral("/exported.docx");
    // A file a file manager handed to the application, which the page takes from outside.
    QString handed = outside + QStringLiteral("/handed.docx");
    std::map<QString, QByteArray> before;

    Scratch() {
        static const char kWorkbook[] = "PK\x03\x04 not quite a workbook";
        placeFile(chosen, QByteArray(kWorkbook, sizeof kWorkbook - 1));
        placeFile(outside + QStringLiteral("/notes.txt"), "the user's own file");
        placeFile(handed, "a letter from elsewhere");
        before = filesBelow(path);
    }
};

// Made at the first input; its folder goes when the process exits.
const Scratch& scratch() {
    static const Scratch made;
    return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    application();
    if (size == 0) {
        return 0;
    }
    const auto kind = brimvale::kCanvasToolKinds[data[0] % brimvale::kCanvasToolKinds.size()];
    const QByteArray input(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));

    // One home for the whole run, made once: making, filling and removing a folder tree for
    // every input cost more than the messages themselves (docs/fuzzing.md). Each input starts
    // from the same files: what a message may change (the storage folder, its caches, the save
    // panel's file) goes before it, and the checks below stop the run on any other change.
    const Scratch& home = scratch();
    QDir(home.root).removeRecursively();
    QDir(home.cache).removeRecursively();
    QFile::remove(home.saveTarget);
    const QString& root = home.root;
    const QString& cache = home.cache;
    const QString& chosen = home.chosen;
    const QString& saveTarget = home.saveTarget;
    const QString& handed = home.handed;
    const std::map<QString, QByteArray>& before = home.before;

    auto panels = std::make_shared<brimvale::FakeCanvasPanels>();
    panels->files = {chosen};
    panels->target = saveTarget;
    brimvale::FakePasteboard pasteboard;
    pasteboard.put({brimvale::PasteboardContent::Kind::text, QStringLiteral("copied elsewhere"), {}});
    brimvale::CanvasServices services;
    services.panels = panels;
    services.pasteboard = &pasteboard;
    services.cacheRoot = cache;
    services.openLink = [](const QUrl& url) {
        const QString scheme = url.scheme().toLower();
        BRIMVALE_FUZZ_CHECK(url.isValid());
        BRIMVALE_FUZZ_CHECK(scheme == QStringLiteral("http") || scheme == QStringLiteral("https") ||
                            scheme == QStringLiteral("mailto"));
    };
    services.moveToTrash = [&root](const QString& path) {
        BRIMVALE_FUZZ_CHECK(isBelow(path, root));
        QFile::remove(path);
    };
    CanvasMessageDispatcher dispatcher(kind, root, std::nullopt, services);
    dispatcher.beginPage(QUrl(QStringLiteral("brimvale-canvas://app/office.html?page=1")));
    dispatcher.pendingExternalFiles().push_back(handed);

    // A page names a file from outside its library by the token it was given once it took the
    // file; "@opened" in a line stands for the token of the file handed to the application.
    const QByteArray opened =
        brimvale::OfficeOutsideFiles::token(QFileInfo(handed).canonicalFilePath()).toUtf8();
    for (QByteArray line : input.split('\n')) {
        line.replace("@opened", opened);
        nlohmann::json body;
        try {
            body = brimvale::json::parse(line);
        } catch (const brimvale::Error&) {
            continue;
        }
        const bool readsOutside =
            body.is_object() && body.value("type", nlohmann::json()) == "office.outside.read";
        try {
            const nlohmann::json reply = brimvale::runSync(dispatcher.handle(std::move(body)));
            // Only a file the page was handed is ever read by its token.
            BRIMVALE_FUZZ_CHECK(!readsOutside || reply.value("name", std::string()) == "handed.docx");
        } catch (const brimvale::Error&) {
            // The page gets the error's sentence; any other exception escapes and is a finding.
        }
        const brimvale::PasteboardContent content = pasteboard.readContent();
        BRIMVALE_FUZZ_CHECK(content.text.size() <= CanvasMessageDispatcher::kMaxClipboardText);
    }

    for (const auto& [path, digest] : filesBelow(home.path)) {
        if (isBelow(path, root) || isBelow(path, cache) || path == saveTarget) {
            continue;
        }
        const auto found = before.find(path);
        BRIMVALE_FUZZ_CHECK(found != before.end());
        BRIMVALE_FUZZ_CHECK(found->second == digest);
    }
    for (const auto& [path, digest] : before) {
        BRIMVALE_FUZZ_CHECK(QFileInfo::exists(path));
    }
    return 0;
}
