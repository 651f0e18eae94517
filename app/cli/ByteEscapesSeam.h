#pragma once

// Exists for tests only: dump picks its escaping by the processor it runs on, so on a machine with AVX2 the
// sixteen-byte SSE2 blocks, which every processor without it takes, would otherwise never run under test.

namespace quorvel::cli {

// Whether ByteEscapes made from now on may take thirty-two bytes at a time where the processor has AVX2
// (the default); false makes them take the sixteen-byte blocks alone.
void allowAvx2Escapes(bool allowed);

} // namespace quorvel::cli
