// Any output of yt-dlp, cut into lines as the helper process cuts it: every line classifies,
// and the run's snapshot keeps its rolling windows at five.
#include "downloads/ytdlp/ytdlp_run.h"
#include "fuzz/fuzz_check.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64 * 1024) {
        return 0;
    }
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    brimvale::YTDLPRun run(nullptr);
    bool standardError = false;
    // The helper process never hands over an empty line.
    for (const QString& line : text.split(QChar(u'\n'), Qt::SkipEmptyParts)) {
        const QStringList pieces = brimvale::YTDLPLine::separated(line);
        BRIMVALE_FUZZ_CHECK(pieces.join(QString()) == line);
        for (const QString& piece : pieces) {
            (void)brimvale::YTDLPLine::parsing(piece);
        }
        run.handle(line, standardError);
        standardError = !standardError;
    }
    const brimvale::YTDLPRun::Snapshot snapshot = run.snapshot();
    BRIMVALE_FUZZ_CHECK(snapshot.errors.size() <= 5 && snapshot.tail.size() <= 5);
    BRIMVALE_FUZZ_CHECK(snapshot.finishedItems == snapshot.files.size());
    BRIMVALE_FUZZ_CHECK(!snapshot.failureMessage(1).isEmpty());
    return 0;
}
