/*
 * Holds the terminal's projects, tabs and split panes as values and converts them to and from the
 * JSON layout file. A layout wraps a pointer to a const node; its methods recurse by wrapping a
 * child node in a temporary layout, and the editing ones return a new tree and leave the old one
 * as it was. Encoding and decoding walk the same tree through the public accessors and factories.
 * Decoding throws at the first missing or malformed value it needs, before any state is returned,
 * so a caller gets the whole state or none.
 */
#include "terminal/workspace/terminal_layout.h"

#include "core/json_error.h"
#include "core/json_reader.h"

#include <algorithm>

namespace brimvale {

// One struct serves both kinds. A pane has a paneID and no children; a split has both children and
// leaves paneID null. A null `first` is what marks a pane.
struct TerminalLayout::Node {
    QUuid paneID;
    Split split;
    std::shared_ptr<const Node> first;
    std::shared_ptr<const Node> second;
};

// A pane's child pointers are null, and a layout around a null node would crash in isPane(), so a
// pane returns itself here and in second().
TerminalLayout TerminalLayout::first() const {
    return isPane() ? *this : TerminalLayout(node_->first);
}

TerminalLayout TerminalLayout::second() const {
    return isPane() ? *this : TerminalLayout(node_->second);
}

TerminalLayout TerminalLayout::pane(const QUuid& id) {
    auto node = std::make_shared<Node>();
    node->paneID = id;
    // The pointer becomes one to const here and no writable one remains, so copies can share the
    // node without ever seeing it change.
    return TerminalLayout(std::move(node));
}

TerminalLayout TerminalLayout::split(const QUuid& id, TerminalSplitDirection direction, double fraction,
                                     const TerminalLayout& first, const TerminalLayout& second) {
    auto node = std::make_shared<Node>();
    node->split = Split{id, direction, fraction};
    // Takes the children's nodes, not copies of them, so a new parent costs one node however large
    // its subtrees are.
    node->first = first.node_;
    node->second = second.node_;
    return TerminalLayout(std::move(node));
}

bool TerminalLayout::isPane() const {
    return node_->first == nullptr;
}

QUuid TerminalLayout::paneID() const {
    return isPane() ? node_->paneID : QUuid();
}

std::optional<TerminalLayout::Split> TerminalLayout::splitNode() const {
    if (isPane()) {
        return std::nullopt;
    }
    return node_->split;
}

// Depth first, first child before second: a beside a split of b over c gives a, b, c.
std::vector<QUuid> TerminalLayout::paneIDs() const {
    if (isPane()) {
        return {node_->paneID};
    }
    auto ids = TerminalLayout(node_->first).paneIDs();
    const auto more = TerminalLayout(node_->second).paneIDs();
    ids.insert(ids.end(), more.begin(), more.end());
    return ids;
}

// Along the split's direction the children's sizes and the divider add up; across it the larger
// child decides. Two panes side by side need 148 + 7 + 148 = 303 by 100, and one above the other
// 148 by 100 + 7 + 100 = 207.
TerminalLayout::Size TerminalLayout::minimumSize() const {
    if (isPane()) {
        return {kMinimumPaneWidth, kMinimumPaneHeight};
    }
    const Size a = TerminalLayout(node_->first).minimumSize();
    const Size b = TerminalLayout(node_->second).minimumSize();
    if (node_->split.direction == TerminalSplitDirection::right) {
        return {a.width + kDividerThickness + b.width, std::max(a.height, b.height)};
    }
    return {std::max(a.width, b.width), a.height + kDividerThickness + b.height};
}

// The pane found is replaced by a new split with the old pane first, the new one second and half
// the space each. The splits above it are rebuilt with their own IDs, so IDs held elsewhere still
// match. An unknown pane ID gives an equal tree.
TerminalLayout TerminalLayout::splittingPane(const QUuid& paneID, TerminalSplitDirection direction,
                                             const QUuid& newPaneID) const {
    if (isPane()) {
        if (node_->paneID != paneID) {
            return *this;
        }
        return split(QUuid::createUuid(), direction, 0.5, *this, pane(newPaneID));
    }
    return split(node_->split.id, node_->split.direction, node_->split.fraction,
                 TerminalLayout(node_->first).splittingPane(paneID, direction, newPaneID),
                 TerminalLayout(node_->second).splittingPane(paneID, direction, newPaneID));
}

// No value means that no pane is left. A split that loses one child is replaced by the other, and
// its own ID and fraction go with it: removing b from a beside (b over c) gives a beside c.
std::optional<TerminalLayout> TerminalLayout::removingPane(const QUuid& paneID) const {
    if (isPane()) {
        return node_->paneID == paneID ? std::nullopt : std::optional<TerminalLayout>(*this);
    }
    const auto first = TerminalLayout(node_->first).removingPane(paneID);
    const auto second = TerminalLayout(node_->second).removingPane(paneID);
    if (first && second) {
        return split(node_->split.id, node_->split.direction, node_->split.fraction, *first, *second);
    }
    // At least one side is empty here. If both are, `second` is returned and passes the empty
    // result up.
    return first ? first : second;
}

// Only the split with this ID changes, and the value is held between the two limits: 1.2 is stored
// as 0.95 and 0.01 as 0.05. Its children are reused as they are. An unknown ID gives an equal
// tree.
TerminalLayout TerminalLayout::settingFraction(const QUuid& splitID, double fraction) const {
    if (isPane()) {
        return *this;
    }
    if (node_->split.id == splitID) {
        return split(node_->split.id, node_->split.direction, std::clamp(fraction, kMinimumFraction, kMaximumFraction),
                     TerminalLayout(node_->first), TerminalLayout(node_->second));
    }
    return split(node_->split.id, node_->split.direction, node_->split.fraction,
                 TerminalLayout(node_->first).settingFraction(splitID, fraction),
                 TerminalLayout(node_->second).settingFraction(splitID, fraction));
}

bool TerminalLayout::operator==(const TerminalLayout& other) const {
    // Copies of one layout share their node, so they compare equal without a walk through the
    // tree.
    if (node_ == other.node_) {
        return true;
    }
    if (isPane() != other.isPane()) {
        return false;
    }
    if (isPane()) {
        return node_->paneID == other.node_->paneID;
    }
    const Split& a = node_->split;
    const Split& b = other.node_->split;
    // Split IDs count too, so two trees of the same shape and panes differ if their splits were
    // made separately. Fractions are compared exactly.
    return a.id == b.id && a.direction == b.direction && a.fraction == b.fraction &&
           TerminalLayout(node_->first) == TerminalLayout(other.node_->first) &&
           TerminalLayout(node_->second) == TerminalLayout(other.node_->second);
}

TerminalTab TerminalTab::make() {
    // Made first because it is used twice: the focused pane must be the one in the layout.
    const QUuid pane = QUuid::createUuid();
    return {QUuid::createUuid(), std::nullopt, TerminalLayout::pane(pane), pane};
}

const TerminalTab* TerminalProject::selectedTab() const {
    // Borrows the other overload's search, which only reads, and the result becomes const again on
    // return.
    return const_cast<TerminalProject*>(this)->selectedTab();
}

// An ID that names no tab falls back to the first one, so only a project without tabs gives null.
// The pointer leads into `tabs` and must not be kept once tabs are added or removed.
TerminalTab* TerminalProject::selectedTab() {
    if (tabs.empty()) {
        return nullptr;
    }
    if (selectedTabID) {
        for (TerminalTab& tab : tabs) {
            if (tab.id == *selectedTabID) {
                return &tab;
            }
        }
    }
    return &tabs.front();
}

const TerminalProject* TerminalWorkspaceState::selectedProject() const {
    return const_cast<TerminalWorkspaceState*>(this)->selectedProject();
}

// Follows the same rule as selectedTab(): a stale ID gives the first project, and the pointer
// holds only while `projects` is unchanged.
TerminalProject* TerminalWorkspaceState::selectedProject() {
    if (projects.empty()) {
        return nullptr;
    }
    if (selectedProjectID) {
        for (TerminalProject& project : projects) {
            if (project.id == *selectedProjectID) {
                return &project;
            }
        }
    }
    return &projects.front();
}

// QUuid writes lower-case digits, while the file's form is upper case.
QString uppercaseUuid(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

namespace {

QUuid readUuid(const nlohmann::json& object, std::string_view key) {
    const QString text = json::required<QString>(object, key);
    const QUuid id = QUuid::fromString(text);
    // fromString() gives a null ID for malformed text but also accepts braces. The length admits
    // only the plain form, 32 digits and 4 hyphens; the braced form has 38 characters and is
    // refused.
    if (id.isNull() || text.size() != 36) {
        throw json::JsonError(std::string(key), QStringLiteral("is not a valid UUID."));
    }
    return id;
}

// A missing member is fine, but one that is present must hold a valid UUID or the whole read
// fails.
std::optional<QUuid> readOptionalUuid(const nlohmann::json& object, std::string_view key) {
    if (json::optionalMember(object, key) == nullptr) {
        return std::nullopt;
    }
    return readUuid(object, key);
}

// Bounds the recursion in decodeLayout(). The root has depth 0, so splits at depths 0 to 64 are
// read and one at 65 is refused; a pane is accepted at depth 65, since it goes no deeper.
constexpr int kDeepestLayout = 64;

nlohmann::json encodeLayout(const TerminalLayout& layout) {
    if (layout.isPane()) {
        // The doubled braces matter: nlohmann makes an object from a list of pairs that start with
        // a string, while a single pair in one set of braces would become an array of two.
        return {{"pane", {{"_0", uppercaseUuid(layout.paneID())}}}};
    }
    const auto split = *layout.splitNode();
    nlohmann::json node = nlohmann::json::object();
    node["id"] = uppercaseUuid(split.id);
    node["direction"] = split.direction == TerminalSplitDirection::right ? "right" : "down";
    node["fraction"] = split.fraction;
    node["first"] = encodeLayout(layout.first());
    node["second"] = encodeLayout(layout.second());
    return {{"split", node}};
}

TerminalLayout decodeLayout(const nlohmann::json& value, int depth) {
    json::requireObject(value, "layout");
    const bool hasPane = value.contains("pane");
    const bool hasSplit = value.contains("split");
    // Equal means both keys or neither. Exactly one must name the kind; other keys are ignored.
    if (hasPane == hasSplit) {
        throw json::JsonError(QStringLiteral("Invalid number of keys found, expected one."));
    }
    if (hasPane) {
        return TerminalLayout::pane(readUuid(json::requireObject(value["pane"], "pane"), "_0"));
    }
    if (depth > kDeepestLayout) {
        throw json::JsonError(QStringLiteral("The layout is nested too deeply."));
    }
    const nlohmann::json& split = json::requireObject(value["split"], "split");
    const auto direction = json::required<std::string>(split, "direction");
    // Checked before the call below, where anything other than "right" is taken as down.
    if (direction != "right" && direction != "down") {
        throw json::JsonError("direction", QStringLiteral("is not valid."));
    }
    return TerminalLayout::split(readUuid(split, "id"),
                                 direction == "right" ? TerminalSplitDirection::right : TerminalSplitDirection::down,
                                 json::required<double>(split, "fraction"),
                                 decodeLayout(json::requiredMember(split, "first"), depth + 1),
                                 decodeLayout(json::requiredMember(split, "second"), depth + 1));
}

}  // namespace

QByteArray encodeTerminalLayoutFile(const TerminalWorkspaceState& state) {
    nlohmann::json root = nlohmann::json::object();
    nlohmann::json projects = nlohmann::json::array();
    for (const TerminalProject& project : state.projects) {
        nlohmann::json p = nlohmann::json::object();
        p["id"] = uppercaseUuid(project.id);
        p["directory"] = project.directory.toString(QUrl::FullyEncoded);
        nlohmann::json tabs = nlohmann::json::array();
        for (const TerminalTab& tab : project.tabs) {
            nlohmann::json t = nlohmann::json::object();
            t["id"] = uppercaseUuid(tab.id);
            // Optional values that are not set leave their key out instead of writing null, here
            // and for the selected IDs.
            if (tab.name) {
                t["name"] = *tab.name;
            }
            t["layout"] = encodeLayout(tab.layout);
            t["focusedPaneID"] = uppercaseUuid(tab.focusedPaneID);
            tabs.push_back(std::move(t));
        }
        p["tabs"] = std::move(tabs);
        if (project.selectedTabID) {
            p["selectedTabID"] = uppercaseUuid(*project.selectedTabID);
        }
        projects.push_back(std::move(p));
    }
    root["projects"] = std::move(projects);
    if (state.selectedProjectID) {
        root["selectedProjectID"] = uppercaseUuid(*state.selectedProjectID);
    }
    // "/" appears only inside strings in JSON, so escaping every one is the encoder's form.
    QByteArray bytes = QByteArray::fromStdString(root.dump());
    // A backslash in front of a slash survives: dump() writes the pair as \\/ and this makes it
    // \\\/, which reads back as the same two characters.
    bytes.replace("/", "\\/");
    return bytes;
}

TerminalWorkspaceState decodeTerminalLayoutFile(const QByteArray& bytes) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(bytes.begin(), bytes.end());
    } catch (const nlohmann::json::exception&) {
        throw json::JsonError(QStringLiteral("The data couldn't be read because it isn't in the correct format."));
    }
    json::requireObject(root, "");
    TerminalWorkspaceState state;
    const nlohmann::json& projects = json::requireArray(json::requiredMember(root, "projects"), "projects");
    for (const nlohmann::json& p : projects) {
        json::requireObject(p, "projects");
        TerminalProject project;
        project.id = readUuid(p, "id");
        // Strict mode makes a badly encoded URL invalid instead of repairing it, and the next
        // check then refuses it. A valid URL of another scheme, such as https, is refused there as
        // well.
        project.directory = QUrl(json::required<QString>(p, "directory"), QUrl::StrictMode);
        if (!project.directory.isValid() || !project.directory.isLocalFile()) {
            throw json::JsonError("directory", QStringLiteral("is not a valid file URL."));
        }
        for (const nlohmann::json& t : json::requireArray(json::requiredMember(p, "tabs"), "tabs")) {
            json::requireObject(t, "tabs");
            TerminalTab tab;
            tab.id = readUuid(t, "id");
            tab.name = json::optional<QString>(t, "name");
            tab.layout = decodeLayout(json::requiredMember(t, "layout"), 0);
            tab.focusedPaneID = readUuid(t, "focusedPaneID");
            project.tabs.push_back(std::move(tab));
        }
        // Not matched against the tabs just read; selectedTab() copes with an ID that names none
        // of them. The same holds for the selected project.
        project.selectedTabID = readOptionalUuid(p, "selectedTabID");
        state.projects.push_back(std::move(project));
    }
    state.selectedProjectID = readOptionalUuid(root, "selectedProjectID");
    return state;
}

}  // namespace brimvale
