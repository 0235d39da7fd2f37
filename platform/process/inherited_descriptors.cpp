/*
 * Takes a sorted list of the open descriptors, runs the callback, lists them again and marks those
 * that were not in the first list.
 */
#include "platform/process/inherited_descriptors.h"

#include <QDir>

#include <vector>

namespace brimvale {
namespace {

std::vector<int> openDescriptors() {
    std::vector<int> descriptors;
    for (const QString& name : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System)) {
        bool number = false;
        const int descriptor = name.toInt(&number);
        if (number) {
            descriptors.push_back(descriptor);
        }
    }
    // The listing comes in name order, which puts "10" before "9"; binary_search needs numeric
    // order.
    std::sort(descriptors.begin(), descriptors.end());
    return descriptors;
}

}  // namespace

void markOpenedCloseOnExec(const std::function<void()>& open) {
    const std::vector<int> before = openDescriptors();
    open();
    for (const int descriptor : openDescriptors()) {
        if (!std::binary_search(before.begin(), before.end(), descriptor)) {
            markCloseOnExec(descriptor);
        }
    }
}

}  // namespace brimvale
