#include "tests/shellext/Library.h"

#include <atomic>
#include <cstring>

namespace {

template <class TFunction>
TFunction* ExportOf(HMODULE Module, const char* Name)
{
    void* address = reinterpret_cast<void*>(GetProcAddress(Module, Name));
    Expect(address, Name);
    return reinterpret_cast<TFunction*>(address);
}

// As little of a data object as a handler can ask for.
struct TDropList final : IDataObject {
    std::wstring Entries;
    std::atomic<ULONG> References = 0;

    STDMETHODIMP GetData(FORMATETC* Format, STGMEDIUM* Medium) override
    {
        if (Format->cfFormat != CF_HDROP || Format->tymed != TYMED_HGLOBAL)
            return DV_E_FORMATETC;
        *Medium = {};
        Medium->tymed = TYMED_HGLOBAL;
        Medium->hGlobal = GlobalAlloc(GHND, sizeof(DROPFILES) + 2 * (Entries.size() + 2));
        auto* list = static_cast<DROPFILES*>(GlobalLock(Medium->hGlobal));
        *list = {sizeof(DROPFILES), {}, FALSE, TRUE};
        Entries.copy(reinterpret_cast<wchar_t*>(list + 1), Entries.size());
        GlobalUnlock(Medium->hGlobal);
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++References; }
    STDMETHODIMP_(ULONG) Release() override
    {
        const ULONG left = --References;
        if (left == 0)
            delete this;
        return left;
    }
    STDMETHODIMP QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    STDMETHODIMP QueryGetData(FORMATETC*) override { return E_NOTIMPL; }
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP DUnadvise(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
};

} // namespace

void Expect(bool Condition, const char* What)
{
    if (!Condition)
        throw Exception(std::string("Failed: ") + What);
}

CLSID ClassId()
{
    CLSID id{};
    IIDFromString(std::wstring(std::begin(ClassText), std::end(ClassText)).c_str(), &id);
    return id;
}

std::string LibraryPath()
{
    char program[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, program, sizeof program);
    return std::string(program, std::strrchr(program, '\\')) + "\\purgix.dll";
}

TLibrary::TLibrary(const std::string& Path) : Handle(LoadLibraryA(Path.c_str()))
{
    Expect(Module(), "loading the library");
}

HRESULT TLibrary::Call(const char* Export) const
{
    return ExportOf<HRESULT()>(Module(), Export)();
}

HRESULT TLibrary::GetClassObject(const CLSID* Class, const IID* Interface, void** Result) const
{
    return ExportOf<HRESULT(const CLSID*, const IID*, void**)>(Module(), "DllGetClassObject")(
        Class, Interface, Result);
}

ComPtr<IClassFactory> TLibrary::Factory() const
{
    ComPtr<IClassFactory> factory;
    const CLSID id = ClassId();
    Expect(GetClassObject(&id, &IID_IClassFactory, &factory) == S_OK, "getting the factory");
    return factory;
}

ComPtr<IContextMenu3> TLibrary::Handler(const TWidePaths& Paths) const
{
    ComPtr<IContextMenu3> handler;
    Expect(Factory()->CreateInstance(nullptr, IID_PPV_ARGS(&handler)) == S_OK, "making a handler");
    Expect(Paths.empty() || Select(handler.Get(), DropList(Paths).Get()) == S_OK, "Initialize");
    return handler;
}

TDialogDriver TLibrary::Open(const TWidePaths& Paths) const
{
    return TDialogDriver(
        [this, Paths] { Expect(Invoke(Handler(Paths).Get()) == S_OK, "InvokeCommand"); });
}

ComPtr<IDataObject> DropList(const TWidePaths& Paths)
{
    const ComPtr<TDropList> list = new TDropList;
    for (const std::wstring& path : Paths)
        list->Entries += path + L'\0';
    return list.Get();
}

HRESULT Select(IUnknown* Handler, IDataObject* Selection)
{
    ComPtr<IShellExtInit> init;
    Expect(Handler->QueryInterface(IID_PPV_ARGS(&init)) == S_OK, "asking for IShellExtInit");
    return init->Initialize(nullptr, Selection, nullptr);
}

HRESULT Invoke(IContextMenu* Handler, const char* Verb)
{
    CMINVOKECOMMANDINFO command{};
    command.cbSize = sizeof command;
    command.lpVerb = Verb;
    return Handler->InvokeCommand(&command);
}

HRESULT DrawItem(IContextMenu2* Handler, HDC DC, UINT State, int Height)
{
    const RECT bounds{10, 5, 110, 5 + Height};
    DRAWITEMSTRUCT item{ODT_MENU, 0, 1, ODA_DRAWENTIRE, State, nullptr, DC, bounds, 0};
    return Handler->HandleMenuMsg(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item));
}
