#include "tests/shellext/Library.h"

namespace {

const std::string ClassKey = std::string("CLSID\\") + ClassText;

std::string ValueOf(const std::string& Key, const char* Name = "")
{
    char text[MAX_PATH] = "";
    DWORD size = sizeof text;
    const LSTATUS status =
        RegGetValueA(HKEY_CLASSES_ROOT, Key.c_str(), Name, RRF_RT_REG_SZ, nullptr, text, &size);
    return status == ERROR_SUCCESS ? text : "(missing)";
}

DWORD RegSvr32(const std::string& Options)
{
    std::string command = "regsvr32 " + Options + " \"" + LibraryPath() + '"';
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    REQUIRE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                           &startup, &process));
    const TKernelHandle handles[] = {TKernelHandle(process.hProcess),
                                     TKernelHandle(process.hThread)};
    DWORD code = STILL_ACTIVE;
    WaitUntil("regsvr32",
              [&] { return GetExitCodeProcess(process.hProcess, &code) && code != STILL_ACTIVE; });
    return code;
}

} // namespace

TEST_CASE_FIXTURE(TSandbox, "from regsvr32 through COM to a wiped selection, and back")
{
    File("tree\\sub\\file");
    File("file");
    File("bystander");
    REQUIRE(RegSvr32("/s") == 0);
    const TDialogDriver ui([&] {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        ComPtr<IContextMenu> handler;
        Expect(CoCreateInstance(ClassId(), nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&handler)) ==
                   S_OK,
               "CoCreateInstance");
        Select(handler.Get(), DropList({WidePath("file"), WidePath("tree")}).Get());
        const TOwned<HMENU, DestroyMenu> menu(CreatePopupMenu());
        Expect(handler->QueryContextMenu(menu.get(), 0, 1, 9, CMF_EXPLORE) == 1, "the item");
        Expect(Invoke(handler.Get()) == S_OK, "InvokeCommand");
        Expect(ReadSettings().find("WipeMethod=9") != std::string::npos, "the settings");

        CoFreeUnusedLibrariesEx(0, 0);
        Expect(GetModuleHandleA("purgix.dll"), "staying loaded for the handler");
        handler.Reset();
        CoFreeUnusedLibrariesEx(0, 0);
        Expect(!GetModuleHandleA("purgix.dll"), "unloading");
        CoUninitialize();
    });
    ui.PickMethod(9);
    CHECK(ui.Run().empty());
    CHECK(Names() == TStringList{"bystander"});
    CHECK(RegSvr32("/s /u") == 0);
    CHECK(ValueOf(ClassKey) == "(missing)");
}

TEST_CASE_FIXTURE(TSandbox, "the registry entries follow the library's own path")
{
    std::string path = Path("Other.Name.dll");
    std::string server = path;
    SUBCASE("as it is") {}
    SUBCASE("in its short form when it has a blank")
    {
        path = Folder("with blank") + "\\Other.Name.dll";
        server.clear();
    }
    REQUIRE(CopyFileA(LibraryPath().c_str(), path.c_str(), TRUE));
    char shortPath[MAX_PATH] = "";
    GetShortPathNameA(path.c_str(), shortPath, sizeof shortPath);
    const TLibrary library(shortPath);

    const std::string progId = "Other.Name.PurgixClass";
    REQUIRE(library.Call("DllRegisterServer") == S_OK);
    CHECK(ValueOf(ClassKey) == "");
    CHECK(ValueOf(ClassKey + "\\InprocServer32") == (server.empty() ? shortPath : server));
    CHECK(ValueOf(ClassKey + "\\InprocServer32", "ThreadingModel") == "Apartment");
    CHECK(ValueOf(ClassKey + "\\ProgID") == progId);
    CHECK(ValueOf(progId) == "");
    CHECK(ValueOf(progId + "\\Clsid") == ClassText);

    CHECK(library.Call("DllUnregisterServer") == S_OK);
    CHECK(ValueOf(ClassKey) == "(missing)");
    CHECK(ValueOf(progId) == "(missing)");
    CHECK(library.Call("DllUnregisterServer") == S_OK);
}

TEST_CASE_FIXTURE(TLibrary, "a registration or unregistration that fails says so")
{
    {
        const auto hook = HOOK_IN(Module(), RegCreateKeyExA, FailWith(0, ERROR_ACCESS_DENIED));
        CHECK(Call("DllRegisterServer") == E_FAIL);
    }
    REQUIRE(Call("DllRegisterServer") == S_OK);
    RegSetKeyValueA(HKEY_CLASSES_ROOT, "purgix.PurgixClass\\Foreign", "", REG_SZ, "", 1);
    CHECK(Call("DllUnregisterServer") == E_FAIL);
    CHECK(ValueOf(ClassKey) == "(missing)"); // The later keys were still tried.
    RegDeleteKeyA(HKEY_CLASSES_ROOT, "purgix.PurgixClass\\Foreign");
    CHECK(Call("DllUnregisterServer") == S_OK);
}

TEST_CASE_FIXTURE(TLibrary, "the library has four exports, needs only the system, and is hardened")
{
    const char* names[] = {"DllUnregisterServer", "DllRegisterServer", "DllCanUnloadNow",
                           "DllGetClassObject"};
    for (int ordinal = 1; const char* name : names)
        CHECK((GetProcAddress(Module(), MAKEINTRESOURCEA(ordinal++)) ==
               GetProcAddress(Module(), name)));
    // Any library of the compiler's own would have kept this one from loading at all.
    const auto* exports =
        static_cast<IMAGE_EXPORT_DIRECTORY*>(DirectoryOf(Module(), IMAGE_DIRECTORY_ENTRY_EXPORT));
    CHECK(exports->NumberOfFunctions == 4);
    constexpr WORD Hardening =
        IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE | IMAGE_DLLCHARACTERISTICS_NX_COMPAT;
    CHECK((HeadersOf(Module()).OptionalHeader.DllCharacteristics & Hardening) == Hardening);
}

TEST_CASE_FIXTURE(TLibrary, "objects, factory references and locks keep the library loaded")
{
    const auto canUnload = [&] { return Call("DllCanUnloadNow"); };
    CHECK(canUnload() == S_OK);
    if (const auto handler = Handler())
        CHECK(canUnload() == S_FALSE);
    if (const auto factory = Factory())
        CHECK(canUnload() == S_FALSE);
    Factory()->LockServer(TRUE);
    CHECK(canUnload() == S_FALSE);
    Factory()->LockServer(FALSE);
    CHECK(canUnload() == S_OK);
}

TEST_CASE_FIXTURE(TLibrary, "what the factory refuses leaves a null result and no object")
{
    const CLSID id = ClassId();
    void* result = &result;
    CHECK(GetClassObject(&IID_IUnknown, &IID_IClassFactory, &result) == CLASS_E_CLASSNOTAVAILABLE);
    CHECK(result == nullptr);
    CHECK(GetClassObject(&id, &IID_IContextMenu, &result) == E_NOINTERFACE);
    CHECK(FAILED(GetClassObject(nullptr, &IID_IClassFactory, &result)));
    CHECK(FAILED(GetClassObject(&id, nullptr, &result)));
    CHECK(FAILED(GetClassObject(&id, &IID_IClassFactory, nullptr)));
    CHECK(Factory()->CreateInstance(nullptr, IID_IUnknown, nullptr) == E_POINTER);
    CHECK(Factory()->CreateInstance(Factory().Get(), IID_IContextMenu, &result) ==
          CLASS_E_NOAGGREGATION);
    result = &result;
    CHECK(Factory()->CreateInstance(nullptr, IID_IDataObject, &result) == E_NOINTERFACE);
    CHECK(result == nullptr);
    CHECK(Call("DllCanUnloadNow") == S_OK);
}

TEST_CASE_FIXTURE(TLibrary, "every interface leads to one identity: its own, or its aggregate's")
{
    const ComPtr<IUnknown> outer = Factory();
    for (IUnknown* controller : {static_cast<IUnknown*>(nullptr), outer.Get()}) {
        ComPtr<IUnknown> object;
        REQUIRE(Factory()->CreateInstance(controller, IID_IUnknown, &object) == S_OK);
        for (const IID& id :
             {IID_IShellExtInit, IID_IContextMenu, IID_IContextMenu2, IID_IContextMenu3}) {
            ComPtr<IUnknown> view, identity;
            REQUIRE(object->QueryInterface(id, &view) == S_OK);
            view->QueryInterface(IID_IUnknown, &identity);
            CHECK(identity.Get() == (controller ? controller : object.Get()));
        }
    }
}
