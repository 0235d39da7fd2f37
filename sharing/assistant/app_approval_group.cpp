/*
 * Recognises approval buttons by their labels and finds the prompt around a button in the
 * accessibility tree. context() climbs from the button and asks snapshot() about each ancestor;
 * the first that reads as a complete prompt becomes the card. A snapshot holds the texts and
 * control labels under the card, and contextID() hashes such lists into an identifier. Labels are
 * compared after normalized(), in the table as in the lookups. The tree reads are bounded in time,
 * and snapshot() in size too, and a read that hits a bound gives no result rather than a partial
 * one.
 */
#include "sharing/assistant/app_approval_group.h"

#include "core/text_measures.h"
#include "platform/crypto/sha256.h"
#include "sharing/assistant/app_voice_action_matcher.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

namespace brimvale {
namespace {

using Operation = RemoteAppAction::Operation;

// Built once, on first use. The keys go through normalized() like the labels looked up later, so a
// new row can be written as the button shows it.
const QHash<QString, Operation>& approvalTable() {
    static const QHash<QString, Operation> table = [] {
        const std::vector<std::pair<Operation, std::vector<const char*>>> rows = {
            {Operation::allow, {"Allow", "允许", "允許"}},
            {Operation::allowOnce, {"Allow once", "Allow this time", "允许一次", "仅允许一次", "允許一次", "僅允許一次"}},
            {Operation::allowConversation,
             {"Allow this conversation", "Allow for this chat", "允许此对话", "允许本次对话", "本次对话允许", "允許此對話"}},
            {Operation::allowAlways, {"Always allow", "始终允许", "总是允许", "一律允許", "始終允許"}},
            {Operation::allowAllEdits, {"Allow all edits", "允许所有编辑", "允許所有編輯"}},
            {Operation::allowSimilarCommands, {"Allow similar commands", "允许类似命令", "允許類似命令"}},
            {Operation::allowForSite, {"Allow for this site", "允许此网站", "允許此網站"}},
            {Operation::allowAllSites, {"Allow all relevant sites", "允许所有相关网站", "允許所有相關網站"}},
            {Operation::allowAlwaysApp, {"Always allow this app", "始终允许此应用", "始終允許此應用程式"}},
            {Operation::allowLowRiskTools, {"Allow low-risk tools", "允许低风险工具", "允許低風險工具"}},
            {Operation::approvalOptions, {"Approval options", "授权选项", "批准选项", "核准選項", "授權選項"}},
        };
        QHash<QString, Operation> built;
        for (const auto& [operation, labels] : rows) {
            for (const char* label : labels) {
                built.insert(AppApprovalGroup::normalized(QString::fromUtf8(label)), operation);
            }
        }
        return built;
    }();
    return table;
}

// Roles that end the climb in context(). A scroll area ends it but is missing from the list below,
// so a card may still contain one.
const QStringList kCardSearchStops{QStringLiteral("AXWindow"), QStringLiteral("AXWebArea"), QStringLiteral("AXScrollArea")};
const QStringList kSnapshotAborts{QStringLiteral("AXWindow"), QStringLiteral("AXWebArea"), QStringLiteral("AXOutline"),
                                  QStringLiteral("AXTable"),  QStringLiteral("AXRow"),     QStringLiteral("AXMenuBar"),
                                  QStringLiteral("AXMenu")};
const QStringList kControlRoles{QStringLiteral("AXButton"), QStringLiteral("AXPopUpButton"), QStringLiteral("AXMenuItem")};
const QStringList kSnapshotSkippedRoles{QStringLiteral("AXTextField"), QStringLiteral("AXTextArea"), QStringLiteral("AXImage")};

}  // namespace

// Drops case, extra white space and trailing key hints: "Allow  Once ↵" becomes "allow once". Each
// suffix is tried once, in list order, so "allow esc ↵" loses the arrow first and then "esc".
QString AppApprovalGroup::normalized(const QString& label) {
    static const QStringList suffixes{QStringLiteral("↵"), QStringLiteral("⏎"),     QStringLiteral("↩"),
                                      QStringLiteral("return"), QStringLiteral("enter"), QStringLiteral("esc")};
    QString text = label.trimmed().toLower();
    for (const QString& suffix : suffixes) {
        if (text.endsWith(suffix)) {
            text.chop(suffix.size());
            text = text.trimmed();
        }
    }
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).join(QLatin1Char(' '));
}

// Several labels may agree, but not differ: "Allow once" with "Allow this time" gives allowOnce,
// while "Allow" with "Always allow" gives nothing. Unknown labels are passed over.
std::optional<Operation> AppApprovalGroup::operation(const QStringList& labels) {
    const auto& table = approvalTable();
    QSet<int> found;
    for (const QString& label : labels) {
        if (const auto hit = table.constFind(normalized(label)); hit != table.constEnd()) {
            found.insert(static_cast<int>(*hit));
        }
    }
    if (found.size() != 1) {
        return std::nullopt;
    }
    return static_cast<Operation>(*found.begin());
}

bool AppApprovalGroup::containsDenyLabel(const QStringList& labels) {
    // Both the straight and the curly apostrophe are listed, since normalized() leaves them as
    // they are.
    static const QSet<QString> deny{QStringLiteral("deny"),  QStringLiteral("reject"), QStringLiteral("don't allow"),
                                    QStringLiteral("don’t allow"), QStringLiteral("拒绝"), QStringLiteral("拒絕"),
                                    QStringLiteral("不允许"), QStringLiteral("不允許")};
    for (const QString& label : labels) {
        if (deny.contains(normalized(label))) {
            return true;
        }
    }
    return false;
}

QStringList AppApprovalGroup::labels(const AccessibleElement& element) const {
    QStringList result = helpers_.accessibilityLabels(element);
    if (helpers_.roleOf(element) == QStringLiteral("AXStaticText")) {
        if (const auto value = accessibleAs<QString>(helpers_.accessibility().attribute(element, QStringLiteral("AXValue")))) {
            result << *value;
        }
    }
    return result;
}

bool AppApprovalGroup::isEnabled(const AccessibleElement& element) const {
    return helpers_.boolAttribute(QStringLiteral("AXEnabled"), element);
}

// Walks the subtree depth first with its own stack and returns a result only for a whole prompt:
// the button, a usable deny control and some text must all turn up. The last child is popped
// first, so text isn't in reading order, but an unchanged tree gives the same order each time,
// which comparing snapshots relies on.
std::optional<AppApprovalGroup::Snapshot> AppApprovalGroup::snapshot(const AccessibleElement& card,
                                                                    const AccessibleElement& button, int limit) const {
    const double deadline = systemUptime() + 0.35;
    std::vector<std::pair<AccessibleElement, int>> stack{{card, 0}};
    std::unordered_set<AccessibleElement, AccessibleElementHash> visited;
    Snapshot snapshot;
    bool buttonSeen = false;
    bool denySeen = false;
    qsizetype textBytes = 0;
    while (!stack.empty()) {
        const auto [element, depth] = stack.back();
        stack.pop_back();
        if (visited.contains(element)) {
            continue;
        }
        // With a limit of 120, the 121st distinct element ends the walk. Elements seen before are
        // skipped above and don't count again. The card has depth 0, and depth 11 is the last one
        // accepted.
        if (systemUptime() >= deadline || static_cast<int>(visited.size()) >= limit || depth > 11) {
            return std::nullopt;
        }
        const auto node = helpers_.readActionNode(element, false);
        if (!node) {
            return std::nullopt;
        }
        visited.insert(element);
        // Comes before the role check, so a hidden menu or table is skipped with its subtree
        // instead of failing the card.
        if (node->hidden) {
            continue;
        }
        if (kSnapshotAborts.contains(node->role)) {
            return std::nullopt;
        }
        if (element == button) {
            buttonSeen = true;
        }
        if (kControlRoles.contains(node->role)) {
            const QStringList controlLabels = labels(element);
            // A subtree that takes in a voice control isn't accepted as a prompt's card.
            if (AppVoiceActionMatcher::operation(controlLabels, AppVoiceActionMatcher::Application::chatGPT, false)) {
                return std::nullopt;
            }
            snapshot.controls << controlLabels;
            // Labels are recorded for disabled or zero-sized controls too, but only an enabled
            // deny control with a real size counts as proof of a prompt.
            if (node->frame && node->frame->width() > 0 && node->frame->height() > 0 && isEnabled(element) &&
                containsDenyLabel(controlLabels)) {
                denySeen = true;
            }
            continue;
        }
        if (node->role == QLatin1String("AXStaticText")) {
            for (const QString& label : labels(element)) {
                if (!label.trimmed().isEmpty()) {
                    snapshot.text << label;
                    textBytes += text::utf8Length(label);
                }
            }
            if (textBytes > 16384) {
                return std::nullopt;
            }
            continue;
        }
        // Text fields and images add nothing, so typing into a field inside the card doesn't by
        // itself change the snapshot.
        if (kSnapshotSkippedRoles.contains(node->role)) {
            continue;
        }
        if (node->children.size() >= 33) {
            return std::nullopt;
        }
        for (const AccessibleElement& child : node->children) {
            stack.emplace_back(child, depth + 1);
        }
    }
    // The time is checked once more because the last reads may have run past the deadline after
    // the check in the loop.
    if (buttonSeen && denySeen && !snapshot.text.isEmpty() && systemUptime() < deadline) {
        return snapshot;
    }
    return std::nullopt;
}

// Tries up to seven ancestors, nearest first, so the card is the smallest one that passes. If the
// parent holds only the buttons, its snapshot fails for lack of text and the next ancestor is
// tried. The 0.6 s limit is checked between steps, so a snapshot begun just before it can still
// use its own 0.35 s.
std::optional<AppApprovalContext> AppApprovalGroup::context(const AccessibleElement& button) const {
    const double start = systemUptime();
    AccessibleElement current = button;
    for (int step = 0; step < 7 && systemUptime() - start < 0.6; ++step) {
        const auto parent = helpers_.elementAttribute(current, QStringLiteral("AXParent"));
        if (!parent) {
            return std::nullopt;
        }
        const auto role = helpers_.roleOf(*parent);
        if (!role || kCardSearchStops.contains(*role)) {
            return std::nullopt;
        }
        if (auto found = snapshot(*parent, button, kSnapshotLimit)) {
            return AppApprovalContext{*parent, button, std::move(*found)};
        }
        current = *parent;
    }
    return std::nullopt;
}

// The JSON array keeps the four parts apart, and the NUL keeps the labels apart within a part: "a
// b" and the pair "a", "b" hash differently. The order of the labels counts, and so does the
// card's hash, so equal wording in another card can still give another identifier.
QString AppApprovalGroup::contextID(const QString& salt, const AccessibleElement& card, const QStringList& text,
                                    const QStringList& controls) {
    const QChar nul(u'\0');
    const nlohmann::json list = nlohmann::json::array(
        {salt.toStdString(), std::to_string(AccessibleElementHash{}(card)), text.join(nul).toStdString(),
         controls.join(nul).toStdString()});
    const std::string encoded = list.dump();
    return Sha256::hexDigest(QByteArray::fromStdString(encoded));
}

}  // namespace brimvale
