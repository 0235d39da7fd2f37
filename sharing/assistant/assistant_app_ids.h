#pragma once

#include <QHash>
#include <QString>

namespace brimvale {

// The assistant apps are known by Linux app ids (WM_CLASS halves, _GTK_APPLICATION_ID, the
// .desktop id), which this table turns into the identifiers the features key on
// ("com.openai.chat", ...). The defaults are ours; the setting "assistantApps.appIds" (a map
// from lower-case app id to identifier) adds to them and wins over them.
class AssistantAppIds {
public:
    static const QHash<QString, QString>& defaults();

    explicit AssistantAppIds(QHash<QString, QString> overrides = {});

    // The identifier of the first of `appIds` (in order) the table knows; empty when none.
    QString identifierFor(const QStringList& appIds) const;

private:
    QHash<QString, QString> table_;
};

}  // namespace brimvale
