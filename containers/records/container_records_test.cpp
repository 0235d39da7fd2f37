/*
 * Feeds literal JSON, text lines and recorded tool output to the readers and compares the records
 * that come back, so the tolerance rules are pinned by example. The ContainerRecords cases deal
 * mainly with the container tool's readers and the shared integer, date and display helpers; the
 * PodmanRecords cases deal with the podman readers, which fill the same record types. Much of the
 * input is damaged: a bad field or element should cost just itself, while text that is no list of
 * objects should give no list. The cases share no state.
 */
#include "containers/records/container_records.h"
#include "containers/records/podman_records.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// A file that will not open is reported with EXPECT, because gtest's ASSERT macros return without
// a value and cannot stand in a function that returns a QString. The caller then goes on with
// empty text.
QString testdata(const char* name) {
    QFile file(QStringLiteral(BRIMVALE_CONTAINERS_TESTDATA "/") + QString::fromUtf8(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(file.readAll());
}

TEST(ContainerRecords, EmptyOutputsAreEmptyListsAndOtherValuesAreNotLists) {
    for (const char* text : {"", "null", "\n  \n"}) {
        const auto list = parseContainerList(QString::fromUtf8(text));
        ASSERT_TRUE(list) << text;
        EXPECT_TRUE(list->empty());
    }
    // One element that is not an object spoils the whole list, as in the fourth text, whereas an
    // object without a usable id is merely skipped, as the next test shows.
    for (const char* text : {"[1, 2]", "not json", "\"text\"", "[{\"id\":\"a\"}, 3]", "{\"id\": \"a\""}) {
        EXPECT_FALSE(parseContainerList(QString::fromUtf8(text))) << text;
        EXPECT_FALSE(parsePodmanContainerList(QString::fromUtf8(text))) << text;
    }
}

TEST(ContainerRecords, ContainersAreReadTolerantlyAndRunningOnesComeFirst) {
    // Four elements go in and three come out, since the second has an empty id. An id may stand at
    // the top or inside configuration, and a status may be a plain string or an object with a
    // state.
    const QString text = QStringLiteral(R"([
      {"id": "web10", "status": "stopped"},
      {"configuration": {"id": "", "image": {"reference": "x"}}},
      {"configuration": {"id": "web9", "image": {"reference": "nginx:latest"},
        "creationDate": 760000000,
        "publishedPorts": [{"hostAddress": "127.0.0.1", "hostPort": 8080, "containerPort": 80, "proto": "TCP", "count": 2},
                           {"hostPort": "53", "containerPort": 53, "proto": "udp", "count": 0},
                           {"hostPort": 1}],
        "mounts": [{"type": {"virtiofs": {}}, "source": "/home/u/app", "destination": "/app", "options": ["rw"]},
                   {"type": {"volume": {"name": "data"}}, "destination": "/data", "options": ["ro"]},
                   {"source": "/nowhere"}],
        "resources": {"cpus": "4", "memoryInBytes": 1e30},
        "platform": {"os": "linux", "architecture": "arm64", "variant": "v8"},
        "initProcess": {"executable": "/bin/sh", "arguments": ["-c", "sleep 10"], "workingDirectory": "/srv"}},
       "status": {"state": "Running", "networks": [{"ipv4Address": "", "address": "10.0.0.9/24"},
                                                   {"ipv4Address": "192.168.64.3/24"}]}},
      {"id": "odd", "status": {"other": 1}, "configuration": {"resources": {"cpus": 4.5}}}
    ])");
    const auto list = parseContainerList(text);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 3u);
    const ContainerSummary& web = (*list)[0];
    EXPECT_EQ(web.id, QStringLiteral("web9"));
    EXPECT_EQ(web.state, QStringLiteral("running"));
    EXPECT_EQ(web.image, QStringLiteral("nginx:latest"));
    // 760000000 seconds counted from 1 January 2001 fall in January 2025; counted from 1970 they
    // would fall in 1994.
    EXPECT_EQ(web.created->date().year(), 2025);
    // The third port has no containerPort and is left out. A count of 2 turns 8080 and 80 into
    // 8080-8081 and 80-81, and a count of 0 is shown as a single port.
    ASSERT_EQ(web.ports.size(), 2u);
    EXPECT_EQ(web.ports[0].displayText(), QStringLiteral("127.0.0.1:8080-8081→80-81/tcp"));
    EXPECT_EQ(web.ports[1].displayText(), QStringLiteral("53→53/udp"));
    // The mount without a destination is left out. The virtiofs kind reads as bind, and the
    // volume, which has no source key, takes its name as the source.
    ASSERT_EQ(web.mounts.size(), 2u);
    EXPECT_EQ(web.mounts[0], (ContainerMountSummary{"bind", "/home/u/app", "/app", false}));
    EXPECT_EQ(web.mounts[1], (ContainerMountSummary{"volume", "data", "/data", true}));
    EXPECT_EQ(web.cpus, 4);
    EXPECT_FALSE(web.memoryBytes);  // 1e30 does not fit: absent, not a wrapped number
    // The first network has an empty ipv4Address and is passed over although it has an address
    // key; the second supplies the value, without its /24.
    EXPECT_EQ(web.address, QStringLiteral("192.168.64.3"));
    EXPECT_EQ(web.platform, QStringLiteral("linux/arm64/v8"));
    EXPECT_EQ(web.command, QStringLiteral("/bin/sh -c \"sleep 10\""));
    EXPECT_EQ(web.workingDirectory, QStringLiteral("/srv"));
    // EXPECT_FALSE on an optional<bool> checks that there is no value; a stored false would fail
    // here.
    EXPECT_FALSE(web.removesOnStop);
    // Natural order: odd, then web10 after... only among the stopped ones.
    EXPECT_EQ((*list)[1].id, QStringLiteral("odd"));
    // This status object has no state key, so the state is empty and the title falls back to
    // Unknown.
    EXPECT_EQ((*list)[1].stateTitle(), QStringLiteral("Unknown"));
    EXPECT_EQ((*list)[1].cpus, 4);
    EXPECT_EQ((*list)[2].id, QStringLiteral("web10"));
}

// Numbers are cut toward zero, but a text must be a whole decimal number without blanks.
// 18446744073709551615 is 2^64 - 1, which the JSON library holds as unsigned; a plain cast to 64
// signed bits would turn it into -1.
TEST(ContainerRecords, TheIntegerRuleRefusesWhatDoesNotFit) {
    const struct {
        const char* json;
        std::optional<std::int64_t> expected;
    } cases[] = {
        {"4", 4}, {"\"4\"", 4}, {"\"+4\"", 4}, {"\"-4\"", -4}, {"4.9", 4}, {"-4.9", -4},
        {"\"4.5\"", std::nullopt}, {"\" 4\"", std::nullopt}, {"1e30", std::nullopt}, {"-1e30", std::nullopt},
        {"9223372036854775807", INT64_MAX}, {"18446744073709551615", std::nullopt},
        {"\"99999999999999999999\"", std::nullopt}, {"true", std::nullopt}, {"null", std::nullopt},
    };
    for (const auto& c : cases) {
        const nlohmann::json value = nlohmann::json::parse(c.json);
        EXPECT_EQ(container_json::parseInteger(&value), c.expected) << c.json;
    }
}

TEST(ContainerRecords, DatesAcceptInternetTimesAndReferenceSeconds) {
    const nlohmann::json plain = "2025-01-02T03:04:05Z";
    const nlohmann::json fraction = "2025-01-02T03:04:05.250+01:00";
    const nlohmann::json noZone = "2025-01-02T03:04:05";
    const nlohmann::json huge = 1e300;
    EXPECT_EQ(*container_json::parseDate(&plain), QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5), QTimeZone::utc()));
    // QDateTime compares moments, so 03:04:05.250 at +01:00 equals 02:04:05.250 UTC.
    EXPECT_EQ(*container_json::parseDate(&fraction),
              QDateTime(QDate(2025, 1, 2), QTime(2, 4, 5, 250), QTimeZone::utc()));
    // Without an offset the text does not fix a moment, so it is refused rather than read as local
    // time.
    EXPECT_FALSE(container_json::parseDate(&noZone));
    EXPECT_FALSE(container_json::parseDate(&huge));
}

TEST(ContainerRecords, ImagesPreferTheHostVariantAndSortNaturally) {
    const QString text = QStringLiteral(R"([
      {"reference": "app:10", "descriptor": {"digest": "sha256:abc", "size": 7}},
      {"reference": "app:9", "variants": [
        {"platform": {"os": "linux", "architecture": "amd64"}, "size": 30},
        {"platform": {"os": "linux", "architecture": "arm64", "variant": "v8"}, "size": 20},
        {"platform": {"os": "unknown", "architecture": "unknown"}, "size": 1}]},
      {"name": ""}
    ])");
    // The matching variant decides the size: arm64 gives 20 although amd64 is listed first. Digits
    // compare as numbers, so app:9 sorts before app:10.
    const auto arm = parseImageList(text, QStringLiteral("arm64"));
    ASSERT_TRUE(arm);
    ASSERT_EQ(arm->size(), 2u);
    EXPECT_EQ((*arm)[0].reference, QStringLiteral("app:9"));
    EXPECT_EQ((*arm)[0].size, 20);
    EXPECT_EQ((*arm)[0].platforms, (QStringList{"linux/amd64", "linux/arm64/v8"}));
    EXPECT_EQ((*arm)[1].size, 7);
    EXPECT_EQ((*arm)[1].digest, QStringLiteral("sha256:abc"));
    // No variant fits riscv64, so the size comes from another one, here the 30 of amd64, instead
    // of staying absent.
    EXPECT_EQ((*parseImageList(text, QStringLiteral("riscv64")))[0].size, 30);
}

TEST(ContainerRecords, StatusReadsJsonOrText) {
    EXPECT_EQ(parseSystemStatus({0, R"({"status":"Running","server":{"version":"1.2"},"paths":{"appRoot":"/r"}})", {}}),
              (ContainerSystemStatus{true, QStringLiteral("1.2"), QStringLiteral("/r")}));
    // An empty version text counts as absent, so the result equals a default status.
    EXPECT_EQ(parseSystemStatus({0, R"({"status":"stopped","apiServerVersion":""})", {}}), ContainerSystemStatus{});
    // This text contains the word running too, so a mere search for that word would get it wrong.
    EXPECT_FALSE(parseSystemStatus({0, QStringLiteral("apiserver is not running"), {}}).running);
    EXPECT_TRUE(parseSystemStatus({0, QStringLiteral("apiserver is running"), {}}).running);
    EXPECT_FALSE(parseSystemStatus({1, R"({"status":"running"})", {}}).running);
}

TEST(ContainerRecords, RemovesOnStopReadsOnlyInsideTheRoot) {
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("containers/web"));
    QFile options(root.filePath(QStringLiteral("containers/web/options.json")));
    ASSERT_TRUE(options.open(QIODevice::WriteOnly));
    options.write(R"({"autoRemove": true})");
    options.close();
    // This file sits where containers/../options.json leads. If the id ".." were joined to the
    // path unchecked, the reader would find it and answer true instead of none.
    QFile outside(root.filePath(QStringLiteral("options.json")));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write(R"({"autoRemove": true})");
    outside.close();
    EXPECT_EQ(readRemovesOnStop(QStringLiteral("web"), root.path()), true);
    EXPECT_FALSE(readRemovesOnStop(QStringLiteral("web"), std::nullopt));
    EXPECT_FALSE(readRemovesOnStop(QStringLiteral("../x"), root.path()));
    EXPECT_FALSE(readRemovesOnStop(QStringLiteral(".."), root.path()));
    EXPECT_FALSE(readRemovesOnStop(QStringLiteral("missing"), root.path()));
}

TEST(ContainerRecords, DisplayTexts) {
    EXPECT_EQ((ContainerPort{"::1", 53, 53, "udp", 1}).displayText(), QStringLiteral("[::1]:53→53/udp"));
    EXPECT_EQ((ContainerPort{"0.0.0.0", 8080, 80, "tcp", 1}).displayText(), QStringLiteral("8080→80/tcp"));
    EXPECT_EQ(shortIdentifier(QStringLiteral("sha256:0123456789abcdef0123")), QStringLiteral("0123456789ab"));
    EXPECT_EQ(shortIdentifier(QStringLiteral("nocolon-digest-long")), QStringLiteral("nocolon-dige"));
    ContainerSummary container;
    container.state = QStringLiteral("paused for good");
    EXPECT_EQ(container.stateTitle(), QStringLiteral("Paused For Good"));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // An hour ahead must read the same as now itself. Comparing two results keeps the locale's
    // wording out of the test.
    EXPECT_EQ(relativeDateText(now.addSecs(3600), QLocale(QLocale::English), now),
              relativeDateText(now, QLocale(QLocale::English), now));
}

// Output recorded from podman 4.3 on Debian 12 (a running busybox container, its image, info).
TEST(PodmanRecords, RecordedOutputReadsIntoTheRecords) {
    const auto containers = parsePodmanContainerList(testdata("podman-ps.json"));
    ASSERT_TRUE(containers);
    // t1 runs; a second container had exited by the time of the recording.
    ASSERT_EQ(containers->size(), 2u);
    const ContainerSummary& t1 = containers->front();
    EXPECT_EQ(containers->back().state, QStringLiteral("stopped"));
    EXPECT_EQ(t1.id, QStringLiteral("t1"));
    EXPECT_EQ(t1.image, QStringLiteral("localhost/bb:1"));
    EXPECT_EQ(t1.state, QStringLiteral("running"));
    EXPECT_EQ(t1.command, QStringLiteral("sh -c \"echo hi; sleep 300\""));
    // The podman listing yields a definite false here, not an absent value as for web9 above.
    EXPECT_EQ(t1.removesOnStop, false);
    EXPECT_EQ(t1.created->toSecsSinceEpoch(), 1797595937);

    const auto images = parsePodmanImageList(testdata("podman-images.json"));
    ASSERT_TRUE(images);
    ASSERT_EQ(images->size(), 1u);
    EXPECT_EQ(images->front().reference, QStringLiteral("localhost/bb:1"));
    EXPECT_EQ(images->front().size, 1997895);
    EXPECT_TRUE(images->front().digest->startsWith(QStringLiteral("sha256:5b2b")));

    const auto status = parsePodmanInfo({0, testdata("podman-info.json"), {}});
    EXPECT_TRUE(status.running);
    EXPECT_EQ(status.version, QStringLiteral("4.3.1"));
    EXPECT_FALSE(parsePodmanInfo({125, {}, QStringLiteral("Error: cannot connect")}).running);
}

TEST(PodmanRecords, StatesTheManagerDoesNotKnowReadAsStopped) {
    const auto list = parsePodmanContainerList(QStringLiteral(
        R"([{"Names":["a"],"State":"exited"},{"Names":["b"],"State":"created"},{"Names":[],"State":"running"},
            {"Names":["c"],"State":"paused","Ports":[{"host_ip":"","container_port":80,"host_port":8080,"range":3,"protocol":"tcp"}]}])"));
    ASSERT_TRUE(list);
    // The entry with an empty Names list has nothing to serve as its id and is dropped, so four
    // elements give three records.
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ((*list)[0].state, QStringLiteral("stopped"));
    EXPECT_EQ((*list)[1].state, QStringLiteral("stopped"));
    EXPECT_EQ((*list)[2].state, QStringLiteral("paused"));
    // A range of 3 from 8080 ends at 8082, and the empty host_ip adds no address.
    EXPECT_EQ((*list)[2].ports.front().displayText(), QStringLiteral("8080-8082→80-82/tcp"));
}

TEST(PodmanRecords, StatsLinesWithBadFieldsAreTolerated) {
    // Fields are separated by tabs. The line without them is dropped, while t2 keeps its record:
    // its unreadable CPU and memory fields become 0 and its empty last field leaves processes
    // absent.
    const auto stats = parsePodmanStats(QStringLiteral(
        "t1\t132763966\t352256\t25274441728\t1\nbroken line\nt2\tNaN\t99999999999999999999\t5\t\n"));
    ASSERT_EQ(stats.size(), 2u);
    // The tool's CPU figure is divided by 1000 and cut: 132763966 becomes 132763 microseconds.
    EXPECT_EQ(stats.at("t1").cpuUsageUsec, 132763);
    EXPECT_EQ(stats.at("t1").memoryLimitBytes, 25274441728);
    EXPECT_EQ(stats.at("t2").cpuUsageUsec, 0);
    EXPECT_EQ(stats.at("t2").memoryUsageBytes, 0);
    EXPECT_FALSE(stats.at("t2").processes);
}

TEST(PodmanRecords, EscapesAndInvalidUTF8InNamesStayText) {
    // The doubled backslash leaves a JSON escape for the parser to decode, while \xff is a raw
    // byte that is not valid UTF-8. fromUtf8 replaces that byte with U+FFFD before the parser sees
    // the text.
    const QByteArray raw = "[{\"Names\":[\"a\\u001b[31mred\"],\"Image\":\"x\xff\"}]";
    const auto list = parsePodmanContainerList(QString::fromUtf8(raw));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(list->front().id, QStringLiteral("a\x1b[31mred"));
    EXPECT_EQ(list->front().image, QStringLiteral("x\uFFFD"));
}

}  // namespace
}  // namespace brimvale
