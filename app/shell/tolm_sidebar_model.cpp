/*
 * Turns the fixed entry tables, the stored expansion settings and the shared selection into the
 * rows a sidebar shows, and turns clicks and pointer moves back into state changes. Selection
 * lives in TolmSelection and expansion in UserDefaults; a model keeps no copy of either, so
 * several models agree. A change is written to that shared place first, and its signal then comes
 * back to the models, which emit changed, preceded by rowsChanged for an expansion. Attention and
 * hover are kept per model.
 */
#include "app/shell/tolm_sidebar_model.h"

#include <cstring>

#include "core/user_defaults.h"

#include <algorithm>
#include <utility>

namespace brimvale {

namespace {

QString expansionKey(ToolGroup group) {
    return QString::fromLatin1(group == ToolGroup::office ? TolmSidebarEntries::kOfficeExpandedKey
                                                          : TolmSidebarEntries::kUtilitiesExpandedKey);
}

TolmSidebarModel::Row rowOf(const TolmSidebarEntry& entry, TolmSidebarModel::RowKind kind,
                            std::optional<ToolGroup> group = std::nullopt) {
    return {entry.id(), entry.titleKey, entry.glyph, kind, group};
}

TolmSidebarModel::Row rowOf(UtilityTool tool, ToolGroup group) {
    const char* shown = tool.sidebarTitleKey();
    const char* name = tool.titleKey();
    // The texts are compared, not the pointers, because equal literals need not share an address.
    // Both keys must be non-null for strcmp.
    return {tool.selectionID(),
            shown,
            glyphOf(tool),
            TolmSidebarModel::RowKind::tool,
            group,
            std::strcmp(shown, name) == 0 ? nullptr : name};
}

template <std::size_t N>
bool containsSelection(const std::array<UtilityTool, N>& tools, const QString& selection) {
    return std::any_of(tools.begin(), tools.end(),
                       [&selection](UtilityTool tool) { return tool.selectionID() == selection; });
}

}  // namespace

TolmSelection::TolmSelection(QObject* parent) : QObject(parent) {}

void TolmSelection::setSelection(const QString& selection) {
    if (selection == selection_) {
        return;
    }
    // The new value is stored before the signal, so a slot that reads selection() already sees it.
    const QString old = std::exchange(selection_, selection);
    Q_EMIT selectionChanged(old, selection_);
}

TolmSidebarExpansion& TolmSidebarExpansion::shared() {
    // Never deleted here, so sidebars destroyed late in shutdown can still reach it.
    static auto* instance = new TolmSidebarExpansion;
    return *instance;
}

TolmSidebarModel::TolmSidebarModel(TolmSelection* selection, std::function<void()> openFiles, bool isCompact,
                                   QObject* parent)
    : QObject(parent), selection_(selection), openFiles_(std::move(openFiles)), isCompact_(isCompact) {
    // The selection must be non-null and outlive the model, which keeps only the pointer.
    connect(selection_, &TolmSelection::selectionChanged, this, &TolmSidebarModel::changed);
    connect(&TolmSidebarExpansion::shared(), &TolmSidebarExpansion::expansionChanged, this, [this] {
        // Rows first, so that a listener can rebuild them before it is told to redraw.
        Q_EMIT rowsChanged();
        Q_EMIT changed();
    });
}

QString TolmSidebarModel::selection() const {
    return selection_->selection();
}

// Built afresh on each call from the current settings: 7 entries and 2 headers when both groups
// are collapsed, 9 + 7 + 12 = 28 rows when both are expanded, 16 with only Office open.
std::vector<TolmSidebarModel::Row> TolmSidebarModel::scrollingRows() const {
    std::vector<Row> rows;
    for (const auto& entry : TolmSidebarEntries::topEntries()) {
        rows.push_back(rowOf(entry, RowKind::entry));
    }
    rows.push_back(rowOf(TolmSidebarEntries::officeGroup(), RowKind::groupHeader, ToolGroup::office));
    if (officeExpanded()) {
        for (const auto tool : TolmSidebarEntries::officeTools()) {
            rows.push_back(rowOf(tool, ToolGroup::office));
        }
    }
    rows.push_back(rowOf(TolmSidebarEntries::utilitiesGroup(), RowKind::groupHeader, ToolGroup::utilities));
    if (utilitiesExpanded()) {
        for (const auto tool : TolmSidebarEntries::utilityTools()) {
            rows.push_back(rowOf(tool, ToolGroup::utilities));
        }
    }
    return rows;
}

TolmSidebarModel::Row TolmSidebarModel::accountRow() {
    return rowOf(TolmSidebarEntries::account(), RowKind::entry);
}

bool TolmSidebarModel::officeExpanded() const {
    return isExpanded(ToolGroup::office);
}

bool TolmSidebarModel::utilitiesExpanded() const {
    return isExpanded(ToolGroup::utilities);
}

bool TolmSidebarModel::isExpanded(ToolGroup group) const {
    // A group with no stored value counts as expanded.
    return UserDefaults::standard().boolValue(expansionKey(group), true);
}

void TolmSidebarModel::setExpanded(ToolGroup group, bool expanded) {
    // Stored before the signal, because listeners read the setting again. Nothing is emitted from
    // this model directly; it hears the shared signal like the others, so its rows are announced
    // once.
    UserDefaults::standard().setBool(expansionKey(group), expanded);
    Q_EMIT TolmSidebarExpansion::shared().expansionChanged();
}

void TolmSidebarModel::toggleExpanded(ToolGroup group) {
    setExpanded(group, !isExpanded(group));
}

void TolmSidebarModel::setAttentionIDs(const QSet<QString>& ids) {
    if (ids == attentionIDs_) {
        return;
    }
    attentionIDs_ = ids;
    Q_EMIT changed();
}

void TolmSidebarModel::activate(const QString& id) {
    if (id == QLatin1String("files")) {
        // Calling an empty std::function would throw; without an action the click does nothing.
        if (openFiles_) {
            openFiles_();
        }
        return;
    }
    if (selection() == id) {
        Q_EMIT chosenAgain(id);
        return;
    }
    selection_->setSelection(id);
}

void TolmSidebarModel::select(const QString& id) {
    // Unlike in activate, choosing the current id again is silent: setSelection returns early and
    // chosenAgain is not emitted.
    selection_->setSelection(id);
}

bool TolmSidebarModel::isSelected(const QString& id) const {
    return selection() == id;
}

bool TolmSidebarModel::isHighlighted(const QString& id) const {
    if (id == TolmSidebarEntries::officeGroup().id()) {
        return isOfficeHighlighted();
    }
    if (id == TolmSidebarEntries::utilitiesGroup().id()) {
        return isUtilitiesHighlighted();
    }
    return isSelected(id);
}

bool TolmSidebarModel::isOfficeHighlighted() const {
    return isGroupHighlighted(ToolGroup::office);
}

bool TolmSidebarModel::isUtilitiesHighlighted() const {
    return isGroupHighlighted(ToolGroup::utilities);
}

bool TolmSidebarModel::isGroupHighlighted(ToolGroup group) const {
    const bool office = group == ToolGroup::office;
    const QString current = selection();
    const auto& header = office ? TolmSidebarEntries::officeGroup() : TolmSidebarEntries::utilitiesGroup();
    if (current == header.id()) {
        return true;
    }
    // With utility.word selected, an expanded Office returns false here because the tool's own row
    // shows the highlight; collapsed, the search below finds the tool and returns true.
    if (isExpanded(group)) {
        return false;
    }
    return office ? containsSelection(TolmSidebarEntries::officeTools(), current)
                  : containsSelection(TolmSidebarEntries::utilityTools(), current);
}

void TolmSidebarModel::hoverEntered(const QString& id) {
    if (hoveredItem_ == id) {
        return;
    }
    hoveredItem_ = id;
    Q_EMIT hoveredItemChanged();
}

void TolmSidebarModel::hoverLeft(const QString& id) {
    // Also covers an empty hover, which equals no id, so a repeated exit emits nothing.
    if (hoveredItem_ != id) {
        return;
    }
    hoveredItem_.reset();
    Q_EMIT hoveredItemChanged();
}

}  // namespace brimvale
