#include "apidebugger/controls/api_colors.h"

#include "tasks/tasks_palette.h"

namespace brimvale {

AdaptiveColor apiMethodColor(const QString& method) {
    const QString upper = method.toUpper();
    if (upper == QStringLiteral("GET")) {
        return paletteColor(u"green");
    }
    if (upper == QStringLiteral("POST")) {
        return paletteColor(u"yellow");
    }
    if (upper == QStringLiteral("PUT")) {
        return paletteColor(u"blue");
    }
    if (upper == QStringLiteral("PATCH")) {
        return paletteColor(u"purple");
    }
    if (upper == QStringLiteral("DELETE")) {
        return paletteColor(u"red");
    }
    return tasksSecondaryText;
}

AdaptiveColor apiStatusColor(int status) {
    if (status >= 500) {
        return paletteColor(u"red");
    }
    if (status >= 400) {
        return paletteColor(u"yellow");
    }
    if (status >= 300) {
        return paletteColor(u"blue");
    }
    if (status >= 200) {
        return paletteColor(u"green");
    }
    return tasksSecondaryText;
}

ApiRequestTagText apiRequestTagText(const ApiRequest& request) {
    switch (request.kind) {
        case ApiProtocolKind::graphQL:
            return {QStringLiteral("GQL"), paletteColor(u"purple")};
        case ApiProtocolKind::grpc:
            return {QStringLiteral("gRPC"), paletteColor(u"green")};
        case ApiProtocolKind::webSocket:
            return {QStringLiteral("WS"), paletteColor(u"blue")};
        case ApiProtocolKind::http:
            break;
    }
    const QString method = request.effectiveMethod();
    return {method, apiMethodColor(method)};
}

}  // namespace brimvale
