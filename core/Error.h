#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>

namespace quorvel {

// The kinds of failure the file procedures and the search can report.
enum class ErrorCode {
    Overflow,        // a file or table larger than its layout's offsets reach
    IndexOutOfRange, // more entries than a layout's table of offsets holds
    TooManyEntries,  // more entries than the list holds
    InvalidPath,
    FileNotFound,
    IoError,
    BadLength,
    DiskFull,
    ReadPastEnd,
    BadPosition,
    AccessDenied,
    InvalidPattern, // a search word that breaks the wildcard rules
    PathNotFound,
    FileTooLarge,           // larger than the editor opens
    MalformedFile,          // a JSON, CSV or PO file that breaks its format's rules or the table's
    CharacterNotInCodePage, // a character the chosen code page has no byte for
    NotRegularFile,         // a device, FIFO, socket or the like, which is never read or replaced as a table
    UnsafeLink,             // a symbolic link the kernel would not follow for this user in a shared folder
    ChangedOutside,         // another program changed the file since the caller last saw it, or while it was saved
};

// A failure as a value: its kind and a description that reads well after "Reason: " (no final full stop,
// the message adds it).
struct Error {
    ErrorCode code;
    QString description;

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
