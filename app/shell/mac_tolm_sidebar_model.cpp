/*
 * Turns the entry tables, the stored expansion flags and the current selection into the rows and
 * highlights that a sidebar draws. Models that share one MacTolmSelection follow each other
 * through selectionChanged. Expansion lives in the user defaults, not in a model, and a
 * process-wide notifier makes each model announce a change after a write. Hover and attention
 * marks are kept per model.
 */
#include "app/shell/mac_tolm_sidebar_model.h"

#include "core/user_defaults.h"

#include <algorithm>
#include <utility>

namespace brimvale {

namespace {

QString expansionKey(MacToolGroup group) {
    return QString::fromLatin1(group == MacToolGroup::office ? MacTolmSidebarEntries::kOfficeExpandedKey
                                                             : MacTolmSidebarEntries::kUtilitiesExpandedKey);
}

MacTolmSidebarModel::Row rowOf(const MacTolmSidebarEntry& entry, MacTolmSidebarModel::RowKind kind,
                               std::optional<MacToolGroup> group = std::nullopt) {
    return {entry.id(), entry.titleKey, entry.glyph, kind, group};
}

MacTolmSidebarModel::Row rowOf(UtilityTool tool, MacToolGroup group) {
    return {tool.selectionID(), tool.titleKey(), glyphOf(tool), MacTolmSidebarModel::RowKind::tool, group};
}

template <std::size_t N>
bool containsSelection(const std::array<UtilityTool, N>& tools, const QString& selection) {
    return std::any_of(tools.begin(), tools.end(),
                       [&selection](UtilityTool tool) { return tool.selectionID() == selection; });
}

}  // namespace

MacTolmSelection::MacTolmSelection(QObject* parent) : QObject(parent) {}

void MacTolmSelection::setSelection(const QString& selection) {
    if (selection == selection_) {
        return;
    }
    // The new value is in place before the signal goes out, so a slot that calls selection()
    // already reads it; the old one survives only as the argument.
    const QString old = std::exchange(selection_, selection);
    Q_EMIT selectionChanged(old, selection_);
}

MacTolmSidebarExpansion& MacTolmSidebarExpansion::shared() {
    // Never deleted, so its destructor cannot run at exit while a model is still connected to it.
    static auto* instance = new MacTolmSidebarExpansion;
    return *instance;
}

MacTolmSidebarModel::MacTolmSidebarModel(MacTolmSelection* selection, std::function<void()> openFiles,
                                         bool isCompact, QObject* parent)
    : QObject(parent), selection_(selection), openFiles_(std::move(openFiles)), isCompact_(isCompact) {
    connect(selection_, &MacTolmSelection::selectionChanged, this, &MacTolmSidebarModel::changed);
    connect(&MacTolmSidebarExpansion::shared(), &MacTolmSidebarExpansion::expansionChanged, this, [this] {
        Q_EMIT rowsChanged();
        Q_EMIT changed();
    });
}

QString MacTolmSidebarModel::selection() const {
    return selection_->selection();
}

// Builds the list afresh from the tables and the expansion flags. With both groups collapsed it
// has 7 + 2 = 9 rows; Office adds 7 and Utilities 12, so 28 with both open. The Account row is not
// among them and comes from accountRow().
std::vector<MacTolmSidebarModel::Row> MacTolmSidebarModel::scrollingRows() const {
    std::vector<Row> rows;
    for (const auto& entry : MacTolmSidebarEntries::topEntries()) {
        rows.push_back(rowOf(entry, RowKind::entry));
    }
    rows.push_back(rowOf(MacTolmSidebarEntries::officeGroup(), RowKind::groupHeader, MacToolGroup::office));
    if (officeExpanded()) {
        for (const auto tool : MacTolmSidebarEntries::officeTools()) {
            rows.push_back(rowOf(tool, MacToolGroup::office));
        }
    }
    rows.push_back(
        rowOf(MacTolmSidebarEntries::utilitiesGroup(), RowKind::groupHeader, MacToolGroup::utilities));
    if (utilitiesExpanded()) {
        for (const auto tool : MacTolmSidebarEntries::utilityTools()) {
            rows.push_back(rowOf(tool, MacToolGroup::utilities));
        }
    }
    return rows;
}

MacTolmSidebarModel::Row MacTolmSidebarModel::accountRow() {
    return rowOf(MacTolmSidebarEntries::account(), RowKind::entry);
}

bool MacTolmSidebarModel::officeExpanded() const {
    return isExpanded(MacToolGroup::office);
}

bool MacTolmSidebarModel::utilitiesExpanded() const {
    return isExpanded(MacToolGroup::utilities);
}

bool MacTolmSidebarModel::isExpanded(MacToolGroup group) const {
    // Nothing is cached: each call reads the setting, with true as the fallback value.
    return UserDefaults::standard().boolValue(expansionKey(group), true);
}

void MacTolmSidebarModel::setExpanded(MacToolGroup group, bool expanded) {
    // The write must come before the signal, because listeners read the flag back through
    // isExpanded(). This model hears the signal too, by the connection from its constructor, and
    // so emits nothing of its own here.
    UserDefaults::standard().setBool(expansionKey(group), expanded);
    Q_EMIT MacTolmSidebarExpansion::shared().expansionChanged();
}

void MacTolmSidebarModel::toggleExpanded(MacToolGroup group) {
    setExpanded(group, !isExpanded(group));
}

void MacTolmSidebarModel::setAttentionIDs(const QSet<QString>& ids) {
    if (ids == attentionIDs_) {
        return;
    }
    attentionIDs_ = ids;
    Q_EMIT changed();
}

void MacTolmSidebarModel::activate(const QString& id) {
    // "files" never goes straight to the selection: the callback decides what opening files means,
    // and without a callback the click does nothing. select() has no such detour.
    if (id == QLatin1String("files")) {
        if (openFiles_) {
            openFiles_();
        }
        return;
    }
    selection_->setSelection(id);
}

void MacTolmSidebarModel::select(const QString& id) {
    selection_->setSelection(id);
}

bool MacTolmSidebarModel::isSelected(const QString& id) const {
    return selection() == id;
}

bool MacTolmSidebarModel::isHighlighted(const QString& id) const {
    if (id == MacTolmSidebarEntries::officeGroup().id()) {
        return isOfficeHighlighted();
    }
    if (id == MacTolmSidebarEntries::utilitiesGroup().id()) {
        return isUtilitiesHighlighted();
    }
    return isSelected(id);
}

bool MacTolmSidebarModel::isOfficeHighlighted() const {
    return isGroupHighlighted(MacToolGroup::office);
}

bool MacTolmSidebarModel::isUtilitiesHighlighted() const {
    return isGroupHighlighted(MacToolGroup::utilities);
}

bool MacTolmSidebarModel::isGroupHighlighted(MacToolGroup group) const {
    const bool office = group == MacToolGroup::office;
    const QString current = selection();
    const auto& header =
        office ? MacTolmSidebarEntries::officeGroup() : MacTolmSidebarEntries::utilitiesGroup();
    if (current == header.id()) {
        return true;
    }
    // An open group shows the selected tool in its own row, so the header stays plain. For
    // example, with the Word tool selected, the Office header lights up while collapsed and goes
    // dark once expanded.
    if (isExpanded(group)) {
        return false;
    }
    return office ? containsSelection(MacTolmSidebarEntries::officeTools(), current)
                  : containsSelection(MacTolmSidebarEntries::utilityTools(), current);
}

void MacTolmSidebarModel::hoverEntered(const QString& id) {
    if (hoveredItem_ == id) {
        return;
    }
    hoveredItem_ = id;
    Q_EMIT hoveredItemChanged();
}

void MacTolmSidebarModel::hoverLeft(const QString& id) {
    // Only the item still marked as hovered may clear the mark. If the pointer moves from one row
    // to the next and the new row's enter arrives first, the old row's late leave is ignored here.
    if (hoveredItem_ != id) {
        return;
    }
    hoveredItem_.reset();
    Q_EMIT hoveredItemChanged();
}

}  // namespace brimvale
