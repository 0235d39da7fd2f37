/*
 * Maps an app id to a supported application, and the labels of its controls to one voice
 * operation. Each application has a phrase list, turned on first use into a hash from normalized
 * phrase to operation. Labels go through the same normalize before the lookup, so both sides must
 * keep using it. The lookup matches whole labels only, and labels that point to different
 * operations give no answer.
 */
#include "sharing/assistant/app_voice_action_matcher.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <utility>
#include <vector>

namespace brimvale {
namespace {

using Operation = RemoteAppAction::Operation;
using Application = AppVoiceActionMatcher::Application;

struct PhraseRow {
    Operation operation;
    std::vector<const char*> phrases;
};

const std::vector<PhraseRow>& rowsOf(Application application) {
    // Phrases may be written here as the app shows them, since buildTable normalizes them. A
    // phrase listed under two operations of one application would keep only the later one.
    static const std::vector<PhraseRow> chatGPT = {
        {Operation::startDictation, {"Dictate", "Start dictation", "听写", "开始听写", "開始聽寫", "聽寫"}},
        {Operation::stopDictation, {"Stop dictation", "停止听写", "结束听写", "停止聽寫", "結束聽寫"}},
        {Operation::startVoiceChat,
         {"Start new voice chat", "Start voice chat", "Start voice mode", "Use voice mode", "开始语音聊天",
          "开始新的语音聊天", "開始語音聊天", "開始新的語音聊天"}},
        {Operation::endVoiceChat,
         {"End voice chat", "Stop voice chat", "End voice mode", "Exit voice mode", "End voice conversation",
          "结束语音聊天", "停止语音聊天", "退出语音模式", "結束語音聊天", "停止語音聊天", "退出語音模式"}},
    };
    static const std::vector<PhraseRow> claude = {
        {Operation::startDictation, {"Dictate"}},
        {Operation::stopDictation, {"Finish dictation", "Stop dictation"}},
        {Operation::startVoiceChat, {"Use voice mode"}},
    };
    static const std::vector<PhraseRow> antigravity = {
        {Operation::startDictation, {"Record voice memo", "Record Audio"}},
        {Operation::stopDictation, {"Stop recording"}},
        {Operation::startVoiceChat, {"Start Voice mode"}},
        {Operation::endVoiceChat, {"End Voice mode"}},
    };
    switch (application) {
    case Application::chatGPT: return chatGPT;
    case Application::claude: return claude;
    case Application::antigravity: return antigravity;
    }
    return chatGPT;
}

QHash<QString, Operation> buildTable(Application application) {
    QHash<QString, Operation> table;
    for (const PhraseRow& row : rowsOf(application)) {
        for (const char* phrase : row.phrases) {
            table.insert(AppVoiceActionMatcher::normalize(QString::fromUtf8(phrase)), row.operation);
        }
    }
    return table;
}

const QHash<QString, Operation>& tableOf(Application application) {
    // Function-local statics are built once, even when several threads arrive together, and are
    // only read afterwards.
    static const QHash<QString, Operation> chatGPT = buildTable(Application::chatGPT);
    static const QHash<QString, Operation> claude = buildTable(Application::claude);
    static const QHash<QString, Operation> antigravity = buildTable(Application::antigravity);
    switch (application) {
    case Application::chatGPT: return chatGPT;
    case Application::claude: return claude;
    case Application::antigravity: return antigravity;
    }
    return chatGPT;
}

}  // namespace

// The comparison is exact, case included. Two ids share the chatGPT phrases, and an unknown id
// gives nothing.
std::optional<Application> AppVoiceActionMatcher::application(const QString& bundleIdentifier) {
    if (bundleIdentifier == QLatin1String("com.openai.codex") || bundleIdentifier == QLatin1String("com.openai.chat")) {
        return Application::chatGPT;
    }
    if (bundleIdentifier == QLatin1String("com.anthropic.claudefordesktop")) {
        return Application::claude;
    }
    if (bundleIdentifier == QLatin1String("com.google.antigravity")) {
        return Application::antigravity;
    }
    return std::nullopt;
}

QString AppVoiceActionMatcher::normalize(const QString& label) {
    // Diacritics go with the combining marks of the decomposed form.
    const QString decomposed = label.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    // This relies on the decomposition above: "á" has become "a" followed by a combining accent,
    // and only the accent is dropped.
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing) {
            continue;
        }
        folded.append(c);
    }
    folded = folded.toCaseFolded();
    // Separators become spaces before the split, so "Start-Voice_MODE " ends as "start voice mode"
    // with no space at either end.
    folded.replace(QLatin1Char('-'), QLatin1Char(' '));
    folded.replace(QLatin1Char('_'), QLatin1Char(' '));
    return folded.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).join(QLatin1Char(' '));
}

std::optional<Operation> AppVoiceActionMatcher::operation(const QStringList& labels, Application application,
                                                          bool stopEndsVoiceChat) {
    const QHash<QString, Operation>& table = tableOf(application);
    // A set, so that two labels for the same operation, such as one in Chinese and one in English,
    // count once.
    QSet<int> found;
    for (const QString& label : labels) {
        const QString normalized = normalize(label);
        if (const auto hit = table.constFind(normalized); hit != table.constEnd()) {
            found.insert(static_cast<int>(*hit));
        }
        // A bare "stop" is in no table because it does not say what it stops. The caller's flag
        // settles that, and for claude this is the only way to reach endVoiceChat, as its table
        // has no row for it.
        if (application == Application::claude && stopEndsVoiceChat && normalized == QLatin1String("stop")) {
            found.insert(static_cast<int>(Operation::endVoiceChat));
        }
    }
    // Zero means no label was recognised; two or more means they disagree, as "Dictate" beside
    // "Stop dictation" does.
    if (found.size() != 1) {
        return std::nullopt;
    }
    return static_cast<Operation>(*found.begin());
}

bool AppVoiceActionMatcher::hasVoiceModeControls(const QStringList& labels) {
    QSet<QString> normalized;
    for (const QString& label : labels) {
        normalized.insert(normalize(label));
    }
    // The literals must be in normalized form, lower case with single spaces, or they would never
    // match. Either state of the microphone toggle will do, but the audio settings label has to be
    // there as well.
    return (normalized.contains(QStringLiteral("turn on microphone")) ||
            normalized.contains(QStringLiteral("turn off microphone"))) &&
           normalized.contains(QStringLiteral("audio settings"));
}

}  // namespace brimvale
