#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>

#include <gtest/gtest.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// Runs the fuzz target over its committed seed corpus, so the target builds and holds under the
// ordinary compiler too. A broken property aborts the test with the file being replayed printed.
TEST(FuzzCorpus, EverySeedRunsClean) {
    const QDir corpus(QStringLiteral(BRIMVALE_FUZZ_CORPUS));
    const QStringList names = corpus.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(names.isEmpty()) << "no seeds in " << BRIMVALE_FUZZ_CORPUS;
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
