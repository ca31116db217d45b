#pragma once
// The operating system's files, as task_count uses them. One source file per
// platform family implements this. Every call returns 0 on success or the
// system's own error code, which task_count reports and exits with.

#include <cstddef>
#include <cstdint>

// A descriptor on POSIX, a handle on Windows.
using System_file = std::intptr_t;

// Opens an existing file for reading.
int open_input(const char* name, System_file& file);

// Creates the file, or truncates it when it exists, for writing.
int create_output(const char* name, System_file& file);

// Reads up to size bytes; got is 0 only at the end of the file.
int read_block(System_file file, unsigned char* buffer, std::size_t size, std::size_t& got);

// Writes all size bytes.
int write_all(System_file file, const char* bytes, std::size_t size);

int close_file(System_file file);

// The system's description of an error code, as one line without its line end.
void describe_error(int code, char* text, std::size_t size);
