#pragma once

#include "CommandOutput.h"

#include <QByteArrayView>

#include <memory>

namespace quorvel::cli {

class ByteEscapes;

// Bytes on their way to a command's standard output, gathered into chunks of a fixed size and written to
// the device under the text stream as each fills, so that a large output needs neither one buffer of its
// whole size nor a conversion through text. A stream without a device (a test's string) gets the chunks
// as UTF-8 text. Once a write fails, the rest is dropped: the device keeps the failure for the program's
// end (StandardOutput.h).
class ChunkedOutput {
public:
    // What one write hands the device: large enough that the system calls cost nothing next to the copying.
    static constexpr qsizetype kChunkBytes = qsizetype(256) * 1024;

    explicit ChunkedOutput(Output output);
    ~ChunkedOutput();
    ChunkedOutput(const ChunkedOutput&) = delete;
    ChunkedOutput& operator=(const ChunkedOutput&) = delete;

    void append(QByteArrayView bytes);
    // The bytes escaped one by one, in as many pieces as the chunks need.
    void appendEscaped(QByteArrayView bytes, const ByteEscapes& escapes);
    // Writes what is gathered.
    void flush();
    bool failed() const { return m_failed; }

private:
    void makeRoom(qsizetype bytes);

    Output m_output;
    std::unique_ptr<char[]> m_buffer;
    qsizetype m_used = 0;
    bool m_failed = false;
};

} // namespace quorvel::cli
