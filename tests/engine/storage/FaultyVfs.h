#pragma once

// A SQLite VFS for tests: it forwards everything to the default VFS, except that writes or syncs
// fail with a chosen error code while armed, as a full or failing disk would, or the files behave
// as they do for a user without write permission.
namespace faulty_vfs {

struct Faults {
    int writeError = 0; // non-zero: every xWrite returns this code
    int syncError = 0;  // non-zero: every xSync returns this code
    // A read-only file in a read-only folder: files open read-only, files that do not exist yet
    // (a log, its shared memory) cannot be made, and writes fail.
    bool readOnlyFolder = false;
    int injected = 0; // failures returned so far
};

// Registers the VFS (once) and returns its name, for PrefStore::Options::vfsName.
const char* Register();
Faults& faults();

} // namespace faulty_vfs
