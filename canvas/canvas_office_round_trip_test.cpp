#include "canvas/canvas_web_tool_host.h"

#include "core/run_sync.h"
#include "platform/files/freedesktop_trash.h"
#include "platform/pasteboard/fake_pasteboard.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using nlohmann::json;

// LibreOffice without a window, with a profile of its own so that runs never share one.
class Soffice {
public:
    Soffice() : profile_(QStringLiteral("file://") + work_.path() + QStringLiteral("/profile")) {}

    // Converts `file` to `filter` into `folder`; returns the new file.
    QString convert(const QString& file, const QString& filter, const QString& folder) {
        QProcess process;
        process.start(QStringLiteral("soffice"),
                      {QStringLiteral("-env:UserInstallation=") + profile_, QStringLiteral("--headless"),
                       QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"), folder, file});
        EXPECT_TRUE(process.waitForFinished(180000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        const QString extension = filter.section(QLatin1Char(':'), 0, 0);
        return folder + QLatin1Char('/') + QFileInfo(file).completeBaseName() + QLatin1Char('.') + extension;
    }

private:
    QTemporaryDir work_;
    QString profile_;
};

QString textOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void writeText(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// One office tool's page on screen over a private storage folder.
class OfficePage {
public:
    explicit OfficePage(CanvasToolKind kind) : host(kind, root(), std::nullopt, QStringLiteral(":/web"), services()) {
        host.webView()->resize(1100, 720);
        host.webView()->show();
        host.setLanguage(QStringLiteral("en"));
        EXPECT_TRUE(testing::waitUntil([&] { return host.ready(); }, std::chrono::seconds(90)));
        EXPECT_TRUE(testing::waitUntil([&] { return evaluate(QStringLiteral("window.BV?.ready === true")) == json(true); },
                                       std::chrono::seconds(60)));
    }

    QString root() const { return home.path() + QStringLiteral("/Storage"); }
    CanvasServices services() {
        CanvasServices result;
        result.panels = std::make_shared<FakeCanvasPanels>();
        result.pasteboard = &pasteboard;
        result.moveToTrash = [](const QString& path) { FreedesktopTrash::moveToTrash(path); };
        result.cacheRoot = home.path() + QStringLiteral("/cache");
        return result;
    }
    json evaluate(const QString& expression) {
        return json::parse(runSync(host.bridge().evaluate(expression)).toStdString());
    }
    json open(const QString& name) {
        evaluate(QStringLiteral("BV.openLibraryFile('%1').then(() => true)").arg(name));
        EXPECT_EQ(evaluate(QStringLiteral("BV.state().lastError")), nullptr);
        return evaluate(QStringLiteral("BV.state().editor"));
    }
    json save() { return evaluate(QStringLiteral("BV.save().then(() => BV.state().current)")); }

    testing::TemporaryHome home;
    FakePasteboard pasteboard;
    CanvasWebToolHost host;
};

TEST(CanvasOfficeRoundTrip, LibreOfficeAvailable) {
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        << "soffice is missing: scripts/setup installs LibreOffice";
}

TEST(CanvasOfficeRoundTrip, ADocumentMadeByLibreOfficeIsEditedAndConvertsBackWithTheEdit) {
    Soffice soffice;
    OfficePage page(CanvasToolKind::word);
    QTemporaryDir work;
    writeText(work.path() + QStringLiteral("/Letter.txt"), "Hello from the other program\nIts second line\n");
    const QString made = soffice.convert(work.path() + QStringLiteral("/Letter.txt"), QStringLiteral("docx:MS Word 2007 XML"),
                                         page.root() + QStringLiteral("/Word"));
    ASSERT_TRUE(QFileInfo::exists(made));

    const json editor = page.open(QStringLiteral("Letter.docx"));
    ASSERT_GE(editor["paragraphs"].size(), 2U);
    EXPECT_EQ(editor["paragraphs"][0]["runs"][0]["text"], "Hello from the other program");
    page.evaluate(QStringLiteral(
        "(() => { const frame = document.getElementById('editor').contentWindow; "
        "const p = frame.document.createElement('p'); p.innerHTML = 'Added <b>here</b>'; "
        "frame.document.getElementById('page').append(p); frame.Editor.dirty = true; return true; })()"));
    EXPECT_EQ(page.save()["name"], "Letter.docx");

    const QString text = textOf(soffice.convert(made, QStringLiteral("txt:Text"), work.path() + QStringLiteral("/out")));
    EXPECT_TRUE(text.contains(QStringLiteral("Hello from the other program"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Added here"))) << text.toStdString();
}

TEST(CanvasOfficeRoundTrip, AWorkbookMadeByLibreOfficeIsEditedAndConvertsBackToCsvWithTheEdit) {
    Soffice soffice;
    OfficePage page(CanvasToolKind::excel);
    QTemporaryDir work;
    writeText(work.path() + QStringLiteral("/Fruit.csv"), "Name,Count\nApples,3\n");
    const QString made = soffice.convert(work.path() + QStringLiteral("/Fruit.csv"), QStringLiteral("xlsx:Calc MS Excel 2007 XML"),
                                         page.root() + QStringLiteral("/Excel"));
    ASSERT_TRUE(QFileInfo::exists(made));

    const json editor = page.open(QStringLiteral("Fruit.xlsx"));
    EXPECT_EQ(editor["sheets"][0]["cells"]["A1"], "Name");
    EXPECT_EQ(editor["sheets"][0]["cells"]["B2"], "3");
    page.evaluate(QStringLiteral("(() => { const editor = document.getElementById('editor').contentWindow.Editor; "
                                 "editor.setCell(0, 'A3', 'Pears'); editor.setCell(0, 'B3', '5'); return true; })()"));
    EXPECT_EQ(page.save()["name"], "Fruit.xlsx");

    const QString csv = textOf(soffice.convert(made, QStringLiteral("csv"), work.path() + QStringLiteral("/out")));
    EXPECT_TRUE(csv.contains(QStringLiteral("Apples,3"))) << csv.toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral("Pears,5"))) << csv.toStdString();
}

TEST(CanvasOfficeRoundTrip, APresentationSavedByThePageOpensInLibreOfficeAndComesBackWithItsText) {
    Soffice soffice;
    OfficePage page(CanvasToolKind::powerPoint);
    page.evaluate(QStringLiteral("(() => { document.getElementById('editor').contentWindow.Editor.setText(0, 0, 'Quarterly plan'); "
                                 "document.getElementById('nameField').value = 'Plan'; return true; })()"));
    EXPECT_EQ(page.save()["name"], "Plan.pptx");
    QTemporaryDir work;
    // LibreOffice reads ours and writes a presentation of its own, which the page then opens.
    const QString odp = soffice.convert(page.root() + QStringLiteral("/Powerpoint/Plan.pptx"), QStringLiteral("odp"),
                                        work.path());
    ASSERT_TRUE(QFileInfo::exists(odp));
    const QString made = soffice.convert(odp, QStringLiteral("pptx:Impress MS PowerPoint 2007 XML"),
                                         work.path() + QStringLiteral("/again"));
    ASSERT_TRUE(QFile::copy(made, page.root() + QStringLiteral("/Powerpoint/Again.pptx")));
    const json editor = page.open(QStringLiteral("Again.pptx"));
    EXPECT_TRUE(editor["slides"].dump().find("Quarterly plan") != std::string::npos) << editor.dump();
}

}  // namespace
}  // namespace brimvale
