#pragma once

#include "platform/com/ComObject.h"

#include <memory>
#include <string>
#include <vector>

class TComServer;

// Constructs an object of one class.
using TComClass = std::unique_ptr<TComObject> (*)();

// Makes any number of apartment-threaded objects of one class, and keeps its registry entries.
// References to it keep the library loaded, but never destroy it.
class TComObjectFactory final : public TObject, public IClassFactory {
public:
    TComObjectFactory(TComServer& Server, TComClass ComClass, const CLSID& ClassID,
                      std::string ClassName);

    STDMETHODIMP QueryInterface(REFIID Id, void** Result) noexcept override;
    STDMETHODIMP_(ULONG) AddRef() noexcept override;
    STDMETHODIMP_(ULONG) Release() noexcept override;
    STDMETHODIMP CreateInstance(IUnknown* Outer, REFIID Id, void** Result) noexcept override;
    STDMETHODIMP LockServer(BOOL Lock) noexcept override;

    // Raises at the first entry that cannot be written.
    void Register() const;

    // Tries every key, and answers whether all are gone.
    bool Unregister() const;

    const CLSID ClassID;

private:
    std::string ProgID() const;

    TComServer& Server;
    const TComClass ComClass;
    const std::string ClassName;
};

// The library as COM sees it: its factories, and what stands behind its four exports.
class TComServer {
public:
    // Only while the library loads, so that the threads can later read the list without a lock.
    void AddFactory(std::unique_ptr<TComObjectFactory> Factory);

    // Counts live objects, server locks and references to factories, and answers their number.
    ULONG CountUse(int Change) { return Uses += Change; }

    HRESULT GetClassObject(const CLSID& ClassID, const IID& Id, void** Result) const noexcept;
    HRESULT CanUnloadNow() const noexcept { return Uses == 0 ? S_OK : S_FALSE; }
    HRESULT RegisterServer() const noexcept;
    HRESULT UnregisterServer() const noexcept;

private:
    std::vector<std::unique_ptr<TComObjectFactory>> Factories;
    std::atomic<ULONG> Uses = 0;
};

// Needs no code to set it up, so any unit's initialisation can use it.
extern constinit TComServer ComServer;
