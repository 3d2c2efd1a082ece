#include "tests/support/Hook.h"

#include <cstring>

const IMAGE_NT_HEADERS& HeadersOf(HMODULE Module)
{
    const LONG offset = reinterpret_cast<IMAGE_DOS_HEADER*>(Module)->e_lfanew;
    return *reinterpret_cast<IMAGE_NT_HEADERS*>(reinterpret_cast<char*>(Module) + offset);
}

void* DirectoryOf(HMODULE Module, int Entry)
{
    const DWORD offset = HeadersOf(Module).OptionalHeader.DataDirectory[Entry].VirtualAddress;
    return reinterpret_cast<char*>(Module) + offset;
}

void** ImportSlot(HMODULE Module, const char* Name)
{
    char* base = reinterpret_cast<char*>(Module);
    const auto* library =
        static_cast<IMAGE_IMPORT_DESCRIPTOR*>(DirectoryOf(Module, IMAGE_DIRECTORY_ENTRY_IMPORT));
    for (; library->Name; ++library) {
        const auto* name = reinterpret_cast<ULONGLONG*>(base + library->OriginalFirstThunk);
        for (auto* slot = reinterpret_cast<void**>(base + library->FirstThunk); *name;
             ++name, ++slot) {
            if (IMAGE_SNAP_BY_ORDINAL(*name) ||
                std::strcmp(base + *name + offsetof(IMAGE_IMPORT_BY_NAME, Name), Name) != 0)
                continue;
            DWORD before = 0;
            VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &before);
            return slot;
        }
    }
    throw Exception(std::string("The module does not import ") + Name);
}
