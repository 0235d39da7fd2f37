// How soon a key typed into the Word page is in a draft on disk, measured from the key: typed
// while the library file of a 26 MB document is being saved, as the save begins making its
// package ("save_begun_ms") and while the package goes to the application ("package_sent_ms"),
// beside a key typed with no save running ("plain_ms"). Each draft waits for the same short pause
// in typing and holds only the changed parts; those typed during the save must not wait behind
// the save's work ("ratio_to_plain", the slower of the two over the plain one: about 1). Then the
// draft of a one-paragraph letter beside that of the same letter with 26 MB of pictures
// ("ratio_large_to_small": about 1, a draft holds what the user changed), the large one holding
// 3,000 paragraphs (a text part of about 900 kB, as users' documents have) with its pictures, how
// soon a key after a document's first draft is on disk in the host's journal of keys beyond it
// ("kept_small_ms", "kept_large_ms"), and `cp` of the large package with its sync in the same
// run, the least a draft of the whole package would take. Keys are typed through the X server (xdotool), as a person types them: run it on a
// desktop with a window manager (testing/desktop/with-desktop), so its window takes the keyboard.
// Last, the memory the application and its web processes hold with a letter shown after large
// documents were worked on in the same page, beside the letter at a fresh start, with the page
// made anew after a large document as the application does and with one renderer for every
// document as before ("memoryOfALetterAfterLargeDocuments", docs/canvas.md "Memory after a large
// document").
#include "bench/resident_memory.h"
#include "canvas/canvas_web_tool_host.h"
#include "core/run_sync.h"
#include "platform/pasteboard/fake_pasteboard.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <optional>

namespace brimvale {
namespace {

using nlohmann::json;

constexpr int kLargeMiB = 26;
constexpr int kLargeParagraphs = 3000;
// Rounds of the large documents and the letter after them in the memory bench.
constexpr int kMemoryRounds = 3;

// A letter of one paragraph and `paragraphs` more, beside `mib` MiB of noise (none for 0), stored
// as it is, as a photograph would be.
void makeLetter(const QString& path, int mib, int paragraphs) {
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import os, sys, zipfile
W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("[Content_Types].xml", '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Default Extension="bin" ContentType="application/octet-stream"/><Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>')
    z.writestr("_rels/.rels", '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>')
    # Paragraphs as a word processor writes them, properties and all.
    more = "".join('<w:p><w:pPr><w:pStyle w:val="Style%d"/><w:bidi w:val="0"/><w:jc w:val="left"/><w:rPr></w:rPr></w:pPr><w:r><w:rPr></w:rPr><w:t>Paragraph %d: the quick brown fox jumps over a lazy dog while seven bright lanterns glow along harbour walls and quiet rivers.</w:t></w:r></w:p>' % (i % 400, i) for i in range(int(sys.argv[3])))
    z.writestr("word/document.xml", '<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="%s"><w:body><w:p><w:r><w:t>Dear reader,</w:t></w:r></w:p>%s</w:body></w:document>' % (W, more))
    # Styles as a word processor writes them, which the page reads again after each edit.
    z.writestr("word/_rels/document.xml.rels", '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>')
    z.writestr("word/styles.xml", '<?xml version="1.0" encoding="UTF-8"?><w:styles xmlns:w="%s">%s</w:styles>' % (W, "".join('<w:style w:type="paragraph" w:styleId="Style%d"><w:name w:val="Style %d"/><w:basedOn w:val="Normal"/><w:pPr><w:spacing w:before="%d" w:after="120"/></w:pPr><w:rPr><w:sz w:val="%d"/></w:rPr></w:style>' % (i, i, i, 20 + i % 8) for i in range(400))))
    if int(sys.argv[2]):
        z.writestr(zipfile.ZipInfo("word/media/noise.bin"), os.urandom(int(sys.argv[2]) * 1024 * 1024), zipfile.ZIP_STORED)
)"),
                                             path, QString::number(mib), QString::number(paragraphs)});
    python.waitForFinished(120000);
}

// Waits for `done`, letting the application's events run; false when `limit` passed first.
template <typename Condition>
bool waitFor(Condition done, int limitMs = 120000) {
    QElapsedTimer since;
    since.start();
    while (!done()) {
        if (since.elapsed() > limitMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(500);
    }
    return true;
}

// The document part of the draft at `path`: whole, or its edit over the draft's base file.
QByteArray draftText(const QString& path) {
    const auto read = [](const QString& file) {
        QFile opened(file);
        return opened.open(QIODevice::ReadOnly) ? json::parse(opened.readAll().toStdString(), nullptr, false) : json();
    };
    const auto decoded = [](const json& object, const char* key) {
        return object.is_object() && object.contains(key) && object[key].is_string()
                   ? QByteArray::fromBase64(QByteArray::fromStdString(object[key].get<std::string>()))
                   : QByteArray();
    };
    const char* const part = "word/document.xml";
    const json draft = read(path);
    if (!draft.is_object()) {
        return {};
    }
    if (draft.contains("edits") && draft["edits"].contains(part)) {
        const json base = read(QFileInfo(path).dir().filePath(QString::fromStdString(draft.value("baseFile", std::string()))));
        const json& edit = draft["edits"][part];
        const QByteArray was = base.is_object() ? decoded(base["parts"], part) : QByteArray();
        const qint64 at = edit.value("at", qint64{0});
        const qint64 removed = edit.value("remove", qint64{0});
        if (edit.value("base", qint64{-1}) != was.size() || at < 0 || removed < 0 || at + removed > was.size()) {
            return {};
        }
        return was.first(at) + decoded(edit, "base64") + was.sliced(at + removed);
    }
    return draft.contains("parts") ? decoded(draft["parts"], part) : QByteArray();
}

// Whether the bytes a key's draft at `path` puts into its document part hold `text`: then the
// part made whole holds it too, and the bench need not read the draft's base file (the part as the
// file holds it, a megabyte on the large document) to see it, as the application never does.
bool editHolds(const QString& path, const QByteArray& text) {
    QFile opened(path);
    const json draft = opened.open(QIODevice::ReadOnly) ? json::parse(opened.readAll().toStdString(), nullptr, false) : json();
    const json edit = draft.is_object() && draft.contains("edits") && draft["edits"].is_object()
                          ? draft["edits"].value("word/document.xml", json())
                          : json();
    return edit.is_object() && edit.contains("base64") && edit["base64"].is_string() &&
           QByteArray::fromBase64(QByteArray::fromStdString(edit["base64"].get<std::string>())).contains(text);
}

// Whether a draft in `folder` holds `text`. A draft is read only when it is new or was written
// again since `seen` last saw it: the bench's looks run on the thread that writes the drafts.
bool draftHolds(const QString& folder, const QByteArray& text, std::map<QString, QDateTime>& seen) {
    for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("*.json")}, QDir::Files)) {
        const QDateTime stamp = file.fileTime(QFileDevice::FileModificationTime);
        if (seen[file.fileName()] == stamp) {
            continue;
        }
        seen[file.fileName()] = stamp;
        if (editHolds(file.filePath(), text) || draftText(file.filePath()).contains(text)) {
            return true;
        }
    }
    return false;
}

// The text of the keys the host journaled in `folder` beyond its drafts, in their order.
QByteArray journaledText(const QString& folder) {
    QByteArray text;
    for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("*.draft-keys")}, QDir::Files)) {
        QFile opened(file.filePath());
        if (!opened.open(QIODevice::ReadOnly)) {
            continue;
        }
        for (const QByteArray& line : opened.readAll().split('\n')) {
            const json key = json::parse(line.toStdString(), nullptr, false);
            if (key.is_object() && key.contains("text") && key["text"].is_string()) {
                text += QByteArray::fromStdString(key["text"].get<std::string>());
            }
        }
    }
    return text;
}

class WordPage {
public:
    explicit WordPage(int mib = kLargeMiB, int paragraphs = 0)
        : host_(CanvasToolKind::word, root(), std::nullopt, QStringLiteral(":/web"), services()) {
        QDir().mkpath(root() + QStringLiteral("/Word"));
        makeLetter(package(), mib, paragraphs);
        host_.webView()->resize(1100, 720);
        host_.webView()->show();
        host_.setLanguage(QStringLiteral("en"));
        waitFor([&] { return host_.ready(); });
        waitFor([&] { return evaluate(QStringLiteral("window.BV?.ready === true")) == json(true); });
        // The library file is written only when the bench asks.
        evaluate(QStringLiteral("(BV.pauses.typing = 3600000, true)"));
        evaluate(QStringLiteral("BV.openLibraryFile('Big.docx').then(() => true)"));
    }

    json evaluate(const QString& expression) {
        return json::parse(runSync(host_.bridge().evaluate(expression)).toStdString());
    }
    // A letter of `paragraphs` more paragraphs beside `mib` MiB of pictures put in the library as
    // `name`, and the page showing it as a click in the library list would.
    void addLetter(const QString& name, int mib, int paragraphs) {
        makeLetter(root() + QStringLiteral("/Word/") + name, mib, paragraphs);
    }
    // After a large document the page may be made anew for the next one: the old page never
    // answers, and the new one shows the document once it is ready.
    bool show(const QString& name) {
        const QString quoted = QString::fromStdString(json(name.toStdString()).dump());
        try {
            evaluate(QStringLiteral("BV.openLibraryFile(%1).then(() => true)").arg(quoted));
        } catch (const WebScriptError&) {
        }
        return waitFor([&] {
            try {
                return host_.ready() &&
                       evaluate(QStringLiteral("window.BV?.ready === true && BV.state().current?.name === %1 && "
                                               "!BV.state().saving")
                                    .arg(quoted)) == json(true);
            } catch (const WebScriptError&) {
                return false;
            }
        });
    }
    void freshPages(bool fresh) { host_.setFreshPages(fresh); }
    // The process that renders the page now.
    pid_t renderer() const { return static_cast<pid_t>(host_.webView()->page()->renderProcessPid()); }

    // `text` typed at the end of the first paragraph through the X server, key by key; returns
    // once its last key is sent.
    void type(const QString& text) {
        QWidget* window = host_.webView()->window();
        window->activateWindow();
        waitFor([&] { return QApplication::activeWindow() == window; }, 10000);
        evaluate(QStringLiteral("(() => { const frame = document.getElementById('editor').contentWindow; "
                                "frame.focus(); const page = frame.document.getElementById('page'); page.focus(); "
                                "const p = page.querySelector('p'); "
                                "frame.getSelection().collapse(p, p.childNodes.length); return true; })()"));
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
        // The page goes on answering while the keys come.
        waitFor([&] { return xdotool.state() == QProcess::NotRunning; }, 30000);
    }
    // Milliseconds from typing `text` to a draft on disk holding it; in `kept`, to the host's
    // journal of keys beyond the last draft holding them (or the draft, when it came first).
    std::optional<qint64> draftOf(const QString& text, qint64* kept = nullptr) {
        type(text);
        QElapsedTimer since;
        since.start();
        std::map<QString, QDateTime> seen;
        std::optional<qint64> journaled;
        const bool landed = waitFor(
            [&] {
                if (!journaled && journaledText(drafts()).contains(text.toUtf8())) {
                    journaled = since.elapsed();
                }
                return draftHolds(drafts(), text.toUtf8(), seen);
            },
            30000);
        if (!landed) {
            return std::nullopt;
        }
        if (kept != nullptr) {
            *kept = journaled.value_or(since.elapsed());
        }
        return since.elapsed();
    }
    // Starts a save of the library file and waits until it is making its package or, with
    // `sending`, until the package is on its way to the application (the moment a key typed used
    // to wait behind).
    void startSave(bool sending) {
        evaluate(QStringLiteral("(window.benchSave = BV.save().catch(() => {}), true)"));
        waitFor([&] {
            return sending ? evaluate(QStringLiteral("BV.state().saving")) == json(true)
                           : evaluate(QStringLiteral("BV.state().status")) == json("Saving…");
        });
    }
    void finishSave() {
        evaluate(QStringLiteral("window.benchSave.then(() => true)"));
        waitFor([&] { return evaluate(QStringLiteral("BV.state().status")) == json("Saved"); });
    }

    QString package() const { return root() + QStringLiteral("/Word/Big.docx"); }

private:
    QString root() const { return home_.path() + QStringLiteral("/Storage"); }
    QString drafts() const { return root() + QStringLiteral("/Word/.brimvale-drafts"); }
    CanvasServices services() {
        CanvasServices result;
        result.panels = std::make_shared<FakeCanvasPanels>();
        result.pasteboard = &pasteboard_;
        result.moveToTrash = [](const QString& path) { QFile::remove(path); };
        result.cacheRoot = home_.path() + QStringLiteral("/cache");
        return result;
    }

    QTemporaryDir home_;
    FakePasteboard pasteboard_;
    CanvasWebToolHost host_;
};

void draftOfAKeyTypedDuringASave(benchmark::State& state) {
    WordPage page(kLargeMiB, kLargeParagraphs);
    double plain = 0;
    double beginning = 0;
    double sending = 0;
    int rounds = 0;
    for (auto _ : state) {
        const QString tag = QString::number(rounds);
        const std::optional<qint64> alone = page.draftOf(QStringLiteral(" plain%1").arg(tag));
        page.startSave(false);
        const std::optional<qint64> begun = page.draftOf(QStringLiteral(" begun%1").arg(tag));
        page.finishSave();
        page.startSave(true);
        const std::optional<qint64> sent = page.draftOf(QStringLiteral(" sent%1").arg(tag));
        page.finishSave();
        if (!alone || !begun || !sent) {
            state.SkipWithError("a draft never landed");
            break;
        }
        plain += static_cast<double>(*alone);
        beginning += static_cast<double>(*begun);
        sending += static_cast<double>(*sent);
        ++rounds;
    }
    if (rounds > 0) {
        state.counters["plain_ms"] = plain / rounds;
        // Typed as the save begins making its package, and while the package goes to the
        // application.
        state.counters["save_begun_ms"] = beginning / rounds;
        state.counters["package_sent_ms"] = sending / rounds;
        state.counters["ratio_to_plain"] = std::max(beginning, sending) / plain;
    }
}

BENCHMARK(draftOfAKeyTypedDuringASave)->Unit(benchmark::kMillisecond)->Iterations(4);

// The mean time from a key to its draft on disk over `rounds` keys, with no save running; none
// when a draft never landed. In `kept`, the mean time to the key on disk in draft or journal,
// after the first draft (before it, no draft is there to type the journal's keys after).
std::optional<double> plainDrafts(WordPage& page, const QString& tag, int rounds, double* kept = nullptr) {
    double total = 0;
    double keptTotal = 0;
    for (int round = 0; round < rounds; ++round) {
        qint64 journaled = 0;
        const std::optional<qint64> landed = page.draftOf(QStringLiteral(" %1%2").arg(tag).arg(round), &journaled);
        if (!landed) {
            return std::nullopt;
        }
        total += static_cast<double>(*landed);
        if (round > 0) {
            keptTotal += static_cast<double>(journaled);
        }
    }
    if (kept != nullptr && rounds > 1) {
        *kept = keptTotal / (rounds - 1);
    }
    return total / rounds;
}

void draftOfASmallAndALargeDocument(benchmark::State& state) {
    constexpr int kRounds = 4;
    double small = 0;
    double large = 0;
    double smallKept = 0;
    double largeKept = 0;
    double copy = 0;
    int runs = 0;
    for (auto _ : state) {
        std::optional<double> smallMs;
        double smallKeptMs = 0;
        double largeKeptMs = 0;
        {
            WordPage page(0);
            smallMs = plainDrafts(page, QStringLiteral("small"), kRounds, &smallKeptMs);
        }
        WordPage page(kLargeMiB, kLargeParagraphs);
        const std::optional<double> largeMs = plainDrafts(page, QStringLiteral("large"), kRounds, &largeKeptMs);
        // The same package copied and synced, as a draft holding all of it would at least write it.
        QElapsedTimer copying;
        copying.start();
        QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("cp \"$0\" \"$0.copy\" && sync \"$0.copy\""),
                                                 page.package()});
        const qint64 copied = copying.elapsed();
        QFile::remove(page.package() + QStringLiteral(".copy"));
        if (!smallMs || !largeMs) {
            state.SkipWithError("a draft never landed");
            break;
        }
        small += *smallMs;
        large += *largeMs;
        smallKept += smallKeptMs;
        largeKept += largeKeptMs;
        copy += static_cast<double>(copied);
        ++runs;
    }
    if (runs > 0) {
        state.counters["small_ms"] = small / runs;
        state.counters["large_ms"] = large / runs;
        state.counters["ratio_large_to_small"] = large / small;
        // The key on disk, in the host's journal or its draft, whichever came first.
        state.counters["kept_small_ms"] = smallKept / runs;
        state.counters["kept_large_ms"] = largeKept / runs;
        state.counters["cp_sync_large_ms"] = copy / runs;
        state.counters["ratio_large_to_cp_sync"] = large / copy;
    }
}

BENCHMARK(draftOfASmallAndALargeDocument)->Unit(benchmark::kMillisecond)->Iterations(2);

// What the application and its web processes hold with a letter shown after the 26 MB document
// (3,000 paragraphs beside its pictures) and a 3,000-paragraph one were shown, typed into and
// saved in the same page, beside the same letter shown in a
// fresh start, in the same run: the fresh start's figures are taken first, from the same page in
// this process before any large document was shown. Each figure is taken once the processes
// stop giving memory back (the last four samples, half a second apart, within 1 MiB
// of each other). "renderer": the process that renders the page; "web": every web process
// (renderers, the GPU process, the zygotes); "main": this process, the application's.
struct Footprint {
    double mainMiB = 0;
    double rendererMiB = 0;
    double webMiB = 0;
};

Footprint settledFootprint(const WordPage& page) {
    const auto take = [&] {
        return Footprint{static_cast<double>(bench::residentKiB()) / 1024.0,
                         static_cast<double>(bench::residentKiB(page.renderer())) / 1024.0,
                         static_cast<double>(bench::webProcessesKiB()) / 1024.0};
    };
    std::vector<Footprint> samples{take()};
    QElapsedTimer since;
    since.start();
    while (since.elapsed() < 30000) {
        waitFor([] { return false; }, 500);
        samples.push_back(take());
        if (samples.size() >= 4) {
            const auto [low, high] = std::minmax_element(samples.end() - 4, samples.end(),
                                                         [](const Footprint& a, const Footprint& b) {
                                                             return a.mainMiB + a.webMiB < b.mainMiB + b.webMiB;
                                                         });
            if (high->mainMiB + high->webMiB - low->mainMiB - low->webMiB < 1.0) {
                break;
            }
        }
    }
    return samples.back();
}

// The rounds below in one page: with `fresh`, the page is made anew for the next document once
// its renderer holds far more than at its start (as the application does), without it one
// renderer shows every document (as before). Empty when a document was not shown or edited.
struct LetterAfterLargeDocuments {
    Footprint fresh;
    Footprint largest;
    Footprint after;
};

std::optional<LetterAfterLargeDocuments> letterAfterLargeDocuments(bool freshPages) {
    const char* const mode = freshPages ? "fresh page after a large document" : "one renderer for every document";
    WordPage page(0);
    page.freshPages(freshPages);
    page.addLetter(QStringLiteral("Large.docx"), kLargeMiB, kLargeParagraphs);
    page.addLetter(QStringLiteral("Long.docx"), 0, kLargeParagraphs);
    if (!page.show(QStringLiteral("Big.docx"))) {
        return std::nullopt;
    }
    LetterAfterLargeDocuments seen;
    seen.fresh = settledFootprint(page);
    std::fprintf(stderr, "%s: letter, fresh start: main %.0f MiB, renderer %.0f MiB, web processes %.0f MiB\n", mode,
                 seen.fresh.mainMiB, seen.fresh.rendererMiB, seen.fresh.webMiB);
    // Rounds of the same work, as a user's session goes on: whether what stays is a bound or
    // grows with each round.
    for (int round = 1; round <= kMemoryRounds; ++round) {
        // Each large document worked on as a user does: a few words typed, their draft, a save.
        for (const QString& name : {QStringLiteral("Large.docx"), QStringLiteral("Long.docx")}) {
            if (!page.show(name) || !page.draftOf(QStringLiteral(" edited%1").arg(round)) ||
                !page.draftOf(QStringLiteral(" again%1").arg(round))) {
                return std::nullopt;
            }
            page.startSave(false);
            page.finishSave();
            const Footprint shown = settledFootprint(page);
            std::fprintf(stderr, "%s: round %d, %s shown: renderer %.0f MiB\n", mode, round, qPrintable(name),
                         shown.rendererMiB);
            seen.largest.mainMiB = std::max(seen.largest.mainMiB, shown.mainMiB);
            seen.largest.rendererMiB = std::max(seen.largest.rendererMiB, shown.rendererMiB);
            seen.largest.webMiB = std::max(seen.largest.webMiB, shown.webMiB);
        }
        if (!page.show(QStringLiteral("Big.docx"))) {
            return std::nullopt;
        }
        seen.after = settledFootprint(page);
        std::fprintf(stderr,
                     "%s: round %d, large documents shown (highest yet): main %.0f MiB, renderer %.0f MiB, web processes %.0f MiB\n"
                     "%s: round %d, letter after them:                   main %.0f MiB, renderer %.0f MiB, web processes %.0f MiB "
                     "(renderer %.2fx, web processes %.2fx the fresh start's)\n",
                     mode, round, seen.largest.mainMiB, seen.largest.rendererMiB, seen.largest.webMiB, mode, round,
                     seen.after.mainMiB, seen.after.rendererMiB, seen.after.webMiB,
                     seen.after.rendererMiB / seen.fresh.rendererMiB, seen.after.webMiB / seen.fresh.webMiB);
    }
    return seen;
}

// The application as it is (a fresh page after a large document) beside one renderer for every
// document (as before), each beside its own fresh start, in one run.
void memoryOfALetterAfterLargeDocuments(benchmark::State& state) {
    for (auto _ : state) {
        // The application as it is first, so that its main process starts as the application does.
        const std::optional<LetterAfterLargeDocuments> made = letterAfterLargeDocuments(true);
        const std::optional<LetterAfterLargeDocuments> kept = letterAfterLargeDocuments(false);
        if (!kept || !made) {
            state.SkipWithError("a document was not shown or edited");
            break;
        }
        state.counters["main_fresh_MiB"] = made->fresh.mainMiB;
        state.counters["main_after_MiB"] = made->after.mainMiB;
        state.counters["renderer_fresh_MiB"] = made->fresh.rendererMiB;
        state.counters["renderer_large_MiB"] = made->largest.rendererMiB;
        state.counters["renderer_after_MiB"] = made->after.rendererMiB;
        state.counters["renderer_after_to_fresh"] = made->after.rendererMiB / made->fresh.rendererMiB;
        state.counters["web_fresh_MiB"] = made->fresh.webMiB;
        state.counters["web_after_MiB"] = made->after.webMiB;
        state.counters["web_after_to_fresh"] = made->after.webMiB / made->fresh.webMiB;
        // One renderer for every document, as before.
        state.counters["one_renderer_after_MiB"] = kept->after.rendererMiB;
        state.counters["one_renderer_after_to_fresh"] = kept->after.rendererMiB / kept->fresh.rendererMiB;
        state.counters["one_renderer_web_after_to_fresh"] = kept->after.webMiB / kept->fresh.webMiB;
    }
}

BENCHMARK(memoryOfALetterAfterLargeDocuments)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace brimvale
