#include "platform/runtime/Text.h"

#include <windows.h>

#include <charconv>
#include <utility>

namespace {

std::optional<std::string> NarrowExactly(std::wstring_view Text)
{
    // No code page takes more than four bytes for a character.
    std::string narrow(Text.size() * 4, '\0');
    narrow.resize(WideCharToMultiByte(CP_ACP, 0, Text.data(), static_cast<int>(Text.size()),
                                      narrow.data(), static_cast<int>(narrow.size()), nullptr,
                                      nullptr));
    if (Widen(narrow) != Text)
        return std::nullopt;
    return narrow;
}

bool TakePrefix(std::string_view& Text, std::string_view Prefix)
{
    const bool found = Text.starts_with(Prefix);
    if (found)
        Text.remove_prefix(Prefix.size());
    return found;
}

std::int64_t TakeSign(std::string_view& Text)
{
    if (TakePrefix(Text, "-"))
        return -1;
    TakePrefix(Text, "+");
    return 1;
}

std::optional<std::uint32_t> ParseDigits(std::string_view Text, int Base)
{
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), value, Base);
    if (error != std::errc() || end != Text.data() + Text.size())
        return std::nullopt;
    return value;
}

} // namespace

std::wstring Widen(std::string_view Text)
{
    std::wstring wide(Text.size(), L'\0');
    const int length = static_cast<int>(Text.size());
    wide.resize(MultiByteToWideChar(CP_ACP, 0, Text.data(), length, wide.data(), length));
    return wide;
}

std::string Narrow(std::wstring_view Text)
{
    if (const auto whole = NarrowExactly(Text))
        return *whole;

    std::string narrow;
    while (!Text.empty()) {
        const std::size_t units = Text.size() > 1 && IS_SURROGATE_PAIR(Text[0], Text[1]) ? 2 : 1;
        narrow += NarrowExactly(Text.substr(0, units)).value_or("?");
        Text.remove_prefix(units);
    }
    return narrow;
}

bool SortsAfter(const std::string& Left, const std::string& Right)
{
    return CompareStringA(LOCALE_USER_DEFAULT, 0, Left.data(), static_cast<int>(Left.size()),
                          Right.data(), static_cast<int>(Right.size())) == CSTR_GREATER_THAN;
}

std::optional<std::int32_t> ParseDecimal(std::string_view Text)
{
    const std::int64_t sign = TakeSign(Text);
    const auto digits = ParseDigits(Text, 10);
    if (!digits || !std::in_range<std::int32_t>(sign * *digits))
        return std::nullopt;
    return static_cast<std::int32_t>(sign * *digits);
}

std::optional<std::int32_t> ParseInteger(std::string_view Text)
{
    std::string_view rest = Text;
    const std::int64_t sign = TakeSign(rest);
    for (const std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (!TakePrefix(rest, prefix))
            continue;
        const auto digits = ParseDigits(rest, 16);
        if (!digits)
            return std::nullopt;
        return static_cast<std::int32_t>(sign * *digits);
    }
    return ParseDecimal(Text);
}
