// Loaded with LD_PRELOAD into a game under test: makes the Nth matching call of one file
// operation fail with a chosen errno, so a test can see what a full disk or a failing disk does.
//
//   TB_FAULT_OP     write | fsync | rename | open   (write covers write, pwrite, writev;
//                                                   fsync covers fdatasync)
//   TB_FAULT_ERRNO  ENOSPC | EIO | EFBIG | EROFS    (default EIO)
//   TB_FAULT_PATH   only calls on paths containing this text count (default: every path)
//   TB_FAULT_AT     the first failing call, counted from 1 (default 1)
//   TB_FAULT_TIMES  how many calls fail from there on, 0 for all (default 0)
//   TB_FAULT_ARM    counting starts only once a path containing this text is opened
//
// Each failure is told on stderr as "fault-shim: ...", so a test can tell that it happened.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

enum { OP_NONE, OP_WRITE, OP_FSYNC, OP_RENAME, OP_OPEN };

static int configured;
static int op = OP_NONE;
static int failErrno = EIO;
static const char* pathPart;
static const char* armPart;
static long failAt = 1, failTimes;
static long seen;
static int armed;

static void configure(void) {
    if (__atomic_load_n(&configured, __ATOMIC_ACQUIRE)) return;
    const char* o = getenv("TB_FAULT_OP");
    if (o) {
        if (!strcmp(o, "write"))
            op = OP_WRITE;
        else if (!strcmp(o, "fsync"))
            op = OP_FSYNC;
        else if (!strcmp(o, "rename"))
            op = OP_RENAME;
        else if (!strcmp(o, "open"))
            op = OP_OPEN;
    }
    const char* e = getenv("TB_FAULT_ERRNO");
    if (e) {
        if (!strcmp(e, "ENOSPC"))
            failErrno = ENOSPC;
        else if (!strcmp(e, "EFBIG"))
            failErrno = EFBIG;
        else if (!strcmp(e, "EROFS"))
            failErrno = EROFS;
    }
    pathPart = getenv("TB_FAULT_PATH");
    armPart = getenv("TB_FAULT_ARM");
    if (getenv("TB_FAULT_AT")) failAt = atol(getenv("TB_FAULT_AT"));
    if (getenv("TB_FAULT_TIMES")) failTimes = atol(getenv("TB_FAULT_TIMES"));
    armed = armPart == NULL;
    __atomic_store_n(&configured, 1, __ATOMIC_RELEASE);
}

static int matches(const char* path) {
    return path && (!pathPart || strstr(path, pathPart));
}

static int fdMatches(int fd) {
    char link[64], target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, target, sizeof target - 1);
    if (n < 0) return 0;
    target[n] = 0;
    return matches(target);
}

// True when this call is to fail (errno is then set).
static int shouldFail(int which, const char* path, int fd) {
    configure();
    if (op != which || !__atomic_load_n(&armed, __ATOMIC_ACQUIRE)) return 0;
    if (path ? !matches(path) : !fdMatches(fd)) return 0;
    long n = __atomic_add_fetch(&seen, 1, __ATOMIC_ACQ_REL);
    if (n < failAt || (failTimes > 0 && n >= failAt + failTimes)) return 0;
    char line[4200];
    int len = snprintf(line, sizeof line, "fault-shim: failing call %ld (%s) on %s: %s\n", n,
                       which == OP_WRITE    ? "write"
                       : which == OP_FSYNC  ? "fsync"
                       : which == OP_RENAME ? "rename"
                                            : "open",
                       path ? path : "an open file", strerror(failErrno));
    static ssize_t (*realWrite)(int, const void*, size_t);
    if (!realWrite) realWrite = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    if (len > 0) realWrite(2, line, (size_t)len);
    errno = failErrno;
    return 1;
}

static void noteOpen(const char* path) {
    configure();
    if (armPart && path && strstr(path, armPart)) __atomic_store_n(&armed, 1, __ATOMIC_RELEASE);
}

#define REAL(name)                        \
    static __typeof__(&name) real_##name; \
    if (!real_##name) real_##name = (__typeof__(&name))dlsym(RTLD_NEXT, #name)

static int openWith(const char* name, int dirfd, const char* path, int flags, mode_t mode) {
    noteOpen(path);
    if (shouldFail(OP_OPEN, path, -1)) return -1;
    if (dirfd == -1) {
        int (*real)(const char*, int, ...) = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, name);
        return real(path, flags, mode);
    }
    int (*real)(int, const char*, int, ...) = (int (*)(int, const char*, int, ...))dlsym(RTLD_NEXT, name);
    return real(dirfd, path, flags, mode);
}

static mode_t modeOf(int flags, va_list ap) {
    return (flags & O_CREAT) || (flags & __O_TMPFILE) == __O_TMPFILE ? (mode_t)va_arg(ap, int) : 0;
}

int open(const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    mode_t m = modeOf(flags, ap);
    va_end(ap);
    return openWith("open", -1, path, flags, m);
}
int open64(const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    mode_t m = modeOf(flags, ap);
    va_end(ap);
    return openWith("open64", -1, path, flags, m);
}
int openat(int dirfd, const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    mode_t m = modeOf(flags, ap);
    va_end(ap);
    return openWith("openat", dirfd == -1 ? AT_FDCWD : dirfd, path, flags, m);
}
int openat64(int dirfd, const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    mode_t m = modeOf(flags, ap);
    va_end(ap);
    return openWith("openat64", dirfd == -1 ? AT_FDCWD : dirfd, path, flags, m);
}

ssize_t write(int fd, const void* buf, size_t n) {
    REAL(write);
    if (fd > 2 && shouldFail(OP_WRITE, NULL, fd)) return -1;
    return real_write(fd, buf, n);
}
ssize_t pwrite(int fd, const void* buf, size_t n, off_t off) {
    REAL(pwrite);
    if (shouldFail(OP_WRITE, NULL, fd)) return -1;
    return real_pwrite(fd, buf, n, off);
}
ssize_t pwrite64(int fd, const void* buf, size_t n, off_t off) {
    REAL(pwrite64);
    if (shouldFail(OP_WRITE, NULL, fd)) return -1;
    return real_pwrite64(fd, buf, n, off);
}
ssize_t writev(int fd, const struct iovec* iov, int count) {
    REAL(writev);
    if (fd > 2 && shouldFail(OP_WRITE, NULL, fd)) return -1;
    return real_writev(fd, iov, count);
}
int fsync(int fd) {
    REAL(fsync);
    if (shouldFail(OP_FSYNC, NULL, fd)) return -1;
    return real_fsync(fd);
}
int fdatasync(int fd) {
    REAL(fdatasync);
    if (shouldFail(OP_FSYNC, NULL, fd)) return -1;
    return real_fdatasync(fd);
}
int rename(const char* from, const char* to) {
    REAL(rename);
    if (shouldFail(OP_RENAME, to, -1)) return -1;
    return real_rename(from, to);
}
int renameat(int fromDir, const char* from, int toDir, const char* to) {
    REAL(renameat);
    if (shouldFail(OP_RENAME, to, -1)) return -1;
    return real_renameat(fromDir, from, toDir, to);
}
