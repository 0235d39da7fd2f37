/*
 * Answers display queries from the displays table and plays a configuration transaction against
 * it. Mirrors gather in planned_, move to shown_ when the transaction completes, and reach the
 * table only in a later onlineDisplays call. Until that read, mirrorsDisplay still gives the old
 * answer, as it looks at the table alone. Every transaction call is logged before its failure code
 * is looked up, so refused steps appear in calls too.
 */
#include "platform/display/display_services.h"

namespace brimvale {

std::vector<DisplayServices::DisplayID> FakeDisplayServices::onlineDisplays() {
    ++listCalls;
    // The counter drops only while completed mirrors wait: with 1, the first read keeps the old
    // state and the second applies the new one.
    if (!shown_.empty() && readsBeforeShown-- <= 0) {
        for (const auto& [id, master] : shown_) {
            // A display taken out of the table since the transaction completed is passed over.
            if (Display* display = find(id)) {
                display->mirrors = master;
            }
        }
        shown_.clear();
    }
    // The failure comes after the step above, so a failing read still counts and can still apply
    // mirrors.
    if (failure) {
        throw DisplayServicesError(*failure, QStringLiteral("the displays could not be read"));
    }
    std::vector<DisplayID> ids;
    for (const Display& display : displays) {
        ids.push_back(display.id);
    }
    return ids;
}

FakeDisplayServices::Display* FakeDisplayServices::find(DisplayID id) {
    for (Display& display : displays) {
        if (display.id == id) {
            return &display;
        }
    }
    return nullptr;
}

DisplayServices::DisplayID FakeDisplayServices::mirrorsDisplay(DisplayID id) {
    const Display* display = find(id);
    return display ? display->mirrors : 0;
}

bool FakeDisplayServices::isMain(DisplayID id) {
    const Display* display = find(id);
    return display && display->main;
}

QString FakeDisplayServices::outputName(DisplayID id) {
    const Display* display = find(id);
    return display ? display->name : QString();
}

QByteArray FakeDisplayServices::edid(DisplayID id) {
    const Display* display = find(id);
    return display ? display->edid : QByteArray();
}

int FakeDisplayServices::answer(const QString& step) const {
    const auto found = failures.find(step);
    return found != failures.end() ? found->second : 0;
}

int FakeDisplayServices::beginConfiguration() {
    calls.push_back(QStringLiteral("begin"));
    if (const int code = answer(QStringLiteral("begin"))) {
        return code;
    }
    open_ = true;
    planned_.clear();
    return 0;
}

int FakeDisplayServices::configureMirror(DisplayID display, DisplayID master) {
    calls.push_back(QStringLiteral("mirror %1 %2").arg(display).arg(master));
    if (const int code = answer(QStringLiteral("mirror"))) {
        return code;
    }
    // A second mirror request for the same display replaces the first.
    planned_[display] = master;
    return 0;
}

int FakeDisplayServices::configureOrigin(DisplayID display, int x, int y) {
    calls.push_back(QStringLiteral("origin %1 %2 %3").arg(display).arg(x).arg(y));
    // Origins are only logged; the table has no positions to change.
    return answer(QStringLiteral("origin"));
}

int FakeDisplayServices::completeConfiguration() {
    calls.push_back(QStringLiteral("complete"));
    if (const int code = answer(QStringLiteral("complete"))) {
        // After a failure the plan stays in place until a cancel or a new begin clears it.
        return code;
    }
    open_ = false;
    for (const auto& [display, master] : planned_) {
        // This merges with mirrors that no read has applied yet; for the same display the newer
        // master wins.
        shown_[display] = master;
    }
    planned_.clear();
    // The plan is already empty here, so a transaction the hook begins is not wiped on return.
    if (afterComplete) {
        afterComplete();
    }
    return 0;
}

void FakeDisplayServices::cancelConfiguration() {
    calls.push_back(QStringLiteral("cancel"));
    open_ = false;
    planned_.clear();
}

DisplayServices::DisplayID FakeDisplayServices::mainDisplay() {
    for (const Display& display : displays) {
        if (display.main) {
            return display.id;
        }
    }
    return 0;
}

}  // namespace brimvale
