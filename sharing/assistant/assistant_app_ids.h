#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace brimvale {

class UserDefaults;

// The assistant apps are known by Linux app ids (WM_CLASS halves, _GTK_APPLICATION_ID, the
// .desktop id), which this table turns into the identifiers the features key on
// ("com.openai.chat", ...). The defaults are ours; the setting "assistantApps.appIds" (a map
// from lower-case app id to identifier) adds to them and wins over them.
class AssistantAppIds {
public:
    static const QHash<QString, QString>& defaults();

    // Ours alone. Not explicit, so that a structure holding a table can leave it out of its
    // designated initializers.
    AssistantAppIds() : AssistantAppIds(QHash<QString, QString>()) {}
    explicit AssistantAppIds(QHash<QString, QString> overrides);
    // Ours with the setting's entries ("app id=identifier" texts) on top.
    static AssistantAppIds fromSettings(const UserDefaults& defaults);

    // The identifier of the first of `appIds` (in order) the table knows; empty when none.
    QString identifierFor(const QStringList& appIds) const;

private:
    QHash<QString, QString> table_;
};

}  // namespace brimvale
