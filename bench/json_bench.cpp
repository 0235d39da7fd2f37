// Parses and formats a generated 100 MB JSON document as the formatter's model does (from the
// text, two spaces, tokens recorded, the output text built) and runs `jq . file > /dev/null` on the
// same document in the same run; reports the ratio of the two times. The target is at most 1.0.
#include "json/engine/json_document.h"
#include "json/engine/json_formatted_output.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>

#include <sys/resource.h>
#include <time.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kDocumentBytes = 100 * 1000 * 1000;

// Records of an API-like log: nested objects, arrays, strings with escapes and non-ASCII text,
// integers, decimals, booleans and nulls.
std::string generateDocument() {
    std::mt19937 random(41);
    std::string out = "[";
    out.reserve(kDocumentBytes + 4096);
    for (int i = 0; out.size() < kDocumentBytes; ++i) {
        if (i > 0) {
            out += ",\n";
        }
        out += "{\"id\":" + std::to_string(i) + ",\"name\":\"item " + std::to_string(random() % 100000) +
               " caf\xC3\xA9\",\"price\":" + std::to_string(random() % 10000) + "." +
               std::to_string(random() % 100) + ",\"active\":" + (random() % 2 == 0 ? "true" : "false") +
               ",\"tags\":[\"alpha\",\"beta\",\"line\\nbreak\"],\"owner\":{\"email\":\"user" +
               std::to_string(random() % 1000) + "@example.org\",\"manager\":null,\"score\":" +
               std::to_string(static_cast<int>(random() % 2000) - 1000) + "}}";
    }
    out += "]";
    return out;
}

double secondsOf(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

double childrenCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void BM_ParseAndFormatNextToJq(benchmark::State& state) {
    const std::string document = generateDocument();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("document.json"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            std::abort();
        }
        file.write(document.data(), static_cast<qint64>(document.size()));
    }
    const QString text = QString::fromStdString(document);
    const std::string command = "jq . '" + path.toStdString() + "' > /dev/null";

    double oursSeconds = 0;
    double jqSeconds = 0;
    double oursCpu = 0;
    double jqCpu = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const double cpuStart = threadCpuSeconds();
        const auto parsed = brimvale::JSONDocument::parse(text);
        const auto& parsedDocument = std::get<brimvale::JSONDocument>(parsed);
        const auto output = brimvale::JSONFormattedOutput::make(parsedDocument, {});
        oursCpu += threadCpuSeconds() - cpuStart;
        oursSeconds += secondsOf(Clock::now() - start);
        benchmark::DoNotOptimize(output->formatted().text.size());

        const auto jqStart = Clock::now();
        const double jqCpuStart = childrenCpuSeconds();
        const int status = std::system(command.c_str());
        jqCpu += childrenCpuSeconds() - jqCpuStart;
        jqSeconds += secondsOf(Clock::now() - jqStart);
        if (status != 0) {
            state.SkipWithError("jq failed");
        }
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["ours_s"] = oursSeconds / runs;
    state.counters["jq_s"] = jqSeconds / runs;
    state.counters["ours_over_jq"] = oursSeconds / jqSeconds;
    state.counters["cpu_ours_over_jq"] = oursCpu / jqCpu;
}

BENCHMARK(BM_ParseAndFormatNextToJq)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
