#pragma once
// While it lives, the calling thread does without the privileges that let root write into any folder
// and any file (tests run as root in CI): a folder of mode 0555 then refuses a new file as it would for
// an ordinary user. Where the privileges cannot be dropped it does nothing (a test probes and skips).
//
// AsUser goes further: the calling thread becomes another user (a user id, a group id and the groups it is
// a member of) while it lives, with root kept as the saved user id so that the destructor can come back.
// Only a test running as root can do it (active() tells; a test skips otherwise).
#include <cstring>
#include <algorithm>
#include <initializer_list>
#include <vector>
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

class AsUser {
public:
    AsUser(uid_t uid, gid_t gid, std::initializer_list<gid_t> groups = {})
    {
        if (::geteuid() != 0)
            return;
        started_ = true;
        savedGid_ = ::getegid();
        savedGroups_.resize(size_t(std::max(0, ::getgroups(0, nullptr))));
        savedGroups_.resize(size_t(std::max(0, ::getgroups(int(savedGroups_.size()), savedGroups_.data()))));
        // The raw calls change this thread only (the C library's wrappers would change every thread).
        const std::vector<gid_t> list(groups);
        active_ = syscall(SYS_setgroups, list.size(), list.data()) == 0 && syscall(SYS_setresgid, gid, gid, 0) == 0
            && syscall(SYS_setresuid, uid, uid, 0) == 0;
        if (!active_)
            restore();
    }
    ~AsUser()
    {
        if (started_)
            restore();
    }
    AsUser(const AsUser&) = delete;
    AsUser& operator=(const AsUser&) = delete;

    bool active() const { return active_; }

private:
    void restore()
    {
        (void)syscall(SYS_setresuid, 0, 0, 0);
        (void)syscall(SYS_setresgid, savedGid_, savedGid_, savedGid_);
        (void)syscall(SYS_setgroups, savedGroups_.size(), savedGroups_.data());
    }
    bool started_ = false;
    bool active_ = false;
    gid_t savedGid_ = 0;
    std::vector<gid_t> savedGroups_;
};

} // namespace nv::test
