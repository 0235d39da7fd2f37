#include "app/instance/single_instance.h"
#include "app/routing/external_file_router.h"

#include "testing/support/temporary_home.h"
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

}  // namespace
}  // namespace brimvale
