#pragma once

#include <QString>
#include <QStringList>

#include <set>

namespace brimvale::bv {

// Distributes an edited text over the fragments of the old one, in user-perceived characters:
// unchanged fragments come out unchanged, changed characters go to the fragment that owned what
// they replace. `droppedGaps` receives the indexes of fragments whose whole whitespace gap before
// them was deleted. False when the fragments are not the old text's pieces in order separated
// only by whitespace.
bool alignFragments(const QString& oldText, const QString& newText, const QStringList& oldFragments,
                    QStringList& newFragments, std::set<size_t>& droppedGaps);

// The text cut into user-perceived characters.
QStringList characterTokens(const QString& text);

}  // namespace brimvale::bv
