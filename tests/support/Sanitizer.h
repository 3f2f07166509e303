#ifndef TESTS_SUPPORT_SANITIZER_H
#define TESTS_SUPPORT_SANITIZER_H

// WORDCATCH_UNDER_ASAN is defined when the tests are built with AddressSanitizer, which runs
// every frame many times slower and reports faults and leaks itself.
#if defined(__SANITIZE_ADDRESS__)
#define WORDCATCH_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WORDCATCH_UNDER_ASAN 1
#endif
#endif

#endif  // TESTS_SUPPORT_SANITIZER_H
