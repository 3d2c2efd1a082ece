#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest/doctest.h>

#include "tests/support/Sandbox.h"

int main(int Count, char** Arguments)
{
    // Should a fault ever make a path relative, it stays among the temporary files.
    SetCurrentDirectoryA(TemporaryFolder().c_str());
    return doctest::Context(Count, Arguments).run();
}
