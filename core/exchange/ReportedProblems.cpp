/*
 * Keeps the first problem's code and a capped list of descriptions.
 */
#include "exchange/ReportedProblems.h"

namespace quorvel {

void ReportedProblems::add(const Error& problem)
{
    if (m_count == 0)
        m_firstCode = problem.code;
    ++m_count;
    if (m_lines.size() < kMaxReportedProblems)
        m_lines.append(problem.description);
}

Error ReportedProblems::error() const
{
    QStringList lines = m_lines;
    // With 23 problems added, 20 lines are held and the last reads "and 3 more problems".
    if (m_count > m_lines.size())
        lines.append(QStringLiteral("and %1 more problems").arg(m_count - m_lines.size()));
    return Error{m_firstCode, lines.join(QLatin1Char('\n'))};
}

} // namespace quorvel
