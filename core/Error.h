#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>

namespace quorvel {

// Numbers of the failures the file procedures can report. Where one fits, the number is the classic BASIC
// run-time error number of the same failure (6 overflow, 9 subscript out of range, 53 file not found, ...).
enum class ErrorCode {
    Overflow = 6,
    IndexOutOfRange = 9,
    TooManyEntries = 7, // more entries than the list holds
    InvalidPath = 52,
    FileNotFound = 53,
    IoError = 57,
    BadLength = 59,
    DiskFull = 61,
    ReadPastEnd = 62,
    BadPosition = 63,
    AccessDenied = 70,
    InvalidPattern = 93, // a search word that breaks the wildcard rules
    PathNotFound = 76,
    FileTooLarge = 1001, // larger than the editor opens
};

// A failure as a value: a number and a description that reads well after "Reason: " (no final full stop,
// the message adds it).
struct Error {
    ErrorCode code;
    QString description;

    int number() const { return static_cast<int>(code); }
    friend bool operator==(const Error&, const Error&) = default;
};

// The outcome of an operation that yields a T or fails with an Error.
template <typename T> class [[nodiscard]] Result {
public:
    Result(T value)
        : m_state(std::move(value))
    {
    }
    Result(Error error)
        : m_state(std::move(error))
    {
    }

    bool ok() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return ok(); }

    const T& value() const& { return std::get<T>(m_state); }
    T& value() & { return std::get<T>(m_state); }
    T&& value() && { return std::get<T>(std::move(m_state)); }
    const Error& error() const { return std::get<Error>(m_state); }

private:
    std::variant<T, Error> m_state;
};

// An operation that yields nothing but may fail: empty on success.
using Failure = std::optional<Error>;

} // namespace quorvel
