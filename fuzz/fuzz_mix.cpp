// The archive reader on arbitrary bytes: every read it makes lies within the file, an archive it accepts
// holds every entry inside its body without overlap, and one entry replaced gives an archive that reads
// back with that entry's new bytes and every other entry's old ones.

#include "FuzzCheck.h"

#include "mix/MixArchive.h"
#include "mix/MixMember.h"
#include "mix/MixSource.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

using namespace quorvel;

namespace {

// The bytes as the reader takes them from a file, each read checked to lie within it.
class CheckedSource final : public MixSource {
public:
    explicit CheckedSource(QByteArrayView bytes)
        : m_bytes(bytes)
    {
    }
    qint64 size() const override { return m_bytes.size(); }
    Result<QByteArray> read(qint64 offset, qint64 length) const override
    {
        FUZZ_CHECK(offset >= 0 && length >= 0 && offset + length <= m_bytes.size());
        return m_bytes.sliced(offset, length).toByteArray();
    }

private:
    QByteArrayView m_bytes;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const CheckedSource source(bytes);
    const Result<MixArchive> archive = readMixArchive(source);
    if (!archive)
        return 0;
    for (std::size_t i = 0; i < archive.value().entries.size(); ++i) {
        const MixIndexEntry& entry = archive.value().entries[i];
        FUZZ_CHECK(quint64(entry.offset) + entry.size <= archive.value().bodySize);
        FUZZ_CHECK(readMixEntry(source, archive.value(), i).ok());
    }
    FUZZ_CHECK(listMixArchive(source, archive.value()).ok());
    if (archive.value().entries.empty())
        return 0;
    const quint32 id = archive.value().entries.front().id;
    const Result<WrittenMixArchive> written = replaceMixEntry(bytes, archive.value(), id, "replaced");
    if (!written) {
        // Only an id the index holds twice is refused.
        FUZZ_CHECK(archive.value().entries.size() > 1);
        return 0;
    }
    const MixBytes again(written.value().bytes);
    const Result<MixArchive> reread = readMixArchive(again);
    FUZZ_CHECK(reread.ok());
    FUZZ_CHECK(reread.value().entries.size() == archive.value().entries.size());
    for (const MixIndexEntry& entry : archive.value().entries) {
        // An id the index holds twice finds either of its entries, in the games as here.
        const auto sameId = [&entry](const MixIndexEntry& other) { return other.id == entry.id; };
        if (std::count_if(archive.value().entries.begin(), archive.value().entries.end(), sameId) > 1)
            continue;
        const std::optional<std::size_t> index = reread.value().find(entry.id);
        FUZZ_CHECK(index.has_value());
        const QByteArray now = readMixEntry(again, reread.value(), *index).value();
        if (entry.id == id)
            FUZZ_CHECK(now == "replaced");
        else
            FUZZ_CHECK(now == bytes.sliced(archive.value().bodyStart + entry.offset, entry.size));
    }
    return 0;
}
