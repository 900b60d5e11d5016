#pragma once
// One call that installs the test seams: ScriptedPrompts, FakeWaits and an in-memory settings store.
namespace nv { class MemorySettingsStore; }

namespace nv::test {

class ScriptedPrompts;
class FakeWaits;

struct Fakes {
    ScriptedPrompts* prompts = nullptr;      // owned by the Prompts seam
    FakeWaits* waits = nullptr;              // owned by the Waits seam
    nv::MemorySettingsStore* settings = nullptr;  // owned by the settings seam
};

// Installs fresh fakes (replacing any installed before) and returns them.
Fakes installFakes();
// The fakes last installed by installFakes().
Fakes& fakes();

} // namespace nv::test
