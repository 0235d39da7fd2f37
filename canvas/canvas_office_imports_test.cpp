// The spreadsheet page given the other spreadsheet files a desktop routes to it: text tables read
// by us, OpenDocument and Excel 97 workbooks converted by LibreOffice. Each shows its cells, and
// an edit goes into the library as a workbook while the file handed over stays as it was.
#include "canvas/canvas_office_test_support.h"
#include "canvas/spreadsheet_import.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QScopeGuard>
#include <QSet>
#include <QTest>

namespace brimvale {
namespace {

using namespace office_test;

const char* const kSheetFrame = "document.getElementById('editor').contentWindow";

// The values of A1, B1, A2 and B2 in the sheet shown.
json corner(OfficePage& page) {
    return page.evaluate(
        QStringLiteral("(() => { const value = (ref) => %1.document.querySelector(`input[data-ref=${ref}]`)"
                       "?.value ?? null; return [value('A1'), value('B1'), value('A2'), value('B2')]; })()")
            .arg(QLatin1String(kSheetFrame)));
}

QByteArray bytesOfTable(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(CanvasOfficeImports, TextTablesAndOtherWorkbooksShowTheirCellsAndSaveIntoTheLibrary) {
    Soffice soffice;
    OfficePage page(CanvasToolKind::excel);
    QTemporaryDir work;
    // A folder named as people name them.
    const QString folder = work.path() + QStringLiteral("/Tabellen für Zoë 表格");
    QDir().mkpath(folder);
    writeText(folder + QStringLiteral("/Fruit list.csv"), "\xEF\xBB\xBFName,Price\r\n\"Äpfel, rot\",3\r\n");
    writeText(folder + QStringLiteral("/Fruit tabs.tsv"), "Name\tPrice\n\"Äpfel, rot\"\t3\n");
    const QByteArray sheet = "<office:spreadsheet><table:table table:name=\"Fruit\">" +
                             odsRow("Name",
                                    "<table:table-cell office:value-type=\"string\"><text:p>Price</text:p>"
                                    "</table:table-cell>") +
                             odsRow("Äpfel, rot", odsNumber("3")) + "</table:table></office:spreadsheet>";
    const QByteArray flat = flatDocument("application/vnd.oasis.opendocument.spreadsheet", {}, sheet);
    const QString ods = madeByLibreOffice(soffice, work.path(), QStringLiteral("Fruit book.ods"), flat,
                                          QStringLiteral("ods"), folder);
    const QString xls = madeByLibreOffice(soffice, work.path(), QStringLiteral("Fruit old.xls"), flat,
                                          QStringLiteral("xls:MS Excel 97"), folder);
    const json expected = json::parse(R"(["Name", "Price", "Äpfel, rot", "3"])");

    struct Case {
        QString file;
        QString shownAs;
        bool dropped;
    };
    const Case cases[] = {
        {folder + QStringLiteral("/Fruit list.csv"), QStringLiteral("Fruit list.xlsx"), false},
        {folder + QStringLiteral("/Fruit tabs.tsv"), QStringLiteral("Fruit tabs.xlsx"), true},
        {ods, QStringLiteral("Fruit book.xlsx"), false},
        {xls, QStringLiteral("Fruit old.xlsx"), true},
    };
    for (const Case& c : cases) {
        const QString from = QFileInfo(c.file).fileName();
        const QString said =
            QStringLiteral("Read from “%1”. Saving puts it into the library as “%2”; “%1” stays as it was.")
                .arg(from, c.shownAs);
        if (c.dropped) {
            // Dragged from a file manager onto the page.
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(c.file)});
            const QPoint at(page.keys()->width() / 2, page.keys()->height() / 2);
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(page.keys(), &enter);
            EXPECT_TRUE(enter.isAccepted()) << from.toStdString();
            QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(page.keys(), &drop);
        } else {
            page.handOver(c.file);
        }
        EXPECT_TRUE(testing::waitUntil([&] { return page.status() == said; }, std::chrono::seconds(120)))
            << from.toStdString() << " " << page.status().toStdString();
        EXPECT_EQ(page.evaluate(QStringLiteral("document.getElementById('nameField').value")),
                  json(c.shownAs.toStdString()));
        EXPECT_EQ(corner(page), expected) << from.toStdString();
        EXPECT_EQ(page.evaluate(QStringLiteral("BV.state().lastError")), nullptr) << from.toStdString();
    }
    page.screenshots(QStringLiteral("office-imported-xls"));

    // The text table, edited and saved: a workbook in the library, the table as it was.
    const QString csv = cases[0].file;
    const QByteArray before = bytesOfTable(csv);
    page.handOver(csv);
    const auto focusedCell = [&] {
        return page.evaluate(
            QStringLiteral("%1.document.activeElement.dataset.ref || ''").arg(QLatin1String(kSheetFrame)));
    };
    // Shown with the keyboard in its first cell, as a document handed over takes it.
    ASSERT_TRUE(testing::waitUntil([&] {
        return page.evaluate(QStringLiteral("document.getElementById('nameField').value")) ==
                   "Fruit list.xlsx" &&
               focusedCell() == "A1";
    })) << focusedCell().dump();
    page.clickInEditor(QStringLiteral("input[data-ref=B2]"));
    ASSERT_TRUE(testing::waitUntil([&] { return focusedCell() == "B2"; }));
    QTest::keyClick(page.keys(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(page.keys(), QStringLiteral("10"));
    ASSERT_TRUE(testing::waitUntil([&] { return corner(page)[3] == "10"; })) << corner(page).dump();
    // A formula typed is kept as its text, and the cell says so as it is typed.
    QTest::keyClick(page.keys(), Qt::Key_Tab);
    ASSERT_TRUE(testing::waitUntil([&] { return focusedCell() == "C2"; }));
    QTest::keyClicks(page.keys(), QStringLiteral("=SUM(B2:B4)"));
    const QString noteOfC2 = QStringLiteral(
                                 "(() => { const input = %1.document.querySelector('input[data-ref=C2]'); "
                                 "return [input.value, input.title, %1.document.getElementById('cellNote')"
                                 ".textContent]; })()")
                                 .arg(QLatin1String(kSheetFrame));
    const json keptAsText =
        json::parse(R"j(["=SUM(B2:B4)", "Kept as text: formulas typed here are not worked out",
        "Kept as text: formulas typed here are not worked out"])j");
    EXPECT_TRUE(testing::waitUntil([&] { return page.evaluate(noteOfC2) == keptAsText; }))
        << page.evaluate(noteOfC2).dump();
    page.screenshots(QStringLiteral("office-formula-kept-as-text"));
    // Ctrl+S presses Save.
    QTest::keyClick(page.keys(), Qt::Key_S, Qt::ControlModifier);
    const QString saved = page.root() + QStringLiteral("/Excel/Fruit list.xlsx");
    ASSERT_TRUE(testing::waitUntil([&] { return QFileInfo::exists(saved); })) << page.status().toStdString();
    const QString saidSaved =
        QStringLiteral("Saved into the library as “Fruit list.xlsx”; the file in %1 stays as it was.")
            .arg(folder);
    EXPECT_TRUE(testing::waitUntil([&] { return page.status() == saidSaved; }))
        << page.status().toStdString();
    EXPECT_EQ(bytesOfTable(csv), before);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 4)
        << "nothing left beside the files";
    // LibreOffice reads the workbook the library holds, with the edit.
    const QString back =
        soffice.convert(saved, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"), work.path());
    EXPECT_EQ(textOf(back), QStringLiteral("Name,Price,\n\"Äpfel, rot\",10,=SUM(B2:B4)\n"));
}

// Whether a process of `group` listens on a LibreOffice socket, the one a start on the same
// profile hands its work over to.
bool listensForHandOver(pid_t group) {
    QFile table(QStringLiteral("/proc/net/unix"));
    if (!table.open(QIODevice::ReadOnly)) {
        return false;
    }
    QSet<QString> sockets;
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() == 8 && fields[7].contains("/OSL_PIPE_")) {
            sockets.insert(QStringLiteral("socket:[%1]").arg(QString::fromLatin1(fields[6])));
        }
    }
    for (const QString& pid :
         QDir(QStringLiteral("/proc")).entryList({QStringLiteral("[0-9]*")}, QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        // The group is the fifth field, after the name in parentheses.
        const QByteArray text = stat.open(QIODevice::ReadOnly) ? stat.readAll() : QByteArray();
        const QList<QByteArray> rest = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (rest.size() < 3 || rest[2].toLongLong() != group) {
            continue;
        }
        const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
        for (const QString& fd : QDir(fds).entryList(QDir::System | QDir::NoDotAndDotDot)) {
            if (sockets.contains(
                    QFile::symLinkTarget(fds + QLatin1Char('/') + fd).section(QLatin1Char('/'), -1))) {
                return true;
            }
        }
    }
    return false;
}

// Two workbooks opened at once, while the user's own LibreOffice runs on the profile a plain
// start takes: each conversion has a profile of its own, so neither waits on the other and
// neither is handed to the running one (which would write nothing for us).
TEST(CanvasOfficeImports, TwoConversionsAtOnceBesideTheUsersRunningLibreOfficeBothFinish) {
    testing::TemporaryHome home;
    Soffice soffice;
    QTemporaryDir work;
    const QByteArray sheet = "<office:spreadsheet><table:table table:name=\"Fruit\">" +
                             odsRow("Pears", odsNumber("4")) + "</table:table></office:spreadsheet>";
    const QByteArray flat = flatDocument("application/vnd.oasis.opendocument.spreadsheet", {}, sheet);
    const QString ods = madeByLibreOffice(soffice, work.path(), QStringLiteral("Pears.ods"), flat,
                                          QStringLiteral("ods"), work.path() + QStringLiteral("/made"));
    const QString xls =
        madeByLibreOffice(soffice, work.path(), QStringLiteral("Pears.xls"), flat,
                          QStringLiteral("xls:MS Excel 97"), work.path() + QStringLiteral("/made"));

    QProcess users;
    users.setChildProcessModifier([] { ::setpgid(0, 0); });
    users.start(QStringLiteral("soffice"),
                {QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--invisible")});
    const auto stopUsers = qScopeGuard([&] {
        if (users.processId() > 0) {
            ::kill(-static_cast<pid_t>(users.processId()), SIGKILL);
        }
        users.waitForFinished();
    });
    const auto group = static_cast<pid_t>(users.processId());
    ASSERT_TRUE(testing::waitUntil([&] { return listensForHandOver(group); }, std::chrono::seconds(120)))
        << "the user's LibreOffice never started listening";

    const SpreadsheetImport import(QStringLiteral("soffice"));
    QCoro::Task<QByteArray> first = import.workbook(ods, bytesOfTable(ods));
    QCoro::Task<QByteArray> second = import.workbook(xls, bytesOfTable(xls));
    for (QCoro::Task<QByteArray>* task : {&first, &second}) {
        const QByteArray workbook = runSync(std::move(*task));
        EXPECT_TRUE(workbook.startsWith("PK") && workbook.contains("xl/worksheets/sheet1.xml"))
            << workbook.left(64).toStdString();
    }
    EXPECT_EQ(users.state(), QProcess::Running) << "the user's LibreOffice went";
}

}  // namespace
}  // namespace brimvale
