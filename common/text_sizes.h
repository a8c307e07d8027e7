#pragma once

// The longest product name the product cards edit. The products column keeps longer texts, but
// a package refuses a longer name, so that every name it brings can be opened and saved whole.
inline constexpr int kProductNameLength = 255;
