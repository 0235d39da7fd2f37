#pragma once

// A flat interface over libarchive and zlib: plain functions and records, no exceptions and no
// global state. Every handle belongs to one compress or extract operation and is used by one
// thread at a time. The bridge never opens or closes the caller's descriptors.

#include <cstddef>
#include <cstdint>

#include <sys/types.h>

extern "C" {

struct archive;
struct archive_bridge_gzip_source;

// Filled by archive_bridge_reader_next_entry; the caller zeroes it before each call.
struct archive_bridge_entry {
    // In the character set of the calling thread's locale; owned by the reader and valid until
    // the next call on it.
    const char* pathname;
    int64_t size;   // -1 when the archive records none
    int64_t mtime;  // seconds since 1970; INT64_MIN when the archive records none
    uint32_t permissions;  // the stored permission bits (07777)
    uint8_t is_directory;
};

enum {
    archive_bridge_ok = 0,
    archive_bridge_end = 1,
    archive_bridge_failed = -1,
    archive_bridge_pathname = -2,
    archive_bridge_unsupported = -3,
    archive_bridge_encrypted = -4,
    archive_bridge_not_allowed = -5,
};

// Reader side.
struct archive* archive_bridge_reader_new(void);
int archive_bridge_reader_open_fd(struct archive* reader, int fd, const char* zip_charset);
// A ZIP archive held in memory (`size` bytes at `data`, which stay the caller's and must outlive
// the reader), read by its central directory; names are taken as UTF-8.
int archive_bridge_reader_open_zip_memory(struct archive* reader, const void* data, size_t size);
struct archive_bridge_gzip_source* archive_bridge_gzip_source_new(int fd, uint64_t budget);
int archive_bridge_reader_open_tar_gzip(struct archive* reader, struct archive_bridge_gzip_source* source);
ssize_t archive_bridge_gzip_source_read(struct archive* reader, void* source, const void** block);
int64_t archive_bridge_gzip_source_check_trailer(struct archive_bridge_gzip_source* source);
void archive_bridge_gzip_source_free(struct archive_bridge_gzip_source* source);
int archive_bridge_reader_next_entry(struct archive* reader, struct archive_bridge_entry* entry);
int archive_bridge_reader_format_family(struct archive* reader);
int archive_bridge_classify_error(struct archive* reader);
ssize_t archive_bridge_reader_read_data(struct archive* reader, void* buffer, size_t capacity);
// The next stretch of the entry's data where the reader holds it, without a copy: `block` and
// `size` say where and how long, `offset` where it belongs in the entry (past the bytes so far
// when the archive leaves a hole). archive_bridge_ok, archive_bridge_end after the last stretch,
// or a negative failure. The stretch stays valid until the next call on the reader.
int archive_bridge_reader_read_block(struct archive* reader, const void** block, size_t* size,
                                     int64_t* offset);
void archive_bridge_reader_free(struct archive* reader);

// Writer side. Kinds: 1 ZIP, 2 7-Zip, 3 tar.gz. A writer owns its libarchive handle and writes
// to the descriptor given at open, which stays the caller's.
struct archive_bridge_writer;
struct archive_bridge_writer* archive_bridge_writer_new(void);
int archive_bridge_writer_open_fd(struct archive_bridge_writer* writer, int fd, int kind);
// `permissions` are the item's permission bits (07777), stored as they are.
int archive_bridge_writer_add_entry(struct archive_bridge_writer* writer, const char* path, int is_directory,
                                    uint32_t permissions, int64_t size, int64_t mtime);
ssize_t archive_bridge_writer_write_data(struct archive_bridge_writer* writer, const void* buffer,
                                         size_t length);
int archive_bridge_writer_finish_entry(struct archive_bridge_writer* writer);
int archive_bridge_writer_close(struct archive_bridge_writer* writer);
// Ends the writer and frees it, whatever state it is in. An unfinished archive is finished onto
// a discarded output: nothing more reaches the descriptor, and libarchive releases its
// compressors (it does not when a writer is failed instead). Accepts null.
void archive_bridge_writer_abandon(struct archive_bridge_writer* writer);
int archive_bridge_writer_errno(struct archive_bridge_writer* writer);

// The errno libarchive recorded with its last error on a reader.
int archive_bridge_errno(struct archive* handle);
}
