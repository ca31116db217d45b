#pragma once
// What the programs need of the operating system, behind one interface. One
// source file per platform family implements it: platform_posix.cpp and
// platform_windows.cpp.

#include <cstddef>
#include <cstdint>

// Files, as task_count uses them. Every call returns 0 on success or the
// system's own error code, which task_count reports and exits with.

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

// Cuts the open file to no bytes at all, through the file still open.
int truncate_file(System_file file);

// The system's description of an error code, as one line without its line end.
void describe_error(int code, char* text, std::size_t size);

// Program-wide storage in huge pages. A run's first touch of each fresh 4 KiB
// page costs a fault, and those faults are a large part of a short run; one
// 2 MiB huge page costs one fault. The build sets the alignment: 2 MiB where
// the system may back such storage with huge pages, a page where its object
// files cannot align that far.
inline constexpr std::size_t storage_alignment = PROGRAM_STORAGE_ALIGNMENT;

// Asks the system to back [start, start + size) with huge pages. Only a hint:
// where the system has no huge pages, or refuses, the storage is ordinary
// memory and the run goes on as before.
void hint_huge_pages(void* start, std::size_t size) noexcept;

// A program-wide object of type T, zero-initialised as every static object
// is and aligned for huge pages. Its size is a whole number of alignments, so
// no other object shares its huge pages.
template <class T> struct alignas(storage_alignment) Huge_pages {
    T value;
};

// Asks for huge pages for a Huge_pages object at start-up, before main runs
// and so before anything touches it. A separate object, so that the storage
// itself stays constant-initialised and references to its parts cost
// nothing.
struct Huge_pages_hint {
    template <class T> explicit Huge_pages_hint(Huge_pages<T>& storage) noexcept
    {
        hint_huge_pages(&storage, sizeof storage);
    }
};
