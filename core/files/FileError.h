#pragma once

#include "Error.h"

class QFileDevice;
class QString;

namespace quorvel {

// The Error for a failed call on file: "<action> "<file name>" (<reason>)". osError is errno right after the
// failing call; Qt reports most failures to open as a plain OpenError, so the system's number tells access,
// a missing folder and a full disk apart.
Error fileError(const QFileDevice& file, const QString& action, int osError = 0);

// The kind of failure errno stands for.
ErrorCode codeForSystemError(int osError);

// The same for a failed system call on path: "<action> "<path>" (<the system's text for osError>)".
Error systemError(const QString& action, const QString& path, int osError);

} // namespace quorvel
