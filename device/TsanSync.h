#pragma once

// Hand-off marks for ThreadSanitizer. The Qt libraries the tool links are not instrumented,
// so the ordering that Qt's event queues and QThread::wait() give (through mutexes inside
// the library) is invisible to the sanitizer. Where data crosses threads that way, the
// sending side marks a release and the receiving side an acquire on the same address.
// Both compile to nothing outside ThreadSanitizer builds.

#if defined(__SANITIZE_THREAD__)
#define TUVO_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TUVO_TSAN 1
#endif
#endif

#ifdef TUVO_TSAN
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
inline void tsanRelease(const void* addr) { __tsan_release(const_cast<void*>(addr)); }
inline void tsanAcquire(const void* addr) { __tsan_acquire(const_cast<void*>(addr)); }
#else
inline void tsanRelease(const void*) {}
inline void tsanAcquire(const void*) {}
#endif
