#pragma once

#include <utility>

// A field of a request that its caller must give: it has no default, so a request built
// without it does not compile, where a defaulted id would quietly ask about row 0.
template <typename T>
class Required {
public:
    Required(T value) : value_(std::move(value)) {}  // NOLINT: implicit, as in `{.id = 5}`

    operator const T&() const { return value_; }  // NOLINT
    const T& get() const { return value_; }

private:
    T value_;
};
