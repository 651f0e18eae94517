#pragma once

#include <cstddef>

namespace quorvel::cli {

// The size from which the allocator gives a buffer a mapping of its own: a table file's bytes (some 16
// MiB at the largest), an exchange file's, a written file's; the entries and the parts of an export are
// far smaller and stay in the heap.
inline constexpr std::size_t kOwnMappingBytes = std::size_t(1024) * 1024;

// Makes the C library's allocator give every buffer of kOwnMappingBytes or more a mapping of its own for
// the rest of the process, so that freeing one gives its memory back to the system at once. glibc by
// default raises that threshold to the size of the largest such buffer freed so far: the next buffer of
// that size (the second of two tables read, the reference of an export) then comes from the heap, and once
// freed leaves a hole there under the entries allocated after it, which stays resident to the end. False
// where the allocator takes no such setting (another C library, a sanitizer's); valgrind's takes it and goes
// on as before.
bool giveLargeBuffersMappingsOfTheirOwn();

// Gives the system back the pages of the heap that nothing holds any more, wherever they lie in it: freeing
// gives back only the room at the heap's end, and the entries of a table freed under others stay resident.
// Nothing with another C library.
void giveFreedMemoryBack();

} // namespace quorvel::cli
