#pragma once

#include "Error.h"

#include <QStringList>

namespace quorvel {

// Every problem a file has, gathered so that one run names them all rather than the first alone; past
// kMaxReportedProblems a file is plainly not what it should be, and the rest are only counted.
inline constexpr int kMaxReportedProblems = 20;

class ReportedProblems {
public:
    void add(const Error& problem);
    bool isEmpty() const { return m_count == 0; }
    // One error of the first problem's kind whose description has a line for each problem.
    Error error() const;

private:
    ErrorCode m_firstCode = ErrorCode::MalformedFile;
    QStringList m_lines;
    int m_count = 0;
};

} // namespace quorvel
