#include "app/instance/single_instance.h"
#include "app/routing/external_file_router.h"

#include "core/user_defaults.h"

#include "testing/support/temporary_home.h"
#include "testing/support/test_files.h"
#include "testing/support/wait_until.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::TemporaryHome;
using testing::waitUntil;

// This process is the running instance: it listens where the application would and routes what
// it receives the way the application does.
TEST(HandOver, ASecondStartPassesItsPDFToTheRunningInstance) {
    TemporaryHome home;
    SingleInstance running;
    ASSERT_TRUE(running.listen());
    ExternalFileRouter& router = ExternalFileRouter::shared();
    QObject::connect(&running, &SingleInstance::argumentsReceived, &router,
                     [&router](const QStringList& arguments) {
                         router.enqueue(SingleInstance::urlsFromArguments(arguments));
                     });

    QTemporaryDir documents;
    QFile pdf(documents.filePath(QStringLiteral("Quarterly report.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF-1.4\n");
    pdf.close();

    QProcess second;
    second.setWorkingDirectory(documents.path());
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    // A relative name: the running instance must get it resolved against the second start's folder.
    second.start(QStringLiteral(BRIMVALE_EXECUTABLE), {QStringLiteral("Quarterly report.pdf")});
    ASSERT_TRUE(second.waitForStarted(10000));
    const bool ended =
        waitUntil([&] { return second.state() == QProcess::NotRunning; }, std::chrono::seconds(30));
    if (!ended) {
        second.kill();
        second.waitForFinished(5000);
    }
    ASSERT_TRUE(ended) << "the second start kept running instead of handing over";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    ASSERT_EQ(router.pending().size(), 1u);
    EXPECT_EQ(router.pending()[0].url,
              QUrl::fromLocalFile(documents.filePath(QStringLiteral("Quarterly report.pdf"))));
    EXPECT_EQ(router.pending()[0].target, ExternalFileTarget::pdf());
    const auto pdfs = router.takePDFRequests();
    ASSERT_TRUE(pdfs.has_value());
    EXPECT_EQ(pdfs->size(), 1);
}

// A second start named with a file no tool takes says so on standard error before it hands over,
// in the app's language whatever the desktop's is: the Chinese app on an English desktop, the
// English app on a Chinese one.
TEST(HandOver, ASecondStartNamesARefusedFileInTheAppsLanguage) {
    struct Case {
        const char* app;
        const char* desktop;
        const char* sentence;
    };
    const Case cases[] = {
        {"zh-Hans", "C.UTF-8",
         "brimvale: Brimvale 没有能打开“notes.json”的工具。Brimvale 可以打开 PDF、办公文档、思维导图、白板、"
         "Markdown 笔记和压缩文件。"},
        {"en", "zh_CN.UTF-8",
         "brimvale: No Brimvale tool opens “notes.json”. Brimvale opens PDFs, office documents, mind maps, "
         "whiteboards, Markdown notes and archives."},
    };
    for (const Case& c : cases) {
        TemporaryHome home;
        UserDefaults::standard().setString(QStringLiteral("app.language"), QString::fromLatin1(c.app));
        SingleInstance running;
        ASSERT_TRUE(running.listen());
        QTemporaryDir documents;
        testing::writeFile(documents.filePath(QStringLiteral("notes.json")), "{}\n");

        QProcess second;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"LANG", "LC_ALL", "LC_MESSAGES"}) {
            environment.insert(QString::fromLatin1(name), QString::fromLatin1(c.desktop));
        }
        environment.remove(QStringLiteral("LANGUAGE"));
        second.setProcessEnvironment(environment);
        second.setWorkingDirectory(documents.path());
        second.start(QStringLiteral(BRIMVALE_EXECUTABLE), {QStringLiteral("notes.json")});
        ASSERT_TRUE(second.waitForStarted(10000));
        ASSERT_TRUE(
            waitUntil([&] { return second.state() == QProcess::NotRunning; }, std::chrono::seconds(30)));
        const QString errors = QString::fromUtf8(second.readAllStandardError());
        EXPECT_TRUE(errors.contains(QString::fromUtf8(c.sentence)))
            << c.app << " on a " << c.desktop << " desktop: " << errors.toStdString();
    }
}

}  // namespace
}  // namespace brimvale
