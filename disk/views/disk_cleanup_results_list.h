#pragma once

#include "disk/model/disk_cleanup_model.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <set>

namespace brimvale {

class ItemRevealer;

// What the page keeps for its result lists: closed group cards and open rules, per volume.
struct CleanupListState {
    std::set<QString> collapsedGroups;
    std::set<QString> expandedRules;
};

QString groupTitle(DiskCleanupGroup group);
// "<volume id>:<group raw value>" and "<volume id>:<rule id>".
QString groupKey(const DiskCleanupVolume& volume, DiskCleanupGroup group);
QString ruleKey(const DiskCleanupVolume& volume, const DiskCleanupRule& rule);

// The grouped list of one volume's results: the heading, one card per group that has results,
// rules with their badges and sizes, and, in an open rule, its findings and unread places. Check
// boxes change the model's selection; `changedLayout` runs after a card or rule was opened or
// closed in `state`.
QWidget* makeCleanupResultsList(DiskCleanupModel& model, CleanupListState& state, const DiskCleanupVolumeResult& shown,
                                ItemRevealer& revealer, std::function<void()> changedLayout, QWidget* parent);

// The heading of a volume: drive icon, kind and name.
QWidget* makeVolumeHeading(const DiskCleanupVolume& volume, QWidget* parent);

// The fixed explanation of what is never offered for clean-up.
QWidget* makeKeptOutList(bool open, std::function<void(bool)> setOpen, QWidget* parent);

}  // namespace brimvale
