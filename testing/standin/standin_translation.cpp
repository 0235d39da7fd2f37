/*
 * Answers chat-completion requests by taking a fixed Chinese prompt apart and calling a translator
 * function. A POST passes the content-type and JSON checks, then answer() has promptOf() check the
 * body, cuts out the two language names and the text, and wraps the translation in a reply.
 * kLanguages joins the three ways a language is named here: code, prompt name and Apertium code.
 * The static functions stand apart from the routes: they run the apertium program and work out a
 * text's language, and fit the translator and pairs arguments.
 */
#include "testing/standin/standin_translation.h"

#include <QProcess>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>
#include <map>
#include <utility>

namespace brimvale::testing {
namespace {

// A prompt is start, source name (may be empty), middle, target name, instruction, text.
// "请将以下英语文本翻译为德语" followed by the instruction asks for en to de.
constexpr char kPromptStart[] = "请将以下";
constexpr char kPromptMiddle[] = "文本翻译为";
constexpr char kPromptInstruction[] = "，直接输出翻译结果，不要进行任何解释。\n\n";

struct Language {
    const char* code;
    const char* promptName;
    const char* apertiumCode;
};

// Codes and prompt names are unique, so both lookups have one answer. Apertium codes are not: both
// Chinese entries use zho, so one mode can stand for two pairs.
constexpr Language kLanguages[] = {
    {"en", "英语", "eng"},   {"zh-Hans", "简体中文", "zho"}, {"zh-Hant", "繁体中文", "zho"},
    {"ja", "日语", "jpn"},   {"ko", "韩语", "kor"},          {"de", "德语", "deu"},
    {"fr", "法语", "fra"},   {"es", "西班牙语", "spa"},      {"pt", "葡萄牙语", "por"},
    {"ru", "俄语", "rus"},   {"ar", "阿拉伯语", "ara"},      {"it", "意大利语", "ita"},
    {"nl", "荷兰语", "nld"}, {"pl", "波兰语", "pol"},        {"ro", "罗马尼亚语", "ron"},
    {"sv", "瑞典语", "swe"}, {"tr", "土耳其语", "tur"},      {"hi", "印地语", "hin"},
    {"vi", "越南语", "vie"}, {"th", "泰语", "tha"},          {"id", "印尼语", "ind"},
    {"ms", "马来语", "msa"}, {"fil", "菲律宾语", "tgl"},
};

const Language* languageByName(const QString& name) {
    for (const Language& language : kLanguages) {
        if (name == QString::fromUtf8(language.promptName)) {
            return &language;
        }
    }
    return nullptr;
}

const Language* languageByCode(const QString& code) {
    for (const Language& language : kLanguages) {
        if (code == QLatin1String(language.code)) {
            return &language;
        }
    }
    return nullptr;
}

HttpResponse refusal(int status, const char* message) {
    return HttpResponse::json(status, {{"error", {{"message", message}}}});
}

// Whether the body is exactly what the client sends, apart from the prompt.
std::optional<QString> promptOf(const nlohmann::json& body) {
    // The null defaults make an absent member fail, since null equals neither 0, 4096 nor false.
    // chat_template_kwargs is compared whole, so one more key in it is a refusal.
    if (!body.is_object() || body.value("model", "") != "Rizuv-Uvidirivi-35B-A3B" ||
        body.value("temperature", nlohmann::json()) != 0 ||
        body.value("max_tokens", nlohmann::json()) != 4096 ||
        body.value("stream", nlohmann::json()) != false ||
        body.value("chat_template_kwargs", nlohmann::json()) != nlohmann::json{{"enable_thinking", false}}) {
        return std::nullopt;
    }
    const auto messages = body.find("messages");
    if (messages == body.end() || !messages->is_array() || messages->size() != 1) {
        return std::nullopt;
    }
    const nlohmann::json& message = messages->front();
    // The order matters: value() throws on a non-object, and [] on a const object must not be used
    // for a missing key.
    if (!message.is_object() || message.value("role", "") != "user" || !message.contains("content") ||
        !message["content"].is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(message["content"].get<std::string>());
}

HttpResponse answer(const nlohmann::json& request, const StandInTranslation::Translator& translator) {
    const std::optional<QString> prompt = promptOf(request);
    if (!prompt) {
        return refusal(400, "invalid_request");
    }
    const QString start = QString::fromUtf8(kPromptStart);
    const QString middle = QString::fromUtf8(kPromptMiddle);
    const QString instruction = QString::fromUtf8(kPromptInstruction);
    // The text comes last, so the first match is the prompt's own, and the same phrases inside the
    // text are not taken for it.
    const qsizetype middleAt = prompt->indexOf(middle);
    const qsizetype instructionAt = prompt->indexOf(instruction);
    // A missing instruction is -1, which is below every valid middleAt, so the last test refuses
    // it as well.
    if (!prompt->startsWith(start) || middleAt < 0 || instructionAt < middleAt) {
        return refusal(400, "invalid_prompt");
    }
    // With 英语 as the source, start takes 4 characters, middleAt is 6 and mid(4, 2) gives the name.
    // The target begins at 6 + 5 = 11, and an instructionAt of 13 leaves it 13 - 6 - 5 = 2
    // characters.
    const QString sourceName = prompt->mid(start.size(), middleAt - start.size());
    const QString targetName =
        prompt->mid(middleAt + middle.size(), instructionAt - middleAt - middle.size());
    const QString text = prompt->mid(instructionAt + instruction.size());
    const Language* target = languageByName(targetName);
    const Language* source = sourceName.isEmpty() ? nullptr : languageByName(sourceName);
    // source is nullptr both for no name and for an unknown one; only the second is refused, and
    // the first becomes "auto".
    if (target == nullptr || (!sourceName.isEmpty() && source == nullptr)) {
        return refusal(400, "unsupported_language");
    }
    // The prefix is 14 characters long and the status is the three after it. "standin-fault:abc"
    // gives 0 from toInt() and is translated like other text. The languages are checked first, so
    // a fault needs a valid prompt.
    if (text.startsWith(QLatin1String("standin-fault:"))) {
        const int status = text.mid(14, 3).toInt();
        if (status >= 100 && status <= 999) {
            return refusal(status, "fault");
        }
    }
    const std::optional<QString> translated =
        translator(source == nullptr ? QStringLiteral("auto") : QString::fromLatin1(source->code),
                   QString::fromLatin1(target->code), text);
    if (!translated) {
        return refusal(503, "pair_unavailable");
    }
    // The extra pair of braces makes choices an array with one object; without it the list would
    // become the object itself.
    nlohmann::json reply = {
        {"id", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()},
        {"object", "chat.completion"},
        {"model", "Rizuv-Uvidirivi-35B-A3B"},
        {"choices",
         {{{"index", 0},
           {"message", {{"role", "assistant"}, {"content", translated->toStdString()}}},
           {"finish_reason", "stop"}}}},
    };
    return HttpResponse::json(200, reply);
}

}  // namespace

// The handlers own the two functions and do not refer to this object. pairs() runs anew for each
// GET, and without it that path gets no route here.
StandInTranslation::StandInTranslation(StandInServer& server, Translator translator, Pairs pairs) {
    if (pairs) {
        server.route(
            "GET", QStringLiteral("/v1/translation/pairs"), [pairs = std::move(pairs)](const HttpRequest&) {
                nlohmann::json list = nlohmann::json::array();
                for (const auto& [source, target] : pairs()) {
                    list.push_back({{"source", source.toStdString()}, {"target", target.toStdString()}});
                }
                return HttpResponse::json(200, {{"pairs", list}});
            });
    }
    server.route("POST", QStringLiteral("/v1/chat/completions"),
                 [translator = std::move(translator)](const HttpRequest& request) {
                     // A prefix test, so a charset after the type is accepted.
                     if (!request.header("Content-Type").startsWith("application/json")) {
                         return refusal(415, "unsupported_media_type");
                     }
                     const std::optional<nlohmann::json> body = request.json();
                     if (!body) {
                         return refusal(400, "invalid_json");
                     }
                     return answer(*body, translator);
                 });
}

std::vector<std::pair<QString, QString>> StandInTranslation::apertiumPairs() {
    QProcess process;
    process.start(QStringLiteral("apertium"), {QStringLiteral("-l")});
    // waitForFinished() is also false when the program could not start, so a machine without
    // Apertium gives an empty list.
    if (!process.waitForFinished(30'000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        return {};
    }
    std::vector<std::pair<QString, QString>> pairs;
    static const QRegularExpression kMode(QStringLiteral("^([a-z]{3})-([a-z]{3})$"));
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        const auto mode = kMode.match(QString::fromUtf8(line.trimmed()));
        if (!mode.hasMatch()) {
            continue;
        }
        // Each mode is held against all ordered pairs of the table: "eng-zho" gives en to zh-Hans
        // and en to zh-Hant, and a mode with an unlisted code gives none.
        for (const Language& from : kLanguages) {
            for (const Language& to : kLanguages) {
                if (mode.captured(1) == QLatin1String(from.apertiumCode) &&
                    mode.captured(2) == QLatin1String(to.apertiumCode)) {
                    pairs.emplace_back(QString::fromLatin1(from.code), QString::fromLatin1(to.code));
                }
            }
        }
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

// Built from the table alone, so a name does not mean that the mode is installed. "auto" is not in
// the table and gives nullopt.
std::optional<QString> StandInTranslation::apertiumMode(const QString& source, const QString& target) {
    const Language* from = languageByCode(source);
    const Language* to = languageByCode(target);
    if (from == nullptr || to == nullptr) {
        return std::nullopt;
    }
    return QString::fromLatin1(from->apertiumCode) + QLatin1Char('-') + QString::fromLatin1(to->apertiumCode);
}

QString StandInTranslation::detect(const QString& text) {
    struct Script {
        char32_t from;
        char32_t to;
        const char* code;
    };
    // Kana before Han: Japanese text mixes both.
    static constexpr Script kScripts[] = {
        {0x3040, 0x30FF, "ja"}, {0xAC00, 0xD7AF, "ko"}, {0x1100, 0x11FF, "ko"}, {0x4E00, 0x9FFF, "zh-Hans"},
        {0x0400, 0x04FF, "ru"}, {0x0600, 0x06FF, "ar"}, {0x0E00, 0x0E7F, "th"}, {0x0900, 0x097F, "hi"},
    };
    const std::u32string letters = text.toStdU32String();
    // Scripts are the outer loop, so the order of kScripts decides, not that of the letters: 今日は
    // begins with Han, but its kana makes it ja. A single letter of a script is enough.
    for (const Script& script : kScripts) {
        for (const char32_t c : letters) {
            if (c >= script.from && c <= script.to) {
                return QString::fromLatin1(script.code);
            }
        }
    }
    static const std::map<QString, QStringList> kWords = {
        {QStringLiteral("en"),
         {"the", "and", "is", "are", "of", "to", "you", "this", "that", "with", "how", "what", "it"}},
        {QStringLiteral("es"),
         {"el", "la", "los", "las", "es", "y", "de", "que", "en", "un", "una", "por", "está", "cómo"}},
        {QStringLiteral("fr"),
         {"le", "la", "les", "et", "est", "des", "une", "que", "pour", "dans", "vous", "ce"}},
        {QStringLiteral("de"),
         {"der", "die", "das", "und", "ist", "nicht", "ein", "eine", "ich", "mit", "sie", "wie"}},
        {QStringLiteral("pt"),
         {"o", "os", "as", "e", "é", "do", "da", "não", "um", "uma", "para", "com", "você"}},
        {QStringLiteral("it"), {"il", "lo", "gli", "e", "è", "di", "che", "non", "un", "una", "per", "sono"}},
        {QStringLiteral("nl"),
         {"de", "het", "een", "en", "is", "van", "niet", "dat", "ik", "je", "met", "zijn"}},
    };
    const QStringList words =
        text.toLower().split(QRegularExpression(QStringLiteral("[^\\p{L}]+")), Qt::SkipEmptyParts);
    QString best = QStringLiteral("en");
    int bestCount = 0;
    // The map goes by code (de, en, es, fr, it, nl, pt) and only a higher count replaces the best,
    // so a tie stays with the earlier code: "la" alone counts 1 for es and for fr, and gives es. A
    // repeated word counts each time.
    for (const auto& [code, common] : kWords) {
        const auto count = std::count_if(words.begin(), words.end(),
                                         [&list = common](const QString& word) { return list.contains(word); });
        if (count > bestCount) {
            best = code;
            bestCount = static_cast<int>(count);
        }
    }
    return best;
}

std::optional<QString> StandInTranslation::apertium(const QString& requestedSource, const QString& target,
                                                    const QString& text) {
    const QString source = requestedSource == QLatin1String("auto") ? detect(text) : requestedSource;
    if (source == target) {
        return text;
    }
    const std::optional<QString> mode = apertiumMode(source, target);
    if (!mode) {
        return std::nullopt;
    }
    QProcess process;
    process.setProgram(QStringLiteral("apertium"));
    process.setArguments({*mode});
    process.start();
    if (!process.waitForStarted()) {
        return std::nullopt;
    }
    // Closing the channel tells apertium that its input has ended; otherwise it would wait for
    // more until the 60 seconds run out.
    process.write(text.toUtf8());
    process.closeWriteChannel();
    // A run that fails or takes too long gives nullopt, which answer() turns into a 503 when this
    // function is the translator.
    if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        process.kill();
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace brimvale::testing
