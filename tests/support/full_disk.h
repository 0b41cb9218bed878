#pragma once
// A disk that fills when a test says so, for SQLite: while a FullDisk
// lives, connections opened anew write through a file system of its own
// over the usual one, whose every write, once fill() is called, fails as a
// full disk makes it fail (SQLITE_FULL). Connections opened before it keep
// writing as ever.

namespace vuk::test {

class FullDisk {
  public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    void fill(bool full = true);
};

}  // namespace vuk::test
