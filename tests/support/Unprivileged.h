#pragma once
// While it lives, the calling thread does without the privileges that let root write into any folder
// and any file (tests run as root in CI): a folder of mode 0555 then refuses a new file as it would for
// an ordinary user. Where the privileges cannot be dropped it does nothing (a test probes and skips).
#include <cstring>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace nv::test {

class WithoutFolderOverride {
public:
    WithoutFolderOverride()
    {
        if (syscall(SYS_capget, &header_, saved_) != 0)
            return;
        std::memcpy(dropped_, saved_, sizeof saved_);
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            dropped_[cap / 32].effective &= ~(1u << (cap % 32));
        active_ = syscall(SYS_capset, &header_, dropped_) == 0;
    }
    ~WithoutFolderOverride()
    {
        if (active_)
            syscall(SYS_capset, &header_, saved_);
    }
    WithoutFolderOverride(const WithoutFolderOverride&) = delete;
    WithoutFolderOverride& operator=(const WithoutFolderOverride&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    __user_cap_data_struct dropped_[2]{};
    bool active_ = false;
};

} // namespace nv::test
