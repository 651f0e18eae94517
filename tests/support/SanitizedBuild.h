#pragma once

// Whether this test was built with AddressSanitizer, whose allocator stands in for the C library's: it keeps
// its own figures, and its realloc copies every block where glibc's grows a large one in place.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif
