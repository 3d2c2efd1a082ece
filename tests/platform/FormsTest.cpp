#include "platform/forms/Graphics.h"
#include "platform/forms/Layout.h"
#include "tests/support/Test.h"

TEST_CASE("a damaged layout is refused")
{
    for (const char* text : {"", "Key = before any component", "[a: TLabel]\nno property"})
        CHECK_THROWS_AS(ParseLayout(text), Exception);

    const TLayout label = ParseLayout("[a: TLabel]\r\nShort = 1\r\nLong = 1, 2, 3\r\n").front();
    CHECK(label.Integer("Short") == 1);
    for (const char* key : {"Short", "Long", "Missing"})
        CHECK_THROWS_AS(label.Integers(key, 2), Exception);
}

TEST_CASE("a JPEG picture is decoded, and a damaged one raises instead of ending the process")
{
    const std::string_view data = LoadDataResource("BANNER");
    const TBitmap banner = DecodeJpeg(data);
    CHECK(banner.Width == 432);
    CHECK(banner.Height == 71);
    const std::uint32_t last = banner.Pixels.back();
    CHECK((last & 0xFF) > (last >> 16 & 0xFF) + 64); // Blue, and not red.

    for (const std::string_view damaged : {data.substr(0, 0), data.substr(0, 100), data.substr(2)})
        CHECK_THROWS_AS(DecodeJpeg(damaged), Exception);
}
