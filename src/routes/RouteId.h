#pragma once

#include <cstddef>
#include <functional>

// A number naming one kind of thing a route model keeps (a standing place, a
// floor, a move), as its own type, so that a number of one kind is never
// taken for another. -1 names none.
template <typename Kind>
class RouteId {
public:
    constexpr RouteId() = default;
    constexpr explicit RouteId(int value) : value_(value) {}

    constexpr int value() const { return value_; }
    constexpr bool valid() const { return value_ >= 0; }

    friend constexpr bool operator==(RouteId a, RouteId b) { return a.value_ == b.value_; }
    friend constexpr bool operator!=(RouteId a, RouteId b) { return a.value_ != b.value_; }
    friend constexpr bool operator<(RouteId a, RouteId b) { return a.value_ < b.value_; }
    friend constexpr bool operator>(RouteId a, RouteId b) { return a.value_ > b.value_; }

    struct Hash {
        std::size_t operator()(RouteId id) const { return std::hash<int>()(id.value_); }
    };

private:
    int value_ = -1;
};
