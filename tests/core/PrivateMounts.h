#pragma once

#include <sched.h>
#include <sys/mount.h>

// Puts this test process into a mount namespace of its own, whose mounts no other process sees: a file
// system a test mounts then goes with the process, even when the test dies before its clean-up unmounts it,
// and nothing the test removes can reach into another process's mounts. False where the process may not
// (it is not root); a test that mounts must not mount then.
inline bool enterPrivateMounts()
{
    // A change of propagation ignores the source and the type; named all the same, for memcheck.
    return unshare(CLONE_NEWNS) == 0 && mount("none", "/", "none", MS_REC | MS_PRIVATE, nullptr) == 0;
}
