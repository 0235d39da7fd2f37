#pragma once

#include "disk/cleanup/cleanup_rule_state.h"

#include <QString>

namespace brimvale {

// Turns a rule's scope into findings on its rule state: which locations become items and how
// each is measured. Throws CancellationError only.
void evaluateScope(CleanupRuleState& state);

bool isSensitiveCacheName(const QString& lowerCasedName);
bool isBrowserProfileName(const QString& name);
bool isLogFileName(const QString& path);

// Measures one build-data folder; false when it was not usable (with `requireRecord`, also when
// no sub-folder carries a valid project marker).
bool scanDerivedDataFolder(CleanupRuleState& state, const QString& folder, bool requireRecord);
bool isProjectRecord(CleanupRuleState& state, const QString& record, std::int32_t folderDevice);

}  // namespace brimvale
