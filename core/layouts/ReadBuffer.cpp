#include "layouts/ReadBuffer.h"

#include <sys/mman.h>

namespace quorvel {
namespace {

// The size of a huge page on x86-64, and of the usual one on arm64 with 4 KiB pages.
constexpr qsizetype kHugePageBytes = qsizetype(2) * 1024 * 1024;
// Below this the buffer's rounding to whole huge pages costs more memory, and their clearing more time, than
// the faults they spare.
constexpr qsizetype kMinHugeBufferBytes = 4 * kHugePageBytes;

constexpr qsizetype roundUpToHugePage(qsizetype bytes)
{
    return (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
}

} // namespace

QByteArray uninitializedReadBuffer(qsizetype size)
{
#ifdef MADV_HUGEPAGE
    if (size >= kMinHugeBufferBytes) {
        // Huge pages back only whole, aligned 2 MiB ranges: the bytes start at such a boundary, and the
        // allocation reaches to the end of the last huge page they touch, their NUL included. The slack
        // before the start is address space that is never touched, so it takes no memory.
        const qsizetype span = roundUpToHugePage(size + 1);
        QByteArray buffer(span + kHugePageBytes, Qt::Uninitialized);
        const qsizetype misalignment = qsizetype(reinterpret_cast<quintptr>(buffer.constData()) % kHugePageBytes);
        // A QByteArray that holds its bytes alone drops bytes at its front by moving its start, so this
        // touches none of the slack. Were it to move the bytes instead, the buffer would still be right,
        // only less of it would lie on huge pages.
        buffer.remove(0, (kHugePageBytes - misalignment) % kHugePageBytes);
        buffer.truncate(size);
        // The first huge page boundary in the bytes, the start itself when the removal moved it there; the
        // span from it still lies inside the allocation, which reaches a huge page past the bytes' end.
        const auto start = reinterpret_cast<quintptr>(buffer.data());
        const quintptr hugeStart = (start + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
        // Without huge pages (a kernel built without them, or set to "never") the advice fails or does
        // nothing, and the buffer is an ordinary one.
        ::madvise(reinterpret_cast<void*>(hugeStart), span, MADV_HUGEPAGE);
        return buffer;
    }
#endif
    return QByteArray(size, Qt::Uninitialized);
}

} // namespace quorvel
