#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// From the system's code page.
std::wstring Widen(std::string_view Text);

// To the system's code page. A character that would not come back as itself becomes '?', never a
// look-alike, which in a path could name another file.
std::string Narrow(std::wstring_view Text);

// Compares in the user's locale. A comparison that fails answers false.
bool SortsAfter(const std::string& Left, const std::string& Right);

// An optional sign and decimal digits, within the 32-bit range.
std::optional<std::int32_t> ParseDecimal(std::string_view Text);

// A decimal, or an optional sign, one of "0x", "0X", "$", "x" and "X", and a 32-bit pattern in
// hexadecimal digits.
std::optional<std::int32_t> ParseInteger(std::string_view Text);
