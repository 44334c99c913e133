#include "RateLimiter.hpp"

#include <algorithm>
#include <cmath>

namespace {

// Past this many addresses the full buckets are dropped: an address with a full bucket is
// the same as one never seen, so forgetting it changes nothing but the memory held.
constexpr std::size_t kAddressesKept = 100000;

}  // namespace

int RateLimiter::SecondsToWait(const std::string& address, std::int64_t nowMs) {
    if (limit.perMinute <= 0.0) return 0;
    const double perMs = limit.perMinute / 60000.0;
    std::lock_guard<std::mutex> lock(mutex);
    if (buckets.size() >= kAddressesKept) ForgetIdleAddresses(nowMs);
    auto [found, fresh] = buckets.try_emplace(address, Bucket{limit.burst, nowMs});
    Bucket& bucket = found->second;
    if (!fresh) {
        const double refill =
            static_cast<double>(std::max<std::int64_t>(0, nowMs - bucket.filledAtMs)) * perMs;
        bucket.tokens = std::min(limit.burst, bucket.tokens + refill);
        bucket.filledAtMs = nowMs;
    }
    if (bucket.tokens >= 1.0) {
        bucket.tokens -= 1.0;
        return 0;
    }
    return std::max(1, static_cast<int>(std::ceil((1.0 - bucket.tokens) / perMs / 1000.0)));
}

void RateLimiter::ForgetIdleAddresses(std::int64_t nowMs) {
    const double perMs = limit.perMinute / 60000.0;
    for (auto it = buckets.begin(); it != buckets.end();) {
        const double refill = static_cast<double>(nowMs - it->second.filledAtMs) * perMs;
        if (it->second.tokens + refill >= limit.burst) {
            it = buckets.erase(it);
        } else {
            ++it;
        }
    }
}
