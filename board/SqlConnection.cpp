/*
 * Converts column values between the types a database may return, and keeps the pool of idle
 * connections. The converters do not throw on a type they cannot use but return zero or empty, so
 * a caller that must tell null apart asks SqlIsNull. The pool's mutex guards only the idle list.
 */
#include "SqlConnection.hpp"

#include <cstdlib>

std::int64_t SqlInt(const SqlValue& value) {
    if (const auto* number = std::get_if<std::int64_t>(&value)) return *number;
    // Drops the fraction: 2.9 becomes 2.
    if (const auto* real = std::get_if<double>(&value)) return static_cast<std::int64_t>(*real);
    // Text is read up to the first character that is not part of a number: "12x" gives 12 and "x"
    // gives 0.
    if (const auto* text = std::get_if<std::string>(&value))
        return std::strtoll(text->c_str(), nullptr, 10);
    return 0;
}

double SqlDouble(const SqlValue& value) {
    if (const auto* real = std::get_if<double>(&value)) return *real;
    if (const auto* number = std::get_if<std::int64_t>(&value)) return static_cast<double>(*number);
    if (const auto* text = std::get_if<std::string>(&value))
        return std::strtod(text->c_str(), nullptr);
    return 0.0;
}

std::string SqlText(const SqlValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
    // Null, a real number and a blob all end here as empty text.
    return {};
}

SqlBlob SqlBytes(const SqlValue& value) {
    if (const auto* bytes = std::get_if<SqlBlob>(&value)) return *bytes;
    if (const auto* text = std::get_if<std::string>(&value))
        return SqlBlob(text->begin(), text->end());
    return {};
}

bool SqlIsNull(const SqlValue& value) {
    return std::holds_alternative<std::nullptr_t>(value);
}

SqlConnectionPool::Lease SqlConnectionPool::Borrow() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!idle.empty()) {
            // Taken off the list while the lock is held, so two threads cannot be lent the same
            // connection.
            std::unique_ptr<SqlConnection> connection = std::move(idle.back());
            idle.pop_back();
            return Lease(*this, std::move(connection));
        }
    }
    // Opening may take a while (a network round trip): never under the lock.
    return Lease(*this, open());
}

void SqlConnectionPool::GiveBack(std::unique_ptr<SqlConnection> connection) {
    std::lock_guard<std::mutex> lock(mutex);
    // Goes to the back, where Borrow takes from, so the connection used last is lent first. The
    // list has no limit here and can grow to the largest number lent at once.
    idle.push_back(std::move(connection));
}
