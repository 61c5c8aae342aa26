#pragma once
// What a row's frames were last made from. A row is laid out again on every reload
// of its table; when everything its frames are made from (its content's size, the
// screen, its constraints) is as it was, the frames are already what the layout
// would set, and the row skips it.
#include <array>
#include <cstddef>
#include <optional>

template <size_t N>
class LayoutInputs {
public:
    // True, keeping `now`, when the frames must be made (the first time, or an input changed).
    bool changed(const std::array<double, N>& now) {
        if (last_ && *last_ == now) return false;
        last_ = now;
        return true;
    }

private:
    std::optional<std::array<double, N>> last_;
};
