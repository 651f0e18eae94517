#include "layouts/SharedSlices.h"

namespace quorvel {

SharedSlices::SharedSlices(const QByteArray& bytes, qsizetype maxSlices)
    : m_bytes(bytes)
{
    // A buffer without bytes of its own (QByteArray::fromRawData) has no count to share: its slices copy.
    if (QArrayData* header = m_bytes.data_ptr().d_ptr(); header && maxSlices > 0) {
        header->ref_.fetchAndAddRelaxed(int(maxSlices));
        m_referencesLeft = maxSlices;
    }
}

SharedSlices::~SharedSlices()
{
    // m_bytes still holds a reference of its own here, so the count cannot reach zero.
    if (m_referencesLeft > 0)
        m_bytes.data_ptr().d_ptr()->ref_.fetchAndSubRelease(int(m_referencesLeft));
}

} // namespace quorvel
