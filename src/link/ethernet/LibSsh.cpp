#include "link/ethernet/LibSsh.h"

#include <dlfcn.h>
#include <optional>

namespace {

// The run-time name of the libssh the headers belong to (libssh-4 on Debian).
constexpr const char* LibraryName = "libssh.so.4";

template <typename Function>
bool resolve(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

std::optional<LibSsh> open()
{
    // Never closed: sessions may live until the application ends.
    void* library = dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return std::nullopt;
    LibSsh functions;
    bool complete = true;
#define KVX2_LIBSSH_RESOLVE(name) complete = resolve(library, #name, functions.name) && complete;
    KVX2_LIBSSH_FUNCTIONS(KVX2_LIBSSH_RESOLVE)
#undef KVX2_LIBSSH_RESOLVE
    if (!complete)
        return std::nullopt;
    return functions;
}

}

const LibSsh* LibSsh::get()
{
    static const std::optional<LibSsh> library = open();
    return library ? &*library : nullptr;
}
