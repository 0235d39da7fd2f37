#pragma once

#include <QString>
#include <QUrl>
#include <QUuid>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace brimvale {

enum class TerminalSplitDirection { right, down };

// A tab's split tree: a pane, or a split with exactly two children. Nodes are immutable and
// shared between copies; every change builds new nodes along the changed path.
class TerminalLayout {
public:
    static constexpr double kMinimumFraction = 0.05;
    static constexpr double kMaximumFraction = 0.95;
    static constexpr double kMinimumPaneWidth = 148;
    static constexpr double kMinimumPaneHeight = 100;
    static constexpr double kDividerThickness = 7;

    struct Split {
        QUuid id;
        TerminalSplitDirection direction = TerminalSplitDirection::right;
        double fraction = 0.5;
    };
    struct Size {
        double width = 0;
        double height = 0;
        bool operator==(const Size&) const = default;
    };

    static TerminalLayout pane(const QUuid& id);
    static TerminalLayout split(const QUuid& id, TerminalSplitDirection direction, double fraction,
                                const TerminalLayout& first, const TerminalLayout& second);

    bool isPane() const;
    // The pane's ID; null for a split.
    QUuid paneID() const;
    // The split's values; nothing for a pane.
    std::optional<Split> splitNode() const;
    // The children of a split; a pane gives itself.
    TerminalLayout first() const;
    TerminalLayout second() const;

    std::vector<QUuid> paneIDs() const;
    Size minimumSize() const;
    TerminalLayout splittingPane(const QUuid& paneID, TerminalSplitDirection direction, const QUuid& newPaneID) const;
    std::optional<TerminalLayout> removingPane(const QUuid& paneID) const;
    TerminalLayout settingFraction(const QUuid& splitID, double fraction) const;

    bool operator==(const TerminalLayout& other) const;

private:
    struct Node;
    explicit TerminalLayout(std::shared_ptr<const Node> node) : node_(std::move(node)) {}
    std::shared_ptr<const Node> node_;
};

struct TerminalTab {
    QUuid id;
    std::optional<QString> name;
    TerminalLayout layout = TerminalLayout::pane(QUuid());
    QUuid focusedPaneID;
    bool operator==(const TerminalTab&) const = default;

    // A tab with one new pane, which has the focus.
    static TerminalTab make();
};

struct TerminalProject {
    QUuid id;
    // The folder as a file URL of its normalised path.
    QUrl directory;
    std::vector<TerminalTab> tabs;
    std::optional<QUuid> selectedTabID;
    bool operator==(const TerminalProject&) const = default;

    // The tab named by `selectedTabID`, else the first, else none.
    const TerminalTab* selectedTab() const;
    TerminalTab* selectedTab();
    QString path() const { return directory.toLocalFile(); }
};

struct TerminalWorkspaceState {
    std::vector<TerminalProject> projects;
    std::optional<QUuid> selectedProjectID;
    bool operator==(const TerminalWorkspaceState&) const = default;

    const TerminalProject* selectedProject() const;
    TerminalProject* selectedProject();
};

// The layout file: compact JSON, upper-case UUIDs, file URLs, "/" written as "\/" and panes as
// {"pane":{"_0":"<UUID>"}}. Reading throws json::JsonError on anything it cannot take whole.
QByteArray encodeTerminalLayoutFile(const TerminalWorkspaceState& state);
TerminalWorkspaceState decodeTerminalLayoutFile(const QByteArray& bytes);

QString uppercaseUuid(const QUuid& id);

}  // namespace brimvale
