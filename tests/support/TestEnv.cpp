/*
 * installFakes makes a fresh ScriptedPrompts and FakeWaits, plus a MemorySettingsStore when its
 * header exists. It hands each to the program's install function while keeping raw pointers, then
 * copies them into the static Fakes that fakes() returns.
 */
#include "TestEnv.h"

#include "FakeWaits.h"
#include "ScriptedPrompts.h"

#if __has_include("platform/MemorySettingsStore.h")
#include "platform/MemorySettingsStore.h"
#define NV_HAS_MEMORY_SETTINGS 1
#endif

namespace nv::test {

Fakes& fakes()
{
    static Fakes f;
    return f;
}

Fakes installFakes()
{
    Fakes f;
    auto p = std::make_unique<ScriptedPrompts>();
    f.prompts = p.get();
    nv::installPrompts(std::move(p));
    auto w = std::make_unique<FakeWaits>();
    f.waits = w.get();
    nv::installWaits(std::move(w));
#ifdef NV_HAS_MEMORY_SETTINGS
    auto s = std::make_unique<nv::MemorySettingsStore>();
    f.settings = s.get();
    nv::installSettings(std::move(s));
#endif
    fakes() = f;
    return f;
}

} // namespace nv::test
