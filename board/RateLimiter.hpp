// Per-address limits: each address has a bucket of requests that refills at a steady rate,
// so a player never meets the limit and a script hammering the board meets it at once.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

struct RateLimit {
    double perMinute = 20.0;  // 0 switches the limit off
    double burst = 10.0;      // requests an idle address may make at once
};

class RateLimiter {
public:
    explicit RateLimiter(RateLimit limit) : limit(limit) {}

    // Takes one request from `address`'s bucket at `nowMs`; 0 when it may go ahead, else the
    // seconds until it may (at least 1).
    int SecondsToWait(const std::string& address, std::int64_t nowMs);

private:
    struct Bucket {
        double tokens = 0.0;
        std::int64_t filledAtMs = 0;
    };
    void ForgetIdleAddresses(std::int64_t nowMs);

    RateLimit limit;
    std::mutex mutex;
    std::unordered_map<std::string, Bucket> buckets;
};
