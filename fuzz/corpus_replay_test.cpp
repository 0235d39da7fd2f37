#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <gtest/gtest.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// Given on the command line, so this file compiles once for every target's replay program.
QString corpusFolder;

// Runs the fuzz target over its committed seed corpus, so the target builds and holds under the
// ordinary compiler too. A broken property aborts the test with the file being replayed printed.
TEST(FuzzCorpus, EverySeedRunsClean) {
    ASSERT_FALSE(corpusFolder.isEmpty()) << "give the seed folder: <program> <corpus folder>";
    const QDir corpus(corpusFolder);
    const QStringList names = corpus.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(names.isEmpty()) << "no seeds in " << corpusFolder.toStdString();
    for (const QString& name : names) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray seed = file.readAll();
        std::fprintf(stderr, "replaying %s\n", qPrintable(name));
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(seed.constData()),
                                         static_cast<std::size_t>(seed.size())),
                  0)
            << name.toStdString();
    }
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc > 1) {
        corpusFolder = QString::fromLocal8Bit(argv[1]);
    }
    return RUN_ALL_TESTS();
}
