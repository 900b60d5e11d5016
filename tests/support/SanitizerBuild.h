#pragma once
// Whether this test program was built with AddressSanitizer (g++ and clang name it differently). Its
// allocator replaces the C library's malloc, and a process under it runs several times slower.

namespace nv::test {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressSanitizerBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool addressSanitizerBuild = true;
#else
constexpr bool addressSanitizerBuild = false;
#endif
#else
constexpr bool addressSanitizerBuild = false;
#endif

} // namespace nv::test
