#include "engine/uFileWiper.h"
#include "platform/runtime/Paths.h"
#include "platform/runtime/Text.h"
#include "tests/support/Test.h"

TEST_CASE_FIXTURE(TSandbox, "the second byte of a character is no backslash")
{
    REQUIRE(GetACP() == 932);
    const std::string table = "\x95\x5C"; // U+8868
    File("\u8868\\\u8868.txt");
    const std::string path = Path(table + '\\' + table + ".txt");

    CHECK(NamePart(path) == table + ".txt");
    const std::string renamed = RandomFileName(path);
    CHECK(renamed == Path(table + '\\' + std::string(5, renamed.back())));
    CHECK(CountFiles(Root) == 1);
    CHECK(TWiper(path, 6, 3).Execute());
    CHECK(Names() == TStringList{"\u8868"});

    CHECK(Narrow(L"a\u00a5b") == "a?b"); // The yen sign's look-alike is the backslash.
    CHECK(IsExactPath(Narrow(L"C:\\" + std::wstring(200, L'\u8868'))));
}
