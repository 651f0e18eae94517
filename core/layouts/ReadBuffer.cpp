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
        auto [header, allocated] = QTypedArrayData<char>::allocate(span + kHugePageBytes);
        Q_CHECK_PTR(header);
        const auto address = reinterpret_cast<quintptr>(allocated);
        char* const start =
            allocated + (roundUpToHugePage(qsizetype(address % kHugePageBytes)) - qsizetype(address % kHugePageBytes));
        // Without huge pages (a kernel built without them, or set to "never") the advice fails or does
        // nothing, and the buffer is an ordinary one.
        ::madvise(start, span, MADV_HUGEPAGE);
        start[size] = '\0';
        // A QByteArray with free space before its bytes, as one that has been prepended to.
        return QByteArray(QByteArray::DataPointer(header, start, size));
    }
#endif
    return QByteArray(size, Qt::Uninitialized);
}

} // namespace quorvel
