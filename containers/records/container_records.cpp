/*
 * Turns the tool's listings, statistics and status into records for display, and supplies their
 * order and short texts. The two list parsers answer nullopt for output they cannot use, drop
 * elements without an identifier and sort the rest with naturalCompare; parseStatsList answers an
 * empty map instead. Fields other than the identifier are optional, so one odd value does not cost
 * the whole entry. readRemovesOnStop reads a file rather than command output, below an application
 * root such as the one parseSystemStatus extracts.
 */
#include "containers/records/container_records.h"

#include "containers/tool/container_command_text.h"
#include "platform/text/relative_date_formatter.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>

#include <algorithm>

namespace brimvale {

using namespace container_cli;

using container_json::member;
using container_json::parseDate;
using container_json::parseInteger;
using container_json::parsePlatform;
using container_json::text;

namespace {

// Follows nested keys and stops with null at the first one that is missing or whose parent is not
// an object, so callers need no check per level. The result points into the object passed in.
const nlohmann::json* path(const nlohmann::json& object, std::initializer_list<const char*> keys) {
    const nlohmann::json* current = &object;
    for (const char* key : keys) {
        current = member(*current, key);
        if (current == nullptr) {
            return nullptr;
        }
    }
    return current;
}

// Both port numbers must be present and within 0 to 65535, which also makes the narrowing to int
// lossless. Otherwise the entry is refused.
std::optional<ContainerPort> readPort(const nlohmann::json& object) {
    const auto hostPort = parseInteger(member(object, "hostPort"));
    const auto containerPort = parseInteger(member(object, "containerPort"));
    if (!hostPort || !containerPort || *hostPort < 0 || *hostPort > 65535 || *containerPort < 0 ||
        *containerPort > 65535) {
        return std::nullopt;
    }
    ContainerPort port;
    port.hostAddress = text(object, "hostAddress").value_or(QString());
    port.hostPort = int(*hostPort);
    port.containerPort = int(*containerPort);
    port.transport = text(object, "proto").value_or(QStringLiteral("tcp")).toLower();
    const auto count = parseInteger(member(object, "count"));
    // A missing count or one below 2 means a single port. The cap is applied before narrowing to
    // int: 70000 becomes 65536.
    port.count = (count && *count >= 2) ? int(std::min<std::int64_t>(*count, 65536)) : 1;
    return port;
}

// Only the destination is required; a mount without one is dropped.
std::optional<ContainerMountSummary> readMount(const nlohmann::json& object) {
    const auto destination = text(object, "destination");
    if (!destination) {
        return std::nullopt;
    }
    ContainerMountSummary mount;
    mount.destination = *destination;
    const nlohmann::json* type = member(object, "type");
    // The kind is the name of a key inside the type object, so {"virtiofs": {}} gives "bind". An
    // unlisted type shows its first key, and the test for an empty object is what makes begin()
    // valid there.
    if (type != nullptr && type->is_object() && !type->empty()) {
        if (type->contains("virtiofs")) {
            mount.kind = QStringLiteral("bind");
        } else if (type->contains("volume")) {
            mount.kind = QStringLiteral("volume");
        } else if (type->contains("tmpfs")) {
            mount.kind = QStringLiteral("tmpfs");
        } else if (type->contains("block")) {
            mount.kind = QStringLiteral("block");
        } else {
            // nlohmann keeps object keys sorted by their bytes.
            mount.kind = QString::fromStdString(type->begin().key());
        }
    }
    // A named volume is shown by its name in preference to the source path.
    const nlohmann::json* volumeName = type == nullptr ? nullptr : path(*type, {"volume", "name"});
    if (volumeName != nullptr && volumeName->is_string()) {
        mount.source = QString::fromStdString(volumeName->get<std::string>());
    } else {
        mount.source = text(object, "source").value_or(QString());
    }
    if (const nlohmann::json* options = member(object, "options"); options != nullptr && options->is_array()) {
        for (const auto& option : *options) {
            // Elements that are not strings simply compare unequal, so they need no type check.
            if (option == "ro" || option == "readonly") {
                mount.readOnly = true;
            }
        }
    }
    return mount;
}

std::optional<QString> readAddress(const nlohmann::json& element) {
    const nlohmann::json* status = member(element, "status");
    const nlohmann::json* networks = nullptr;
    if (status != nullptr && status->is_object()) {
        networks = member(*status, "networks");
    }
    if (networks == nullptr || !networks->is_array()) {
        networks = member(element, "networks");
    }
    if (networks == nullptr || !networks->is_array()) {
        return std::nullopt;
    }
    for (const auto& network : *networks) {
        auto address = text(network, "ipv4Address");
        if (!address) {
            address = text(network, "address");
        }
        if (address && !address->isEmpty()) {
            return address->section(u'/', 0, 0);
        }
    }
    return std::nullopt;
}

// Only a non-empty id is required, taken from the configuration or else from the element. Other
// fields that cannot be read keep their defaults or become nullopt.
std::optional<ContainerSummary> readContainer(const nlohmann::json& element) {
    const nlohmann::json* configuration = member(element, "configuration");
    // Stands in for a missing configuration so that the lookups below need no null checks. It must
    // outlive config, which may refer to it.
    const nlohmann::json empty = nlohmann::json::object();
    const nlohmann::json& config = (configuration != nullptr && configuration->is_object()) ? *configuration : empty;
    auto id = text(config, "id");
    if (!id) {
        id = text(element, "id");
    }
    if (!id || id->isEmpty()) {
        return std::nullopt;
    }
    ContainerSummary container;
    container.id = *id;
    if (const nlohmann::json* reference = path(config, {"image", "reference"}); reference && reference->is_string()) {
        container.image = QString::fromStdString(reference->get<std::string>());
    }
    // The status is either an object with a state or a plain string. Both are lower-cased because
    // stateTitle compares against lower-case words.
    if (const nlohmann::json* status = member(element, "status"); status != nullptr) {
        if (status->is_object()) {
            container.state = text(*status, "state").value_or(QString()).toLower();
        } else if (status->is_string()) {
            container.state = QString::fromStdString(status->get<std::string>()).toLower();
        }
    }
    container.created = parseDate(member(config, "creationDate"));
    if (const nlohmann::json* ports = member(config, "publishedPorts"); ports != nullptr && ports->is_array()) {
        for (const auto& entry : *ports) {
            // A port that cannot be read is left out and the container is kept; mounts are treated
            // alike.
            if (auto port = readPort(entry)) {
                container.ports.push_back(*port);
            }
        }
    }
    if (const nlohmann::json* mounts = member(config, "mounts"); mounts != nullptr && mounts->is_array()) {
        for (const auto& entry : *mounts) {
            if (auto mount = readMount(entry)) {
                container.mounts.push_back(*mount);
            }
        }
    }
    container.cpus = parseInteger(path(config, {"resources", "cpus"}));
    container.memoryBytes = parseInteger(path(config, {"resources", "memoryInBytes"}));
    container.address = readAddress(element);
    container.platform = parsePlatform(member(config, "platform"));
    // The command line is the executable followed by its arguments, with those that are not
    // strings skipped. With no words at all, the command is left untouched.
    if (const nlohmann::json* process = member(config, "initProcess"); process != nullptr && process->is_object()) {
        QStringList words;
        if (const auto executable = text(*process, "executable")) {
            words.append(*executable);
        }
        if (const nlohmann::json* arguments = member(*process, "arguments"); arguments && arguments->is_array()) {
            for (const auto& argument : *arguments) {
                if (argument.is_string()) {
                    words.append(QString::fromStdString(argument.get<std::string>()));
                }
            }
        }
        if (!words.isEmpty()) {
            container.command = displayCommandLine(words);
        }
        container.workingDirectory = text(*process, "workingDirectory");
    }
    return container;
}

// One platform of an image, held only while readImage chooses the size to show.
struct ImageVariant {
    QString platform;
    std::optional<std::int64_t> size;
};

// The reference comes from the first of three places that holds a string. An empty string also
// ends the search, and the image is then dropped.
std::optional<ContainerImageSummary> readImage(const nlohmann::json& element, const QString& architecture) {
    const nlohmann::json* configuration = member(element, "configuration");
    const nlohmann::json empty = nlohmann::json::object();
    const nlohmann::json& config = (configuration != nullptr && configuration->is_object()) ? *configuration : empty;
    auto reference = text(config, "name");
    if (!reference) {
        reference = text(element, "reference");
    }
    if (!reference) {
        reference = text(element, "name");
    }
    if (!reference || reference->isEmpty()) {
        return std::nullopt;
    }
    ContainerImageSummary image;
    image.reference = *reference;
    const nlohmann::json* descriptor = member(config, "descriptor");
    if (descriptor == nullptr || !descriptor->is_object()) {
        descriptor = member(element, "descriptor");
    }
    // From here on a non-null descriptor is known to be an object.
    if (descriptor != nullptr && !descriptor->is_object()) {
        descriptor = nullptr;
    }
    std::vector<ImageVariant> kept;
    if (const nlohmann::json* variants = member(element, "variants"); variants != nullptr && variants->is_array()) {
        for (const auto& variant : *variants) {
            const auto platform = parsePlatform(member(variant, "platform"));
            // Entries with an unknown platform are left out, so they neither appear among the
            // platforms nor supply the size.
            if (platform && !platform->contains(QLatin1String("unknown"))) {
                kept.push_back({*platform, parseInteger(member(variant, "size"))});
            }
        }
    }
    // Points into kept, which must not grow or shrink after this line.
    const ImageVariant* chosen = nullptr;
    const QString preferred = QStringLiteral("linux/") + architecture;
    for (const auto& variant : kept) {
        // A prefix match lets a platform with a variant through: "linux/arm64" also finds
        // "linux/arm64/v8". The first match wins, and without one the first kept entry is used.
        if (variant.platform.startsWith(preferred)) {
            chosen = &variant;
            break;
        }
    }
    if (chosen == nullptr && !kept.empty()) {
        chosen = &kept.front();
    }
    if (descriptor != nullptr) {
        image.digest = text(*descriptor, "digest");
    }
    image.size = chosen != nullptr ? chosen->size : std::nullopt;
    // The descriptor's size is used both when no platform was kept and when the chosen one has no
    // size.
    if (!image.size && descriptor != nullptr) {
        image.size = parseInteger(member(*descriptor, "size"));
    }
    // The presence of creationDate decides, not its readability: a malformed one gives nullopt and
    // "created" is not tried.
    image.created = member(config, "creationDate") != nullptr ? parseDate(member(config, "creationDate"))
                                                              : parseDate(member(element, "created"));
    for (const auto& variant : kept) {
        image.platforms.append(variant.platform);
    }
    return image;
}

// Runs of digits compare by value, everything else by its case-folded, accent-stripped form.
// Written out rather than left to the locale's collator, whose numeric mode the C locale lacks.
int naturalCompare(const QString& a, const QString& b) {
    // This form splits an accented letter into its base letter and a combining mark. Skipping the
    // marks then makes "é" compare equal to "e".
    const QString left = a.normalized(QString::NormalizationForm_KD);
    const QString right = b.normalized(QString::NormalizationForm_KD);
    qsizetype i = 0;
    qsizetype j = 0;
    const auto skipMarks = [](const QString& text, qsizetype& at) {
        while (at < text.size() && text[at].category() == QChar::Mark_NonSpacing) {
            ++at;
        }
    };
    while (true) {
        // Marks are skipped before the end test, so a trailing accent does not make one text count
        // as longer.
        skipMarks(left, i);
        skipMarks(right, j);
        if (i >= left.size() || j >= right.size()) {
            // When one text runs out first it sorts first: "web" comes before "web1".
            return i < left.size() ? 1 : (j < right.size() ? -1 : 0);
        }
        if (left[i].isDigit() && right[j].isDigit()) {
            qsizetype ei = i;
            qsizetype ej = j;
            while (ei < left.size() && left[ei].isDigit()) {
                ++ei;
            }
            while (ej < right.size() && right[ej].isDigit()) {
                ++ej;
            }
            QString x = left.mid(i, ei - i);
            QString y = right.mid(j, ej - j);
            // Leading zeros go, but one digit stays, so "000" becomes "0" and "007" becomes "7".
            while (x.size() > 1 && x[0] == u'0') {
                x.remove(0, 1);
            }
            while (y.size() > 1 && y[0] == u'0') {
                y.remove(0, 1);
            }
            // Without leading zeros the longer run is the larger number: "9" sorts before "10".
            // Digits are never converted to an integer, so a run of any length cannot overflow.
            if (x.size() != y.size()) {
                return x.size() < y.size() ? -1 : 1;
            }
            if (const int order = x.compare(y); order != 0) {
                return order < 0 ? -1 : 1;
            }
            // Continues after the whole original runs, since x and y may have lost zeros. "a01"
            // and "a1" therefore end up equal.
            i = ei;
            j = ej;
            continue;
        }
        const QChar x = left[i].toCaseFolded();
        const QChar y = right[j].toCaseFolded();
        if (x != y) {
            return x < y ? -1 : 1;
        }
        ++i;
        ++j;
    }
}

}  // namespace

QString ContainerPort::displayText() const {
    const auto range = [this](int first) {
        return count >= 2 ? QStringLiteral("%1-%2").arg(first).arg(first + count - 1) : QString::number(first);
    };
    QString prefix;
    // The wildcard addresses are omitted because they name no particular interface. An IPv6
    // address gets brackets to keep its colons apart from the one before the port: "[::1]:8080".
    if (!hostAddress.isEmpty() && hostAddress != QLatin1String("0.0.0.0") && hostAddress != QLatin1String("::")) {
        prefix = hostAddress.contains(u':') ? u'[' + hostAddress + QStringLiteral("]:") : hostAddress + u':';
    }
    return prefix + range(hostPort) + QChar(0x2192) + range(containerPort) + u'/' + transport;
}

QString ContainerSummary::stateTitle() const {
    if (state == QLatin1String("running")) {
        return QStringLiteral("Running");
    }
    if (state == QLatin1String("stopped")) {
        return QStringLiteral("Stopped");
    }
    if (state == QLatin1String("stopping")) {
        return QStringLiteral("Stopping");
    }
    if (state.isEmpty()) {
        return QStringLiteral("Unknown");
    }
    // A state without a fixed title has each word capitalised: "not ready" becomes "Not Ready".
    // Empty pieces from doubled spaces are kept, so joining restores the spacing.
    QStringList words = state.split(u' ');
    for (QString& word : words) {
        if (!word.isEmpty()) {
            word = word.left(1).toUpper() + word.mid(1);
        }
    }
    return words.join(u' ');
}

// Running containers come first, then ids in natural order. The stable sort keeps the incoming
// order of ids that compare equal, such as "web1" and "web01".
void sortContainers(std::vector<ContainerSummary>& containers) {
    std::stable_sort(containers.begin(), containers.end(), [&](const ContainerSummary& a, const ContainerSummary& b) {
        if (a.isRunning() != b.isRunning()) {
            return a.isRunning();
        }
        return naturalCompare(a.id, b.id) < 0;
    });
}

void sortImages(std::vector<ContainerImageSummary>& images) {
    std::stable_sort(images.begin(), images.end(), [&](const ContainerImageSummary& a, const ContainerImageSummary& b) {
        return naturalCompare(a.reference, b.reference) < 0;
    });
}

// An empty vector means there are no containers to show, nullopt that the text could not be used;
// callers should keep the two apart.
std::optional<std::vector<ContainerSummary>> parseContainerList(const QString& textValue) {
    const auto objects = container_json::parseJSONObjects(textValue);
    if (!objects) {
        return std::nullopt;
    }
    std::vector<ContainerSummary> containers;
    for (const auto& element : *objects) {
        if (auto container = readContainer(element)) {
            containers.push_back(std::move(*container));
        }
    }
    sortContainers(containers);
    return containers;
}

// The architecture, in the form hostArchitecture returns, decides which platform's size each image
// shows.
std::optional<std::vector<ContainerImageSummary>> parseImageList(const QString& textValue, const QString& architecture) {
    const auto objects = container_json::parseJSONObjects(textValue);
    if (!objects) {
        return std::nullopt;
    }
    std::vector<ContainerImageSummary> images;
    for (const auto& element : *objects) {
        if (auto image = readImage(element, architecture)) {
            images.push_back(std::move(*image));
        }
    }
    sortImages(images);
    return images;
}

// Text that cannot be used gives the same empty map as a list without entries. If an id occurs
// twice, the later entry replaces the earlier one.
std::map<QString, ContainerStatsSnapshot> parseStatsList(const QString& textValue) {
    std::map<QString, ContainerStatsSnapshot> snapshots;
    const auto objects = container_json::parseJSONObjects(textValue);
    if (!objects) {
        return snapshots;
    }
    for (const auto& element : *objects) {
        const auto id = text(element, "id");
        if (!id) {
            continue;
        }
        ContainerStatsSnapshot snapshot;
        // Missing counters become 0, whereas a missing process count stays nullopt.
        snapshot.cpuUsageUsec = parseInteger(member(element, "cpuUsageUsec")).value_or(0);
        snapshot.memoryUsageBytes = parseInteger(member(element, "memoryUsageBytes")).value_or(0);
        snapshot.memoryLimitBytes = parseInteger(member(element, "memoryLimitBytes")).value_or(0);
        snapshot.processes = parseInteger(member(element, "numProcesses"));
        snapshots[*id] = snapshot;
    }
    return snapshots;
}

// A failed command gives the default status, and its output is not looked at.
ContainerSystemStatus parseSystemStatus(const ContainerCommandResult& result) {
    ContainerSystemStatus status;
    if (result.exitCode != 0) {
        return status;
    }
    // The last argument turns parse exceptions off; bad text yields a discarded value, tested
    // next.
    const nlohmann::json value = nlohmann::json::parse(result.standardOutput.toStdString(), nullptr, false);
    if (value.is_discarded() || !value.is_object()) {
        const QString lower = result.standardOutput.toLower();
        // "not running" contains "running", so both tests are needed for plain text.
        status.running = lower.contains(QLatin1String("running")) && !lower.contains(QLatin1String("not running"));
        return status;
    }
    // The server's version is preferred, then the client's, then the top-level field.
    if (const nlohmann::json* server = path(value, {"server", "version"}); server && server->is_string()) {
        status.version = QString::fromStdString(server->get<std::string>());
    } else if (const nlohmann::json* client = path(value, {"client", "version"}); client && client->is_string()) {
        status.version = QString::fromStdString(client->get<std::string>());
    } else if (const auto api = text(value, "apiServerVersion"); api && !api->isEmpty()) {
        status.version = *api;
    }
    std::optional<QString> root;
    if (const nlohmann::json* appRoot = path(value, {"paths", "appRoot"}); appRoot && appRoot->is_string()) {
        root = QString::fromStdString(appRoot->get<std::string>());
    } else {
        root = text(value, "appRoot");
    }
    if (root && !root->isEmpty()) {
        status.appRoot = *root;
    }
    // Version and root are filled in whether or not the status says running.
    status.running = text(value, "status").value_or(QString()).toLower() == QLatin1String("running");
    return status;
}

// The id becomes a directory name, so separators and dot names are refused to keep the path below
// "containers". A result of nullopt means the setting is not known, which differs from false.
std::optional<bool> readRemovesOnStop(const QString& id, const std::optional<QString>& appRoot) {
    if (!appRoot || id.contains(u'/') || id == QLatin1String("..") || id == QLatin1String(".") || id.isEmpty()) {
        return std::nullopt;
    }
    QFile file(QDir(*appRoot).filePath(QStringLiteral("containers/") + id + QStringLiteral("/options.json")));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // The file is small; a huge one is not the tool's.
    const QByteArray bytes = file.read(1024 * 1024);
    const nlohmann::json value = nlohmann::json::parse(bytes.toStdString(), nullptr, false);
    // For a discarded value member gives null, so invalid text also ends in nullopt.
    const nlohmann::json* flag = member(value, "autoRemove");
    if (flag == nullptr || !flag->is_boolean()) {
        return std::nullopt;
    }
    return flag->get<bool>();
}

QString relativeDateText(const QDateTime& date, const QLocale& locale, const QDateTime& now) {
    // A date in the future is treated as now. The different argument order selects the other
    // overload, so this does not call itself.
    return relativeDateText(date > now ? now : date, now, locale);
}

// Keeps up to 12 characters after the last colon: "sha256:0123456789abcdef" gives "0123456789ab".
// Text made only of colons is used as it stands.
QString shortIdentifier(const QString& textValue) {
    const QStringList parts = textValue.split(u':', Qt::SkipEmptyParts);
    const QString last = parts.isEmpty() ? textValue : parts.last();
    return last.left(12);
}

QString hostArchitecture() {
    const QString cpu = QSysInfo::currentCpuArchitecture();
    // Image platforms use the name "amd64" where Qt reports "x86_64"; without the mapping,
    // readImage would find no preferred platform on such a host.
    if (cpu == QLatin1String("x86_64")) {
        return QStringLiteral("amd64");
    }
    return cpu;
}

}  // namespace brimvale
