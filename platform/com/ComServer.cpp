#include "platform/com/ComServer.h"

#include "platform/forms/Dialogs.h"
#include "platform/runtime/Paths.h"
#include "platform/runtime/Registry.h"
#include "platform/runtime/Text.h"

#include <objbase.h>

#include <functional>

constinit TComServer ComServer;

namespace {

// Calls one of the system's functions that fill a buffer with a path.
std::wstring ReadPath(auto Read)
{
    std::wstring path(LongestPath, L'\0');
    const DWORD length = Read(path.data(), LongestPath);
    if (length == 0 || length >= LongestPath)
        throw Exception("Cannot find the library's path");
    return path.substr(0, length);
}

std::wstring LongModulePath()
{
    const std::wstring loaded = ReadPath(std::bind_front(GetModuleFileNameW, OwnModule()));
    return ReadPath(std::bind_front(GetLongPathNameW, loaded.c_str()));
}

std::string ServerPath()
{
    std::wstring path = LongModulePath();
    if (path.find(L' ') != std::wstring::npos)
        path = ReadPath(std::bind_front(GetShortPathNameW, path.c_str()));
    const std::string narrow = Narrow(path);
    // COM would look for another library, or for none.
    if (!IsExactPath(narrow))
        throw Exception("Cannot spell the library's path");
    return narrow;
}

std::string GuidText(const GUID& Id)
{
    wchar_t text[39] = L"";
    StringFromGUID2(Id, text, std::size(text));
    return Narrow(text);
}

} // namespace

TComObjectFactory::TComObjectFactory(TComServer& Server, TComClass ComClass, const CLSID& ClassID,
                                     std::string ClassName)
    : ClassID(ClassID), Server(Server), ComClass(ComClass), ClassName(std::move(ClassName))
{
}

HRESULT TComObjectFactory::QueryInterface(REFIID Id, void** Result) noexcept
{
    if (!PrepareQuery(Id, Result))
        return E_POINTER;
    if (Id != IID_IUnknown && Id != IID_IClassFactory)
        return E_NOINTERFACE;
    AddRef();
    *Result = static_cast<IClassFactory*>(this);
    return S_OK;
}

ULONG TComObjectFactory::AddRef() noexcept
{
    return Server.CountUse(+1);
}

ULONG TComObjectFactory::Release() noexcept
{
    return Server.CountUse(-1);
}

HRESULT TComObjectFactory::LockServer(BOOL Lock) noexcept
{
    Server.CountUse(Lock ? +1 : -1);
    return S_OK;
}

HRESULT TComObjectFactory::CreateInstance(IUnknown* Outer, REFIID Id, void** Result) noexcept
{
    if (!PrepareQuery(Id, Result))
        return E_POINTER;
    if (Outer && Id != IID_IUnknown)
        return CLASS_E_NOAGGREGATION;
    try {
        std::unique_ptr<TComObject> object = ComClass();
        if (Outer)
            object->Controller = Outer;
        object->InitializeInstance();
        // From here on the count owns the object: unless the query adds to it, the object is freed.
        const TReference first(&object.release()->Inner);
        return first->QueryInterface(Id, Result);
    } catch (...) {
        ShowException(nullptr);
        return E_UNEXPECTED;
    }
}

std::string TComObjectFactory::ProgID() const
{
    const std::string name = NamePart(Narrow(LongModulePath()));
    return name.substr(0, name.rfind('.')) + '.' + ClassName;
}

void TComObjectFactory::Register() const
{
    const std::string id = GuidText(ClassID);
    const std::string classKey = "CLSID\\" + id;
    const std::string progId = ProgID();
    const struct {
        std::string Key, Value, Data;
    } entries[] = {
        {classKey, "", ""},
        {classKey + "\\InprocServer32", "", ServerPath()},
        {classKey + "\\InprocServer32", "ThreadingModel", "Apartment"},
        {progId, "", ""},
        {progId + "\\Clsid", "", id},
        {classKey + "\\ProgID", "", progId},
    };

    TRegistry registry(HKEY_CLASSES_ROOT);
    for (const auto& entry : entries) {
        registry.OpenKey(entry.Key, true);
        registry.WriteString(entry.Value, entry.Data);
    }
}

bool TComObjectFactory::Unregister() const
{
    const std::string classKey = "CLSID\\" + GuidText(ClassID);
    const std::string progId = ProgID();
    TRegistry registry(HKEY_CLASSES_ROOT);
    bool gone = true;
    for (const std::string& key : {classKey + "\\ProgID", progId + "\\Clsid", progId,
                                   classKey + "\\InprocServer32", classKey})
        gone &= registry.DeleteKey(key);
    return gone;
}

void TComServer::AddFactory(std::unique_ptr<TComObjectFactory> Factory)
{
    Factories.push_back(std::move(Factory));
}

HRESULT TComServer::GetClassObject(const CLSID& ClassID, const IID& Id,
                                   void** Result) const noexcept
{
    if (!PrepareQuery(ClassID, Result))
        return E_POINTER;
    for (const auto& factory : Factories) {
        if (factory->ClassID == ClassID)
            return factory->QueryInterface(Id, Result);
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT TComServer::RegisterServer() const noexcept
{
    return Guard([&] {
        for (const auto& factory : Factories)
            factory->Register();
        return S_OK;
    });
}

HRESULT TComServer::UnregisterServer() const noexcept
{
    return Guard([&] {
        bool gone = true;
        for (const auto& factory : Factories)
            gone &= factory->Unregister();
        return gone ? S_OK : E_FAIL;
    });
}
