/*
 * Looks for a render node under /dev/dri whose VA-API driver can decode HEVC Main, opening each
 * node only long enough to ask. A node that cannot be opened or initialized counts as having no
 * decoder.
 */
#include "platform/video/h26x_decoder.h"

#include <QDir>

#include <fcntl.h>
#include <unistd.h>

#include <va/va.h>
#include <va/va_drm.h>

#include <vector>

namespace brimvale {
namespace {

// Installed for both info and error messages, so probing a node without a usable driver prints
// nothing.
void quietVa(void*, const char*) {}

bool renderNodeDecodesHevc(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool found = false;
    VADisplay display = vaGetDisplayDRM(fd);
    if (display != nullptr) {
        vaSetInfoCallback(display, &quietVa, nullptr);
        vaSetErrorCallback(display, &quietVa, nullptr);
        int major = 0;
        int minor = 0;
        if (vaInitialize(display, &major, &minor) == VA_STATUS_SUCCESS) {
            // libva writes into an array the caller must size for the driver's maximum.
            std::vector<VAEntrypoint> entrypoints(static_cast<std::size_t>(vaMaxNumEntrypoints(display)));
            int count = 0;
            if (!entrypoints.empty() &&
                vaQueryConfigEntrypoints(display, VAProfileHEVCMain, entrypoints.data(), &count) ==
                    VA_STATUS_SUCCESS) {
                for (int i = 0; i < count; ++i) {
                    // VLD is the full decode entry point, starting from the bitstream; an
                    // encode-only driver leaves this false.
                    found = found || entrypoints[static_cast<std::size_t>(i)] == VAEntrypointVLD;
                }
            }
            vaTerminate(display);
        }
    }
    ::close(fd);
    return found;
}

}  // namespace

bool hasHardwareHevcDecoder() {
    const QDir dri(QStringLiteral("/dev/dri"));
    // Device nodes are listed only with QDir::System.
    for (const QString& name : dri.entryList({QStringLiteral("renderD*")}, QDir::System)) {
        if (renderNodeDecodesHevc(dri.filePath(name).toLocal8Bit())) {
            return true;
        }
    }
    return false;
}

}  // namespace brimvale
