#pragma once

#include "foundation/localization/localization_bundle.h"

#include <QString>
#include <QStringList>

namespace brimvale {

// Sentences another computer sends with a value in them (a port, an item's path inside a batch):
// keys of the string tables with "%1" (and "%2" for a second value), each standing once. The computer that makes one sends it filled in, in
// English, as every peer does; the one that shows it finds the key again here. A status this
// computer keeps in English with a value in it (the host's taken port) is found the same way.
QStringList peerTextTemplates();

// A text another computer wrote (a host's notice, a failure's sentence, a transfer's status), in
// the words of this desktop and the app language: a filled-in template is shown as that key's
// text with its value, any other text as its key's text (itself when the tables lack it).
QString localizedPeerText(const QString& text, const LocalizationBundle& bundle = LocalizationBundle::main());

}  // namespace brimvale
