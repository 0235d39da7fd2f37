#pragma once

#include <QObject>
#include <QStringList>

namespace brimvale {

// What the utilities settings screen asks of the coordinator: the storage folder chooser (which
// ends in UtilitiesSettings::setStorageRoot and shows its failure) and the shortcut conflicts of
// the last hot-key registration.
class UtilitiesSettingsTarget : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void chooseStorageFolder() = 0;
    virtual QStringList shortcutErrors() const = 0;

Q_SIGNALS:
    void shortcutErrorsChanged();
};

}  // namespace brimvale
