#include "platform/com/ComServer.h"

#include <olectl.h>

namespace __gnu_cxx {
void __freeres() noexcept;
}

// The C++ runtime takes 73 KiB from the host's heap at every load, as a reserve for exceptions, and
// gives them back only when asked.
[[gnu::destructor]] static void FreeRuntimeReserve()
{
    __gnu_cxx::__freeres();
}

STDAPI DllUnregisterServer()
{
    return ComServer.UnregisterServer();
}

STDAPI DllRegisterServer()
{
    return ComServer.RegisterServer();
}

STDAPI DllCanUnloadNow()
{
    return ComServer.CanUnloadNow();
}

STDAPI DllGetClassObject(REFCLSID ClassID, REFIID Id, void** Result)
{
    return ComServer.GetClassObject(ClassID, Id, Result);
}
