#include "platform/runtime/Files.h"
#include "platform/runtime/Paths.h"
#include "platform/runtime/Text.h"
#include "tests/support/Test.h"

TEST_CASE("a path is exact unless the 8-bit functions could take it for another")
{
    const std::string longest = "C:\\" + std::string(256, 'n');
    for (const std::string& path : TStringList{"C:\\", "C:\\\\a", "C:\\ a b\\.c.d", longest}) {
        CAPTURE(path);
        CHECK(IsExactPath(path));
    }
    for (const std::string& path :
         TStringList{"", "C:\\?.txt", "C:\\x.", "C:\\x ", "C:\\x.\\y", "C:\\x \\y", "C:\\a\\..",
                     "C:\\nul", longest + 'n'}) {
        CAPTURE(path);
        CHECK_FALSE(IsExactPath(path));
    }
}

TEST_CASE("narrowing keeps what the code page has, and makes no look-alikes")
{
    CHECK(Narrow(L"\u00e9t\u00e9") == "\xe9t\xe9");
    CHECK(Narrow(L"\u0101\u00e9\uff3c\U0001F600.txt") == "?\xe9??.txt");
}

TEST_CASE("integers")
{
    const std::pair<const char*, std::int32_t> valid[] = {{"+7", 7},
                                                          {"-007", -7},
                                                          {"2147483647", INT32_MAX},
                                                          {"-2147483648", INT32_MIN},
                                                          {"0x1f", 31},
                                                          {"0X1F", 31},
                                                          {"$a", 10},
                                                          {"x10", 16},
                                                          {"X10", 16},
                                                          {"-$10", -16},
                                                          {"$FFFFFFFF", -1},
                                                          {"$000000001", 1}};
    for (const auto& [text, value] : valid)
        CHECK_MESSAGE(ParseInteger(text) == value, std::string(text));
    for (const std::string text : {"", "-", "$", "0x", "--1", "+-1", "$-1", "1 2", "3.0", "1f",
                                   "2147483648", "-2147483649", "$100000000"})
        CHECK_MESSAGE(!ParseInteger(text), text);
    CHECK_FALSE(ParseDecimal("0x1"));
}

TEST_CASE_FIXTURE(TSandbox, "a listed name cannot act as a path")
{
    File("folder\\file");
    UnixRename("folder\\file", "link\\c:file");
    TSearchRec entry;
    REQUIRE(FindFirst(Path("folder"), entry) == ERROR_SUCCESS);
    CHECK(entry.Name == "link?c?file");
    CHECK(FindNext(entry) == ERROR_NO_MORE_FILES);
}
