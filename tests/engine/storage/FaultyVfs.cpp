/*
 * Wraps SQLite's default VFS so that tests can make writes, syncs and opens fail on demand.
 * Register installs the wrapper under its own name; Open then places the real handle behind ours,
 * and the file methods forward to it through Real. Write, Sync, ShmMap and Open look at the shared
 * gFaults on each call, so a change made through faults() also affects files that are already
 * open.
 */
#include "tests/engine/storage/FaultyVfs.h"

#include <sqlite3.h>

namespace faulty_vfs {

namespace {

Faults gFaults;
// Null until Register has run, which also makes it the mark that registration is done.
sqlite3_vfs* gReal = nullptr;
// SQLite keeps a pointer to the registered VFS, so it must live as long as the process uses it.
sqlite3_vfs gVfs;
sqlite3_io_methods gMethods;

// Our file handle; the default VFS's own handle follows it in the same allocation.
struct File {
    // Must stay the first member: SQLite sees only a sqlite3_file*, and the casts between it and
    // File* rely on the same address.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

int Close(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
    return Real(f)->pMethods->xRead(Real(f), buf, n, off);
}
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    // Tested before writeError and not counted in injected, which covers only the chosen write and
    // sync codes.
    if (gFaults.readOnlyFolder) return SQLITE_READONLY;
    if (gFaults.writeError) {
        ++gFaults.injected;
        return gFaults.writeError;
    }
    return Real(f)->pMethods->xWrite(Real(f), buf, n, off);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    if (gFaults.syncError) {
        ++gFaults.injected;
        return gFaults.syncError;
    }
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    if (gFaults.readOnlyFolder) return SQLITE_CANTOPEN; // the -shm file cannot be made
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), off, n, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
    return Real(f)->pMethods->xUnfetch(Real(f), off, p);
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* f = reinterpret_cast<File*>(file);
    // f + 1 is the first byte after File; szOsFile in Register reserves the room for the real
    // handle there.
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    // Cleared before the early return below, so that SQLite does not call Close on a handle that
    // was not opened.
    f->base.pMethods = nullptr;
    if (gFaults.readOnlyFolder) {
        int exists = 0;
        // SQLite passes a null name for temporary files; these count as missing and are refused.
        if (name) gReal->xAccess(gReal, name, SQLITE_ACCESS_EXISTS, &exists);
        if (!exists) return SQLITE_CANTOPEN;
        // Dropping the write and create flags lets an existing file open for reading even when the
        // caller asked for more.
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    const int rc = gReal->xOpen(gReal, name, f->real, flags, outFlags);
    // SQLite closes a handle only when its methods are set; mirror the real one.
    f->base.pMethods = f->real->pMethods ? &gMethods : nullptr;
    // SQLite uses the version to decide which methods it may call. A real version of 2 stays 2, so
    // Fetch is not used; a higher one than 3 is cut to 3, the last this table fills.
    if (f->real->pMethods)
        gMethods.iVersion = f->real->pMethods->iVersion < 3 ? f->real->pMethods->iVersion : 3;
    return rc;
}

} // namespace

Faults& faults() {
    return gFaults;
}

const char* Register() {
    if (!gReal) {
        gReal = sqlite3_vfs_find(nullptr);
        gMethods = {3,
                    Close,
                    Read,
                    Write,
                    Truncate,
                    Sync,
                    FileSize,
                    Lock,
                    Unlock,
                    CheckReservedLock,
                    FileControl,
                    SectorSize,
                    DeviceCharacteristics,
                    ShmMap,
                    ShmLock,
                    ShmBarrier,
                    ShmUnmap,
                    Fetch,
                    Unfetch};
        // The copy keeps the default VFS's other functions and its private data, so deletes,
        // access checks and the like work unchanged.
        gVfs = *gReal;
        gVfs.zName = "faulty";
        gVfs.pNext = nullptr;
        gVfs.szOsFile = static_cast<int>(sizeof(File)) + gReal->szOsFile;
        gVfs.xOpen = Open;
        // The 0 keeps the default VFS as the default; only a connection that asks for this one by
        // name gets it.
        sqlite3_vfs_register(&gVfs, 0);
    }
    return gVfs.zName;
}

} // namespace faulty_vfs
