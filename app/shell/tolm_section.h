#pragma once

#include "utilities/model/utility_tool.h"

#include <QLocale>
#include <QString>
#include <QStringView>

#include <optional>

namespace brimvale {

// The pages the main window's content can show.
enum class TolmPage {
    terminal,
    officeHub,
    utilitiesHub,
    translation,
    archive,
    jsonFormatter,
    textDiff,
    apiDebugger,
    containers,
    diskCleanup,
    toolDetail,  // a tool without a page of its own: `tool` says which
    tasks,
    account,
    git,
    files,
    sharedNote,
    host,
    client,  // remote devices, also for any identifier that names no page
};

struct TolmDetail {
    TolmPage page = TolmPage::client;
    std::optional<UtilityTool> tool;

    friend bool operator==(const TolmDetail&, const TolmDetail&) = default;
};

// The section switch: which page a selection shows. Identifiers with a page of their own are
// matched before the tools' generic page.
TolmDetail detailFor(QStringView selection);

// The tool whose section identifier is `selection`, if any.
std::optional<UtilityTool> utilityToolForSelection(QStringView selection);

// The title of the fixed sidebar entry named `selection` ("Brimvale" when none is), in the
// language of `locale`.
QString pageTitle(QStringView selection, const QLocale& locale);

// The title a page gives its window and the header strip, in the language of `locale`: the
// sidebar entry's title for the fixed entries ("File transfer" and "Shared Clipboard" as their
// pages name themselves), the group's for the two hubs, the tool's for a tool, "Account" for the
// account section (whose own pages may retitle it). Every page has one, so no window is left
// saying only "Brimvale".
QString navigationTitle(QStringView selection, const QLocale& locale);

}  // namespace brimvale
