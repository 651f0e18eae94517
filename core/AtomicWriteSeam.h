#pragma once

// Exists for fault-injection tests only: the editor saves through writeFileAtomically(path, bytes) in
// AtomicWrite.h. A fault that a real disk gives only now and then (a failing rename) is injected here, at
// the step where it happens, so the tests can show that it still leaves the earlier file as it was.

#include "Error.h"

#include <QByteArrayView>

#include <functional>

class QString;

namespace quorvel {

// What a test puts in place of the steps of writeFileAtomically; every unset step runs as usual.
struct AtomicWriteFaults {
    // Runs once every byte has reached the temporary file, just before it replaces the target; an Error it
    // returns fails the save at that point, as a failing replacement would.
    std::function<Failure()> beforeReplace;
};

// writeFileAtomically with the given faults injected.
Failure writeFileAtomically(const QString& path, QByteArrayView bytes, const AtomicWriteFaults& faults);

} // namespace quorvel
