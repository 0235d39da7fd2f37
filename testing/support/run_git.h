#pragma once

#include <QString>
#include <QStringList>

namespace brimvale::testing {

// Runs git with `arguments` in `folder` (git -C), as a user at a shell would, and waits up to 30 s:
// whether it ran and exited with status 0.
bool runGit(const QString& folder, const QStringList& arguments);

}  // namespace brimvale::testing
