#pragma once

// A SQLite VFS for tests: it forwards everything to the default VFS, except that writes or syncs
// fail with a chosen error code while armed, as a full or failing disk would.
namespace faulty_vfs {

struct Faults {
    int writeError = 0; // non-zero: every xWrite returns this code
    int syncError = 0;  // non-zero: every xSync returns this code
    int injected = 0;   // failures returned so far
};

// Registers the VFS (once) and returns its name, for PrefStore::Options::vfsName.
const char* Register();
Faults& faults();

} // namespace faulty_vfs
