#pragma once

#include <QString>
#include <QStringList>

namespace brimvale {

// The transfers that answer a desktop-clipboard fetch carry ids both sides can work out from the
// offer's id and the offered names, so the receiving side takes exactly those transfers as the
// answer and never a transfer of the same names the user started by hand. The wire is unchanged:
// a batch id is any 64 hexadecimal digits and a first-generation id any short text.
struct ClipboardTransferIDs {
    QString batch;   // 64 lowercase hexadecimal digits: the batch of one offered item
    QString legacy;  // upper-case UUID form: the first-generation transfer of one offered file
};

// `index` is the item's place in the offer, `name` its offered name.
ClipboardTransferIDs clipboardTransferIDs(const QString& offerID, qsizetype index, const QString& name);

}  // namespace brimvale
