#include "platform/display/display_services.h"

namespace brimvale {

std::vector<DisplayServices::DisplayID> FakeDisplayServices::onlineDisplays() {
    ++listCalls;
    if (failure) {
        throw DisplayServicesError(*failure, QStringLiteral("the displays could not be read"));
    }
    std::vector<DisplayID> ids;
    for (const Display& display : displays) {
        ids.push_back(display.id);
    }
    return ids;
}

const FakeDisplayServices::Display* FakeDisplayServices::find(DisplayID id) const {
    for (const Display& display : displays) {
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

}  // namespace brimvale
