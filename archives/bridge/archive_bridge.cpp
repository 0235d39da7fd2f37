/*
 * Puts a small C interface over libarchive for reading zip, 7z, rar and tar.gz archives and
 * writing zip, 7z and tar.gz ones, and turns libarchive's results into the bridge's own codes. A
 * reader is created, opened in one of three ways, stepped entry by entry with its data read in
 * between, and freed. For tar.gz, a gzip source inflates the file itself and feeds the tar reader
 * through a callback, enforcing an output budget on the way. A writer is created, opened on a
 * descriptor, given entries and their data, then closed; abandoning it releases it.
 */
#include "archives/bridge/archive_bridge.h"

#include <archive.h>
#include <archive_entry.h>
#include <libdeflate.h>
#include <zlib.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr size_t kBlockSize = 65536;
// The decompressed stretches a tar.gz is read in, and the compressed reads below them: large
// enough that extraction writes and reads in few system calls.
constexpr size_t kGzipBlockSize = 262144;
// At 128 KiB, a full read fits easily in zlib's 32-bit avail_in.
constexpr unsigned kGzipReadSize = 131072;

// Case-sensitive, which is why some words are looked for in two spellings below. Neither argument
// may be null.
bool contains(const char* text, const char* part) {
    return std::strstr(text, part) != nullptr;
}

}  // namespace

extern "C" {

// The gzip layer of a tar.gz: zlib inflates each member's deflate data raw, and the members'
// headers and trailers are read here, so that the trailer's CRC-32 is checked with libdeflate's
// (several times faster than zlib's, which took more than a third of an extraction's time).
// Members follow one another as gzip allows; bytes after a member that do not start another are
// ignored, as zlib's gzread does.
enum archive_bridge_gzip_phase { gzip_header, gzip_body, gzip_trailer, gzip_between, gzip_end, gzip_damaged };

// All state of one tar.gz being read. With its two buffers it takes about 384 KiB, so it lives on
// the heap, and it must outlive the reader's last read, since libarchive holds a plain pointer to
// it.
struct archive_bridge_gzip_source {
    // A duplicate owned by the source and closed with it; the caller's descriptor stays the
    // caller's.
    int fd;
    // next_in and avail_in describe what is left in `input`. The header and trailer readers take
    // their bytes from there too, so inflate and they continue exactly where the other stopped.
    z_stream stream;
    bool inflating;
    enum archive_bridge_gzip_phase phase;
    bool first_member;
    // Set at the end of the file and after a read error alike, and not cleared again, so no
    // further read is tried.
    bool input_ended;
    // Running checksum and length of the current member's decompressed data. Both restart at each
    // header and are compared with that member's trailer.
    uint32_t crc;
    uint32_t size;
    // Decompressed bytes that may still be handed out, counted over all members together.
    uint64_t remaining;
    // A failure found with a stretch that still had good bytes: those are handed over first and
    // the failure on the next read (-1 damaged stream, -2 over the budget), so a stretch as large
    // as ours fails at the same byte as a small one would.
    int held_failure;
    unsigned char input[kGzipReadSize];
    unsigned char buffer[kGzipBlockSize];
};

struct archive* archive_bridge_reader_new(void) {
    return archive_read_new();
}

int archive_bridge_reader_open_fd(struct archive* reader, int fd, const char* zip_charset) {
    // Zip is read through its central directory, so the descriptor must be seekable. Tar is not
    // enabled here; it has its own opening function. A warning from libarchive counts as failure
    // as well, since only ARCHIVE_OK passes.
    if (archive_read_support_filter_none(reader) != ARCHIVE_OK ||
        archive_read_support_format_zip_seekable(reader) != ARCHIVE_OK ||
        archive_read_support_format_7zip(reader) != ARCHIVE_OK ||
        archive_read_support_format_rar(reader) != ARCHIVE_OK ||
        archive_read_support_format_rar5(reader) != ARCHIVE_OK) {
        return archive_bridge_failed;
    }
    // The option can be set only once the zip format is registered above. A separate result tells
    // the caller that the charset was refused, not the archive. Null keeps libarchive's default.
    if (zip_charset != nullptr &&
        archive_read_set_format_option(reader, "zip", "hdrcharset", zip_charset) != ARCHIVE_OK) {
        return archive_bridge_pathname;
    }
    if (archive_read_open_fd(reader, fd, kBlockSize) != ARCHIVE_OK) {
        return archive_bridge_failed;
    }
    return archive_bridge_ok;
}

// libarchive reads from `data` in place, so the memory must stay valid and unchanged until the
// reader is freed.
int archive_bridge_reader_open_zip_memory(struct archive* reader, const void* data, size_t size) {
    if (archive_read_support_filter_none(reader) != ARCHIVE_OK ||
        archive_read_support_format_zip_seekable(reader) != ARCHIVE_OK) {
        return archive_bridge_failed;
    }
    if (archive_read_set_format_option(reader, "zip", "hdrcharset", "UTF-8") != ARCHIVE_OK) {
        return archive_bridge_pathname;
    }
    if (archive_read_open_memory(reader, data, size) != ARCHIVE_OK) {
        return archive_bridge_failed;
    }
    return archive_bridge_ok;
}

struct archive_bridge_gzip_source* archive_bridge_gzip_source_new(int fd, uint64_t budget) {
    // The zeroed memory is needed, not just tidy: zlib takes null allocators as a request for its
    // own, and an avail_in of 0 makes the first fillInput read from the file.
    auto* source =
        static_cast<archive_bridge_gzip_source*>(std::calloc(1, sizeof(archive_bridge_gzip_source)));
    if (source == nullptr) {
        return nullptr;
    }
    // The duplicate shares its file position with `fd`: reading starts wherever the caller left it
    // and moves the caller's position along.
    source->fd = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (source->fd < 0) {
        std::free(source);
        return nullptr;
    }
    // Negative window bits select raw deflate data, without a gzip or zlib wrapper, because
    // readHeader and readTrailer take care of the wrapper.
    if (inflateInit2(&source->stream, -MAX_WBITS) != Z_OK) {
        close(source->fd);
        std::free(source);
        return nullptr;
    }
    source->inflating = true;
    source->phase = gzip_header;
    source->first_member = true;
    source->remaining = budget;
    return source;
}

int archive_bridge_reader_open_tar_gzip(struct archive* reader, struct archive_bridge_gzip_source* source) {
    // No filter is enabled, as the callback already delivers plain tar bytes. The concatenation
    // option makes the reader go on after an end-of-archive marker. No close callback is given, so
    // freeing the reader leaves the source for the caller to free.
    if (archive_read_support_filter_none(reader) != ARCHIVE_OK ||
        archive_read_support_format_tar(reader) != ARCHIVE_OK ||
        archive_read_set_format_option(reader, "tar", "read_concatenated_archives", "1") != ARCHIVE_OK ||
        archive_read_open(reader, source, nullptr, archive_bridge_gzip_source_read, nullptr) != ARCHIVE_OK) {
        return archive_bridge_failed;
    }
    return archive_bridge_ok;
}

}  // extern "C"

namespace {

// Refills the input when it is used up; false at the end of the file or on a read error.
bool fillInput(archive_bridge_gzip_source* source) {
    z_stream& stream = source->stream;
    // Bytes still waiting must be used first; a read here would overwrite them.
    if (stream.avail_in > 0) {
        return true;
    }
    if (source->input_ended) {
        return false;
    }
    for (;;) {
        const ssize_t count = ::read(source->fd, source->input, sizeof source->input);
        // A signal arriving during the read is no error, so the read is simply tried again.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            source->input_ended = true;
            return false;
        }
        stream.next_in = source->input;
        stream.avail_in = static_cast<uInt>(count);
        return true;
    }
}

// The next input byte, or -1 at the end.
int nextByte(archive_bridge_gzip_source* source) {
    if (!fillInput(source)) {
        return -1;
    }
    --source->stream.avail_in;
    // The byte comes from an unsigned buffer and is returned as 0 to 255, so it cannot be confused
    // with -1.
    return *source->stream.next_in++;
}

// A member header's bytes, read with their CRC-32 kept for the header check.
struct HeaderReader {
    archive_bridge_gzip_source* source;
    uint32_t crc = 0;

    int next() {
        const int byte = nextByte(source);
        if (byte >= 0) {
            const auto value = static_cast<unsigned char>(byte);
            crc = libdeflate_crc32(crc, &value, 1);
        }
        return byte;
    }

    // Skips a zero-terminated field; false when the input ends first.
    bool skipText() {
        for (;;) {
            const int byte = next();
            // Zero ends the field and gives true; -1 means that the input ended and gives false.
            if (byte <= 0) {
                return byte == 0;
            }
        }
    }

    bool skip(unsigned count) {
        for (unsigned i = 0; i < count; ++i) {
            if (next() < 0) {
                return false;
            }
        }
        return true;
    }
};

// A member header (RFC 1952): magic, deflate, flags, time, extra flags, system, then the optional
// extra field, name, comment and header CRC (the low half of the CRC-32 of the bytes before it).
// Reserved flags make the stream damaged.
bool readHeader(archive_bridge_gzip_source* source) {
    HeaderReader header{source};
    unsigned char fixed[10];
    for (unsigned char& byte : fixed) {
        const int next = header.next();
        if (next < 0) {
            return false;
        }
        byte = static_cast<unsigned char>(next);
    }
    // The mask 0xE0 covers the three reserved flag bits. They may announce fields this code cannot
    // skip, and the start of the data would then be misjudged.
    if (fixed[0] != 0x1F || fixed[1] != 0x8B || fixed[2] != Z_DEFLATED || (fixed[3] & 0xE0) != 0) {
        return false;
    }
    const unsigned flags = fixed[3];
    if ((flags & 0x04) != 0) {
        const int low = header.next();
        const int high = header.next();
        // The length of the extra field is little-endian: the bytes 06 01 give 0x0106, so 262
        // bytes are skipped. Both bytes are read before either is tested, which is harmless as the
        // end of input keeps giving -1.
        if (low < 0 || high < 0 || !header.skip(static_cast<unsigned>(low | (high << 8)))) {
            return false;
        }
    }
    if ((flags & 0x08) != 0 && !header.skipText()) {
        return false;
    }
    if ((flags & 0x10) != 0 && !header.skipText()) {
        return false;
    }
    if ((flags & 0x02) != 0) {
        // Taken before the two stored bytes are read, and those are read with nextByte instead of
        // header.next(), because the checksum does not cover itself.
        const uint32_t expected = header.crc & 0xFFFF;
        const int low = nextByte(source);
        const int high = nextByte(source);
        if (low < 0 || high < 0 || static_cast<uint32_t>(low | (high << 8)) != expected) {
            return false;
        }
    }
    source->crc = 0;
    source->size = 0;
    // Prepares inflate for a new member but leaves next_in and avail_in alone, so data already
    // read after the header is kept.
    return inflateReset(&source->stream) == Z_OK;
}

// The member's trailer: CRC-32 and length modulo 2^32 of its data, both little-endian.
bool readTrailer(archive_bridge_gzip_source* source) {
    uint32_t values[2] = {0, 0};
    for (uint32_t& value : values) {
        for (int shift = 0; shift < 32; shift += 8) {
            const int byte = nextByte(source);
            if (byte < 0) {
                return false;
            }
            // The least significant byte comes first: 10 27 00 00 gives 0x2710, or 10000. The cast
            // before the shift keeps a high last byte from overflowing a signed int.
            value |= static_cast<uint32_t>(byte) << shift;
        }
    }
    // The length is compared modulo 2^32 on both sides, since `size` wraps around in the same way
    // for members of 4 GiB and more.
    return values[0] == source->crc && values[1] == source->size;
}

// Fills `buffer` with up to kGzipBlockSize decompressed bytes. Returns -1 when the stream is
// damaged (the count then holds the good bytes before the damage), else 0; a count of 0 means
// the end.
int readGzipBlock(archive_bridge_gzip_source* source, int* count) {
    z_stream& stream = source->stream;
    size_t have = 0;
    // One call can pass through several phases and members. A single member of 300000 bytes gives
    // 262144 bytes, then 37856 with the trailer checked in the same call, then a count of 0. The
    // first stretch is therefore handed out before the member's checksum is known, and a mismatch
    // shows on a later call.
    while (have < kGzipBlockSize) {
        switch (source->phase) {
            case gzip_header:
                source->phase = readHeader(source) ? gzip_body : gzip_damaged;
                source->first_member = false;
                break;
            case gzip_body: {
                if (!fillInput(source)) {
                    source->phase = gzip_damaged;  // cut short
                    break;
                }
                stream.next_out = source->buffer + have;
                stream.avail_out = static_cast<uInt>(kGzipBlockSize - have);
                const int status = inflate(&stream, Z_NO_FLUSH);
                const size_t made = kGzipBlockSize - have - stream.avail_out;
                // Covers only the bytes this inflate call produced, which start at `have`; what
                // earlier rounds put in the buffer is already counted.
                source->crc = libdeflate_crc32(source->crc, source->buffer + have, made);
                source->size += static_cast<uint32_t>(made);
                have += made;
                if (status == Z_STREAM_END) {
                    source->phase = gzip_trailer;
                } else if (status != Z_OK && status != Z_BUF_ERROR) {
                    source->phase = gzip_damaged;
                }
                break;
            }
            case gzip_trailer:
                source->phase = readTrailer(source) ? gzip_between : gzip_damaged;
                break;
            case gzip_between:
                // Another member only when its magic follows; anything else is ignored.
                if (!fillInput(source) || stream.next_in[0] != 0x1F ||
                    (stream.avail_in > 1 && stream.next_in[1] != 0x8B)) {
                    // The bytes were looked at without being consumed, so readHeader can read the
                    // magic again. With a single byte buffered, only that one is judged here and
                    // readHeader checks the second.
                    source->phase = gzip_end;
                } else {
                    source->phase = gzip_header;
                }
                break;
            // This phase and the damaged one are final: later calls return the same result with a
            // count of 0.
            case gzip_end:
                *count = static_cast<int>(have);
                return 0;
            case gzip_damaged:
                *count = static_cast<int>(have);
                return -1;
        }
    }
    *count = static_cast<int>(have);
    return 0;
}

}  // namespace

extern "C" {

// The callback libarchive calls for more tar bytes. The block it returns lies in the source's own
// buffer and is overwritten by the next read, so it must not be kept beyond that.
ssize_t archive_bridge_gzip_source_read(struct archive* reader, void* client, const void** block) {
    auto* source = static_cast<archive_bridge_gzip_source*>(client);
    int count = 0;
    if (source->held_failure == 0) {
        const bool damaged = readGzipBlock(source, &count) != 0;
        if (damaged) {
            source->held_failure = -1;
        }
        // With 10 bytes of budget left and 262144 decompressed, 10 are handed out now and the next
        // read fails. With none left the count drops to 0 and this read fails at once. It replaces
        // a damage noted just above, because the budget ends before the damaged spot is reached.
        if (count > 0 && static_cast<uint64_t>(count) > source->remaining) {
            count = static_cast<int>(source->remaining);
            source->held_failure = -2;
        }
    }
    if (count <= 0 && source->held_failure == -1) {
        archive_set_error(reader, EINVAL, "Invalid gzip stream");
        return -1;
    }
    if (count <= 0 && source->held_failure == -2) {
        archive_set_error(reader, EFBIG, "Tar stream exceeds output limit");
        return -2;
    }
    // Cannot wrap below zero, as the count was cut to the budget above. A count of 0 that gets
    // this far is the regular end of the stream.
    source->remaining -= static_cast<uint64_t>(count);
    *block = source->buffer;
    return count;
}

// Continues the same stream after the reader has finished with it, overwriting the shared buffer.
// A positive result is the number of zero bytes found in one stretch, so call it until it returns
// 0, the end. Damage or any byte other than zero gives -1, and passing the budget gives -2; a
// failure held from an earlier read is returned first. Reaching the end also gets the last
// member's trailer checked.
int64_t archive_bridge_gzip_source_check_trailer(struct archive_bridge_gzip_source* source) {
    if (source->held_failure != 0) {
        return source->held_failure;
    }
    int count = 0;
    if (readGzipBlock(source, &count) != 0) {
        return -1;
    }
    if (static_cast<uint64_t>(count) > source->remaining) {
        return -2;
    }
    source->remaining -= static_cast<uint64_t>(count);
    for (int i = 0; i < count; ++i) {
        if (source->buffer[i] != 0) {
            return -1;
        }
    }
    return count;
}

// Free the reader first, as it may still call back into the source. Null is accepted.
void archive_bridge_gzip_source_free(struct archive_bridge_gzip_source* source) {
    if (source == nullptr) {
        return;
    }
    if (source->inflating) {
        inflateEnd(&source->stream);
    }
    close(source->fd);
    std::free(source);
}

// Moves to the next entry and fills `entry` when it returns archive_bridge_ok; after another
// result its fields must not be relied on. Even a warning from libarchive ends up as an error code
// here.
int archive_bridge_reader_next_entry(struct archive* reader, struct archive_bridge_entry* entry) {
    struct archive_entry* header = nullptr;
    const int status = archive_read_next_header(reader, &header);
    if (status == ARCHIVE_EOF) {
        return archive_bridge_end;
    }
    if (status != ARCHIVE_OK) {
        return archive_bridge_classify_error(reader);
    }
    if (archive_entry_is_encrypted(header)) {
        return archive_bridge_encrypted;
    }
    // libarchive puts the compression method of the current zip entry in the format name, so
    // stored and deflated entries pass and other methods are turned down before any data is read.
    if ((archive_format(reader) & ARCHIVE_FORMAT_BASE_MASK) == ARCHIVE_FORMAT_ZIP) {
        const char* name = archive_format_name(reader);
        if (name == nullptr || !(contains(name, "(uncompressed)") || contains(name, "(deflation)"))) {
            return archive_bridge_unsupported;
        }
    }
    const mode_t type = archive_entry_filetype(header);
    // The link checks are needed beside the type, since a hard link in a tar can carry the type of
    // a regular file.
    if ((type != AE_IFREG && type != AE_IFDIR) || archive_entry_hardlink(header) != nullptr ||
        archive_entry_symlink(header) != nullptr) {
        return archive_bridge_not_allowed;
    }
    // The text belongs to the reader's entry, which is reused, so copy it before asking for the
    // next one.
    entry->pathname = archive_entry_pathname(header);
    if (entry->pathname == nullptr) {
        return archive_bridge_pathname;
    }
    entry->size = archive_entry_size_is_set(header) ? archive_entry_size(header) : -1;
    entry->is_directory = type == AE_IFDIR ? 1 : 0;
    entry->permissions = static_cast<uint32_t>(archive_entry_perm(header) & 07777);
    // INT64_MIN stands for "no time recorded", because 0 and negative values are real times. An
    // unknown size is -1 in the same way.
    entry->mtime = archive_entry_mtime_is_set(header) ? archive_entry_mtime(header) : INT64_MIN;
    return archive_bridge_ok;
}

int archive_bridge_reader_format_family(struct archive* reader) {
    // The mask drops the variant, so the ustar and pax forms both count as tar. Results 1 to 3 are
    // the numbers archive_bridge_writer_open_fd takes as `kind`; 4, rar, can be read but not
    // written, and 0 is anything else.
    switch (archive_format(reader) & ARCHIVE_FORMAT_BASE_MASK) {
        case ARCHIVE_FORMAT_TAR:
            return 3;
        case ARCHIVE_FORMAT_ZIP:
            return 1;
        case ARCHIVE_FORMAT_RAR:
        case ARCHIVE_FORMAT_RAR_V5:
            return 4;
        case ARCHIVE_FORMAT_7ZIP:
            return 2;
        default:
            return 0;
    }
}

int archive_bridge_classify_error(struct archive* reader) {
    // Greater than zero is required because libarchive uses negative values for "not known" and
    // "not supported", which do not mean encrypted.
    if (archive_read_has_encrypted_entries(reader) > 0) {
        return archive_bridge_encrypted;
    }
    const char* text = archive_error_string(reader);
    if (text == nullptr || *text == '\0') {
        return archive_bridge_failed;
    }
    // Has to come before the test for unsupported features: a text such as "Encrypted file is
    // unsupported" matches both and should be reported as encrypted.
    if (contains(text, "Encrypt") || contains(text, "encrypt") || contains(text, "passphrase")) {
        return archive_bridge_encrypted;
    }
    if (contains(text, "Pathname cannot be converted") || contains(text, "can't convert pathname")) {
        return archive_bridge_pathname;
    }
    if (contains(text, "unsupported") || contains(text, "not supported") ||
        contains(text, "support unavailable") || contains(text, "Unsupported")) {
        return archive_bridge_unsupported;
    }
    return archive_bridge_failed;
}

// Returns the number of bytes read, 0 at the end of the entry, or a negative libarchive status.
// Gaps in a sparse file are filled with zeros, unlike in archive_bridge_reader_read_block.
ssize_t archive_bridge_reader_read_data(struct archive* reader, void* buffer, size_t capacity) {
    return archive_read_data(reader, buffer, capacity);
}

// Lends out libarchive's own buffer instead of copying; it stays valid until the next call on the
// reader. Gaps in sparse files are skipped, so the caller must place each block by `offset` and
// not simply append it.
int archive_bridge_reader_read_block(struct archive* reader, const void** block, size_t* size,
                                     int64_t* offset) {
    la_int64_t at = 0;
    const int status = archive_read_data_block(reader, block, size, &at);
    *offset = at;
    if (status == ARCHIVE_EOF) {
        return archive_bridge_end;
    }
    if (status != ARCHIVE_OK) {
        return archive_bridge_classify_error(reader);
    }
    return archive_bridge_ok;
}

// The descriptor given to archive_bridge_reader_open_fd is left open for the caller to close.
void archive_bridge_reader_free(struct archive* reader) {
    archive_read_free(reader);
}

struct archive_bridge_writer {
    struct archive* handle;
    // Borrowed from the caller; nothing in the writer closes it.
    int fd;
    // Set while abandoning: what libarchive still writes goes nowhere.
    int discarding;
};

// libarchive's writes, to the caller's descriptor or, while abandoning, nowhere.
static la_ssize_t writeToDescriptor(struct archive* handle, void* client, const void* buffer, size_t length) {
    auto* writer = static_cast<archive_bridge_writer*>(client);
    if (writer->discarding != 0) {
        // Claims that everything was written, so libarchive carries on to its end without an
        // error.
        return static_cast<la_ssize_t>(length);
    }
    ssize_t wrote = -1;
    do {
        wrote = write(writer->fd, buffer, length);
    } while (wrote < 0 && errno == EINTR);
    if (wrote < 0) {
        archive_set_error(handle, errno, "Write error");
    }
    // May be less than `length`; libarchive then calls again with the rest.
    return wrote;
}

struct archive_bridge_writer* archive_bridge_writer_new(void) {
    auto* writer = static_cast<archive_bridge_writer*>(std::calloc(1, sizeof(archive_bridge_writer)));
    if (writer == nullptr) {
        return nullptr;
    }
    writer->handle = archive_write_new();
    if (writer->handle == nullptr) {
        std::free(writer);
        return nullptr;
    }
    // The zeroed memory would otherwise name descriptor 0, which is a real one.
    writer->fd = -1;
    return writer;
}

// Call once, before the first entry. Options are set after their format, as they are addressed to
// it by name, and everything is settled before the output is opened. An unknown kind returns
// before the descriptor is stored.
int archive_bridge_writer_open_fd(struct archive_bridge_writer* bridge, int fd, int kind) {
    struct archive* writer = bridge->handle;
    int status = ARCHIVE_OK;
    switch (kind) {
        case 1:
            status = archive_write_set_format_zip(writer);
            if (status == ARCHIVE_OK) {
                status = archive_write_set_options(writer, "zip:compression=deflate,zip:hdrcharset=UTF-8");
            }
            break;
        case 2:
            status = archive_write_set_format_7zip(writer);
            if (status == ARCHIVE_OK) {
                status = archive_write_set_options(writer, "7zip:compression=lzma2,7zip:compression-level=5");
            }
            break;
        case 3:
            status = archive_write_set_format_pax_restricted(writer);
            if (status == ARCHIVE_OK) {
                status = archive_write_add_filter_gzip(writer);
            }
            break;
        default:
            return archive_bridge_unsupported;
    }
    bridge->fd = fd;
    // A block size of 0 passes output on without regrouping it into fixed blocks, and 1 for the
    // last block asks for no padding at the end of the file.
    if (status != ARCHIVE_OK || archive_write_set_bytes_per_block(writer, 0) != ARCHIVE_OK ||
        archive_write_set_bytes_in_last_block(writer, 1) != ARCHIVE_OK ||
        archive_write_open2(writer, bridge, nullptr, writeToDescriptor, nullptr, nullptr) != ARCHIVE_OK) {
        return archive_bridge_failed;
    }
    return archive_bridge_ok;
}

// For a file, `size` must match the data that follows: a tar header states it before any data is
// written. Folders always get 0. The entry description is needed only while the header is written
// and is freed on success and failure alike.
int archive_bridge_writer_add_entry(struct archive_bridge_writer* bridge, const char* path, int is_directory,
                                    uint32_t permissions, int64_t size, int64_t mtime) {
    struct archive_entry* header = archive_entry_new();
    if (header == nullptr) {
        return archive_bridge_failed;
    }
    archive_entry_set_pathname(header, path);
    archive_entry_set_filetype(header, is_directory ? AE_IFDIR : AE_IFREG);
    archive_entry_set_perm(header, static_cast<mode_t>(permissions & 07777));
    archive_entry_set_size(header, is_directory ? 0 : size);
    archive_entry_set_mtime(header, static_cast<time_t>(mtime), 0);
    const int status = archive_write_header(bridge->handle, header);
    archive_entry_free(header);
    return status == ARCHIVE_OK ? archive_bridge_ok : archive_bridge_failed;
}

// Can return less than `length`, as libarchive does not take data past the size announced for the
// entry; a negative value is a failure.
ssize_t archive_bridge_writer_write_data(struct archive_bridge_writer* writer, const void* buffer,
                                         size_t length) {
    return archive_write_data(writer->handle, buffer, length);
}

int archive_bridge_writer_finish_entry(struct archive_bridge_writer* writer) {
    return archive_write_finish_entry(writer->handle) == ARCHIVE_OK ? archive_bridge_ok
                                                                    : archive_bridge_failed;
}

// Its result matters even when every write went well: the compressor's remaining output and the
// zip or 7z directory are written here, so a full disk may first show now. The writer stays
// allocated afterwards.
int archive_bridge_writer_close(struct archive_bridge_writer* writer) {
    return archive_write_close(writer->handle) == ARCHIVE_OK ? archive_bridge_ok : archive_bridge_failed;
}

// Releases the handle and the struct, so the pointer must not be used again; read
// archive_bridge_writer_errno before this. The descriptor stays open, and what was already written
// to it remains.
void archive_bridge_writer_abandon(struct archive_bridge_writer* writer) {
    if (writer == nullptr) {
        return;
    }
    // Freeing closes a writer that has not failed: the unfinished entry is padded and the
    // compressors ended, all into the discarded output. (A writer libarchive itself has marked
    // as failed is freed without closing, as before.)
    writer->discarding = 1;
    archive_write_free(writer->handle);
    std::free(writer);
}

// Gives the number stored with the last error, for example ENOSPC when writeToDescriptor met a
// full disk.
int archive_bridge_writer_errno(struct archive_bridge_writer* writer) {
    return archive_errno(writer->handle);
}

// The same for a reader. The gzip source stores EINVAL for a damaged stream and EFBIG for one over
// its budget, so the two can be told apart by number.
int archive_bridge_errno(struct archive* handle) {
    return archive_errno(handle);
}
}
