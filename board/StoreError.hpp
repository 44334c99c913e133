// A database that failed the board (disk full, connection lost, a corrupt file): the
// request that met it is answered 503 and nothing it began is kept.
#pragma once

#include <stdexcept>
#include <string>

class StoreError : public std::runtime_error {
public:
    explicit StoreError(const std::string& what) : std::runtime_error(what) {}
};
