/*
 * Puts a thin layer between SQLite and its default VFS. Each open file is a shim record with the
 * real file's record directly behind it; calls go on to the real one unless the plan says to fail
 * them. The plan, the real VFS and the shim are globals shared by every connection, because
 * SQLite's callbacks are plain functions. Open, read, write and lock calls consult the plan, and
 * the rest pass straight through.
 */
#include "support/fault_vfs.h"

#include <sqlite3.h>

#include <cstring>
#include <stdexcept>

namespace pd::testing {

namespace {

struct Plan {
    bool active = false;
    FaultVfs::Call call = FaultVfs::Call::Open;
    int after = 0;
    int code = SQLITE_OK;
    std::string suffix;
    int seen = 0;
    int failures = 0;
};

Plan plan;
// Also marks that a FaultVfs is alive: null means none is.
sqlite3_vfs* real = nullptr;
sqlite3_vfs shim;

// SQLite sees only base, which must stay the first member for the cast in shimOf to hold. The
// allocation is larger than this struct, and the real VFS's file starts right after it.
struct ShimFile {
    sqlite3_file base;
    bool watched;
    sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

ShimFile* shimOf(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f); }

bool endsWith(const char* name, const std::string& suffix) {
    size_t n = name ? std::strlen(name) : 0;
    // The length check comes first, so the pointer never steps before the name. A null name counts
    // as length 0.
    return n >= suffix.size() && std::strcmp(name + n - suffix.size(), suffix.c_str()) == 0;
}

// The code this call fails with, or SQLITE_OK.
int injected(FaultVfs::Call call, bool watched) {
    if (!plan.active || plan.call != call || !watched) return SQLITE_OK;
    // Counts only matching calls on watched files. With after = 2, the first two see 0 and 1 and
    // pass; the third sees 2 and fails, as does each later one until the plan changes.
    if (plan.seen++ < plan.after) return SQLITE_OK;
    ++plan.failures;
    return plan.code;
}

int xClose(sqlite3_file* f) {
    int rc = shimOf(f)->inner()->pMethods->xClose(shimOf(f)->inner());
    return rc;
}
int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
    if (int rc = injected(FaultVfs::Call::Read, shimOf(f)->watched)) return rc;
    return shimOf(f)->inner()->pMethods->xRead(shimOf(f)->inner(), buf, n, at);
}
int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    if (int rc = injected(FaultVfs::Call::Write, shimOf(f)->watched)) return rc;
    return shimOf(f)->inner()->pMethods->xWrite(shimOf(f)->inner(), buf, n, at);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return shimOf(f)->inner()->pMethods->xTruncate(shimOf(f)->inner(), size);
}
int xSync(sqlite3_file* f, int flags) { return shimOf(f)->inner()->pMethods->xSync(shimOf(f)->inner(), flags); }
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return shimOf(f)->inner()->pMethods->xFileSize(shimOf(f)->inner(), size);
}
int xLock(sqlite3_file* f, int level) {
    if (int rc = injected(FaultVfs::Call::Lock, shimOf(f)->watched)) return rc;
    return shimOf(f)->inner()->pMethods->xLock(shimOf(f)->inner(), level);
}
int xUnlock(sqlite3_file* f, int level) { return shimOf(f)->inner()->pMethods->xUnlock(shimOf(f)->inner(), level); }
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return shimOf(f)->inner()->pMethods->xCheckReservedLock(shimOf(f)->inner(), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return shimOf(f)->inner()->pMethods->xFileControl(shimOf(f)->inner(), op, arg);
}
int xSectorSize(sqlite3_file* f) { return shimOf(f)->inner()->pMethods->xSectorSize(shimOf(f)->inner()); }
int xDeviceCharacteristics(sqlite3_file* f) {
    return shimOf(f)->inner()->pMethods->xDeviceCharacteristics(shimOf(f)->inner());
}
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return shimOf(f)->inner()->pMethods->xShmMap(shimOf(f)->inner(), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return shimOf(f)->inner()->pMethods->xShmLock(shimOf(f)->inner(), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) { shimOf(f)->inner()->pMethods->xShmBarrier(shimOf(f)->inner()); }
int xShmUnmap(sqlite3_file* f, int del) { return shimOf(f)->inner()->pMethods->xShmUnmap(shimOf(f)->inner(), del); }

// Version 2: the shared-memory calls WAL mode needs, no memory mapping.
const sqlite3_io_methods methods = {2,           xClose,     xRead,       xWrite,     xTruncate,
                                    xSync,       xFileSize,  xLock,       xUnlock,    xCheckReservedLock,
                                    xFileControl, xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock,
                                    xShmBarrier, xShmUnmap,  nullptr,     nullptr};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = shimOf(f);
    // SQLite calls xClose only when pMethods is set, so an injected failure must leave it null:
    // there is no inner file to close.
    file->base.pMethods = nullptr;
    // Decided once, at open, against the suffix then in the plan; a later failFrom does not change
    // it for files already open.
    file->watched = endsWith(name, plan.suffix);
    if (int rc = injected(FaultVfs::Call::Open, file->watched)) return rc;
    int rc = real->xOpen(real, name, file->inner(), flags, outFlags);
    // Follows the real file: if that one wants an xClose even after a failed open, it gets it
    // through the shim.
    if (file->inner()->pMethods) file->base.pMethods = &methods;
    return rc;
}

}  // namespace

FaultVfs::FaultVfs() {
    if (real) throw std::logic_error("one FaultVfs at a time");
    real = sqlite3_vfs_find(nullptr);
    // The copy keeps the real VFS's other entries, such as delete and access, so only opening is
    // redirected.
    shim = *real;
    shim.zName = "popdome-fault";
    // SQLite allocates this many bytes per file, so it must cover both records.
    shim.szOsFile = static_cast<int>(sizeof(ShimFile)) + real->szOsFile;
    shim.xOpen = xOpen;
    plan = {};
    sqlite3_vfs_register(&shim, 1);
}

// Connections opened through the shim must be closed before this, since a later open on one would
// go through a null real.
FaultVfs::~FaultVfs() {
    sqlite3_vfs_unregister(&shim);
    sqlite3_vfs_register(real, 1);
    real = nullptr;
    plan = {};
}

void FaultVfs::failFrom(Call call, int after, int code, std::string fileSuffix) {
    // Replaces the whole plan, so both counters start again from 0.
    plan = {true, call, after, code, std::move(fileSuffix), 0, 0};
}

// Leaves the counters alone, so failures() can still be read afterwards.
void FaultVfs::heal() { plan.active = false; }

int FaultVfs::failures() const { return plan.failures; }

}  // namespace pd::testing
