/*
 * Two compile-time strings give the program's version and its date.
 */
#pragma once

namespace vodash {
inline constexpr const char* kVersion = "2.11";
inline constexpr const char* kVersionDate = "2021.06.10";
} // namespace vodash
