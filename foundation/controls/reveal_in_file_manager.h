#pragma once

#include "platform/files/item_revealer.h"

#include <QStringList>

class QWidget;

namespace brimvale {

// Shows `paths` selected in the file manager (or their folder where none takes the request, as
// the revealer does), and says so in an alert over `parent` when nothing could show anything,
// instead of leaving a click without a visible answer. Main thread.
void revealShowingFailure(ItemRevealer& revealer, const QStringList& paths, QWidget* parent);
// The alert alone, for a caller that asked the revealer itself and was answered no.
void showRevealFailure(const QString& path, QWidget* parent);

}  // namespace brimvale
