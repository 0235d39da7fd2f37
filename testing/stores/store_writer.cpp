// A store's own process for the tests that kill one in the middle of its work: it writes one
// store file again and again through the store's own code, each round's content different, and
// says "SAVED <round>" after each round, until it is killed (SIGKILL). The test then checks that
// what it finds holds one round whole.
//   store-writer queue <base folder> <account>       the downloads queue, round r holding r + 1 items
//   store-writer settings <ini file>                  "localNote.root.path" = "/vault/<r>", "round" = r
//   store-writer office <library folder> <name> <MiB> a document replaced in place, every byte r % 251
//   store-writer office-new <library folder> <MiB>    first saves of new documents "Doc-<r>.docx"
//   store-writer canvas <storage root>                a whiteboard "board" with r + 1 elements
//   store-writer drafts <folder> <login>              a note draft per round, its text "round <r>"
#include "canvas/canvas_document_store.h"
#include "core/user_defaults.h"
#include "downloads/store/download_queue_store.h"
#include "notes/drafts/note_draft_recovery.h"
#include "notes/officefiles/office_local_files.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QUuid>

#include <cstdio>
#include <functional>
#include <optional>

namespace {

using namespace brimvale;

void said(int round) {
    std::printf("SAVED %d\n", round);
    std::fflush(stdout);
}

QByteArray document(qint64 mebibytes, int round) {
    return QByteArray(static_cast<qsizetype>(mebibytes * 1024 * 1024), static_cast<char>(round % 251));
}

int loop(const std::function<void(int)>& round) {
    for (int r = 0;; ++r) {
        round(r);
        said(r);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    const QString mode = arguments.value(0);
    if (mode == QLatin1String("queue") && arguments.size() == 3) {
        DownloadQueueStore store(arguments[2], arguments[1]);
        return loop([&](int r) {
            std::vector<DownloadItem> items;
            for (int i = 0; i <= r; ++i) {
                DownloadItem item;
                item.id = QUuid::createUuid();
                item.source = QStringLiteral("https://downloads.test/file-%1-%2.bin").arg(r).arg(i);
                item.name = QStringLiteral("file-%1-%2.bin").arg(r).arg(i);
                item.destination = QUrl::fromLocalFile(QDir::tempPath() + u'/');
                item.status = DownloadStatus::paused;
                item.createdAt = QDateTime::currentDateTimeUtc();
                items.push_back(item);
            }
            store.saveQueue(items);
        });
    }
    if (mode == QLatin1String("settings") && arguments.size() == 2) {
        UserDefaults defaults(arguments[1]);
        return loop([&](int r) {
            defaults.setString(QStringLiteral("localNote.root.path"), QStringLiteral("/vault/%1").arg(r));
            defaults.setInteger(QStringLiteral("round"), r);
        });
    }
    if (mode == QLatin1String("office") && arguments.size() == 4) {
        const OfficeLocalFiles library(arguments[1], QStringLiteral("docx"));
        const QString path = library.fileURL(arguments[2]);
        const qint64 size = arguments[3].toLongLong();
        std::optional<QString> version;
        return loop([&](int r) {
            const OfficeLocalFiles::Entry written = library.write(document(size, r), path, version);
            version = written.at(QStringLiteral("version"));
        });
    }
    if (mode == QLatin1String("office-new") && arguments.size() == 3) {
        const OfficeLocalFiles library(arguments[1], QStringLiteral("docx"));
        const qint64 size = arguments[2].toLongLong();
        return loop([&](int r) {
            library.write(document(size, r), library.fileURL(QStringLiteral("Doc-%1.docx").arg(r)),
                          std::nullopt);
        });
    }
    if (mode == QLatin1String("canvas") && arguments.size() == 2) {
        CanvasDocumentStore store(arguments[1], CanvasToolKind::whiteboard,
                                  arguments[1] + QStringLiteral("/.cards"));
        std::optional<QString> version;
        return loop([&](int r) {
            QStringList elements;
            for (int i = 0; i <= r; ++i) {
                elements << QStringLiteral(R"({"type":"rect","x":%1})").arg(i);
            }
            const QString board = QStringLiteral(R"({"format":"brimvale.whiteboard","elements":[%1]})")
                                      .arg(elements.join(u','));
            version =
                store.write(QStringLiteral("board"), board, CanvasDocumentStore::Metadata::object(), version);
            // A written version is the content version; the store's guard takes it.
        });
    }
    if (mode == QLatin1String("drafts") && arguments.size() == 3) {
        NoteDraftRecovery drafts(arguments[1]);
        return loop([&](int r) {
            NoteDraftRecovery::Draft draft{
                {QStringLiteral("id"), QString()},
                {QStringLiteral("login"), NoteDraftRecovery::loginDigest(arguments[2])},
                {QStringLiteral("text"), QStringLiteral("round %1").arg(r)}};
            const QUuid id = QUuid::createUuid();
            draft[QStringLiteral("id")] = id.toString(QUuid::WithoutBraces).toUpper();
            drafts.writeDraft(draft, id);
        });
    }
    std::fprintf(stderr, "store-writer: unknown mode or arguments\n");
    return 2;
}
