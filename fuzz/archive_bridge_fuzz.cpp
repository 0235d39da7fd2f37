// The archive bridge reading untrusted archives: the input is put in an anonymous file and read
// both as a seekable ZIP / 7-Zip / RAR archive and as a tar.gz stream through the budgeted gzip
// source, entry by entry and block by block, as the extraction does.
#include "archives/bridge/archive_bridge.h"
#include "fuzz/fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr int kEntryLimit = 256;
constexpr int64_t kByteBudget = 8 * 1024 * 1024;

// Reads every entry to its end or to the first failure; the bridge's answers stay in range.
void readAll(struct archive* reader) {
    int64_t budget = kByteBudget;
    for (int entries = 0; entries < kEntryLimit; ++entries) {
        archive_bridge_entry entry{};
        const int status = archive_bridge_reader_next_entry(reader, &entry);
        BRIMVALE_FUZZ_CHECK(status >= archive_bridge_not_allowed && status <= archive_bridge_end);
        if (status != archive_bridge_ok) {
            return;
        }
        BRIMVALE_FUZZ_CHECK(entry.pathname != nullptr);
        (void)std::strlen(entry.pathname);
        BRIMVALE_FUZZ_CHECK(entry.size >= -1);
        BRIMVALE_FUZZ_CHECK(archive_bridge_reader_format_family(reader) >= 0);
        int64_t entryBytes = 0;
        for (;;) {
            const void* block = nullptr;
            size_t size = 0;
            int64_t offset = 0;
            const int read = archive_bridge_reader_read_block(reader, &block, &size, &offset);
            BRIMVALE_FUZZ_CHECK(read >= archive_bridge_not_allowed && read <= archive_bridge_end);
            if (read != archive_bridge_ok) {
                if (read == archive_bridge_end) {
                    break;
                }
                return;
            }
            BRIMVALE_FUZZ_CHECK(size == 0 || block != nullptr);
            if (offset < entryBytes) {
                return;  // the extraction refuses this as damaged
            }
            // Touch every byte, as writing it out would.
            unsigned sum = 0;
            for (size_t i = 0; i < size; ++i) {
                sum += static_cast<const unsigned char*>(block)[i];
            }
            (void)sum;
            entryBytes = offset + static_cast<int64_t>(size);
            budget -= static_cast<int64_t>(size);
            if (budget < 0) {
                return;
            }
        }
    }
}

int fileWith(const std::uint8_t* data, std::size_t size) {
    const int fd = memfd_create("archive", MFD_CLOEXEC);
    BRIMVALE_FUZZ_CHECK(fd >= 0);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t wrote = write(fd, data + done, size - done);
        BRIMVALE_FUZZ_CHECK(wrote > 0);
        done += static_cast<std::size_t>(wrote);
    }
    BRIMVALE_FUZZ_CHECK(lseek(fd, 0, SEEK_SET) == 0);
    return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1024 * 1024) {
        return 0;
    }
    {
        const int fd = fileWith(data, size);
        struct archive* reader = archive_bridge_reader_new();
        BRIMVALE_FUZZ_CHECK(reader != nullptr);
        if (archive_bridge_reader_open_fd(reader, fd, nullptr) == archive_bridge_ok) {
            readAll(reader);
        }
        archive_bridge_reader_free(reader);
        close(fd);
    }
    {
        const int fd = fileWith(data, size);
        archive_bridge_gzip_source* source = archive_bridge_gzip_source_new(fd, kByteBudget);
        BRIMVALE_FUZZ_CHECK(source != nullptr);
        struct archive* reader = archive_bridge_reader_new();
        if (archive_bridge_reader_open_tar_gzip(reader, source) == archive_bridge_ok) {
            readAll(reader);
            const int64_t trailer = archive_bridge_gzip_source_check_trailer(source);
            BRIMVALE_FUZZ_CHECK(trailer >= -2);
        }
        archive_bridge_reader_free(reader);
        archive_bridge_gzip_source_free(source);
        close(fd);
    }
    return 0;
}
