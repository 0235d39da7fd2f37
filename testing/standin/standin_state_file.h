#pragma once

#include <QString>

namespace brimvale::testing {

struct StandInState;

// The part of the stand-in's memory that outlives a restart, as a real service's would: accounts,
// login sessions with their tokens, devices with their keys, and every account's tasks board
// (its records and their sequence counter). Challenges, tickets, remote sessions and scripted
// faults (a board's reset or refusals included) are not kept.
//
// Reads `path` into `state`; no file leaves the state empty. A file that does not read is set
// aside (setAsideDamaged: "state.corrupt-<id>.json") and the state starts empty. Returns whether
// anything was read.
bool loadStandInState(StandInState& state, const QString& path);

// Writes the kept part of `state` to `path` atomically, readable by the owner only. Throws
// brimvale::Error when the file cannot be written.
void saveStandInState(const StandInState& state, const QString& path);

}  // namespace brimvale::testing
