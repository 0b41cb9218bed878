#include "tests/support/full_disk.h"

#include <sqlite3.h>

#include <atomic>
#include <mutex>

namespace vuk::test {

namespace {

std::atomic<bool> g_full{false};
sqlite3_vfs* g_base = nullptr;
sqlite3_vfs g_vfs;

// A file's own methods with its writes checked first; the file is the one
// the usual file system opened, its methods swapped for these.
struct Methods {
    sqlite3_io_methods m;
    const sqlite3_io_methods* usual;
};

int fullWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    if (g_full) return SQLITE_FULL;
    return reinterpret_cast<const Methods*>(f->pMethods)->usual->xWrite(f, data, amount, offset);
}

// Kept for the run: a file may outlive the FullDisk. The usual file system
// has a few kinds of file, each with its methods.
const sqlite3_io_methods* checked(const sqlite3_io_methods* usual) {
    static std::mutex lock;
    static Methods made[16];
    static int count = 0;
    const std::lock_guard<std::mutex> hold(lock);
    for (int k = 0; k < count; ++k)
        if (made[k].usual == usual) return &made[k].m;
    if (count == 16) return usual;
    made[count] = Methods{*usual, usual};
    made[count].m.xWrite = &fullWrite;
    return &made[count++].m;
}

int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out) {
    const int rc = g_base->xOpen(g_base, name, f, flags, out);
    if (rc == SQLITE_OK && f->pMethods) f->pMethods = checked(f->pMethods);
    return rc;
}

}  // namespace

FullDisk::FullDisk() {
    g_full = false;
    g_base = sqlite3_vfs_find(nullptr);
    g_vfs = *g_base;
    g_vfs.zName = "vuk_full_disk";
    g_vfs.xOpen = &open;
    g_vfs.pNext = nullptr;
    sqlite3_vfs_register(&g_vfs, 1);
}

FullDisk::~FullDisk() {
    g_full = false;
    sqlite3_vfs_register(g_base, 1);
    sqlite3_vfs_unregister(&g_vfs);
}

void FullDisk::fill(bool full) {
    g_full = full;
}

}  // namespace vuk::test
