#pragma once
// The resident memory a report run takes: the peak resident size during the
// run (the kernel's high-water mark, reset at its start) less the resident
// size at its start.

#include <QFile>
#include <algorithm>

namespace vuk::bench {

// A line of this process's status, in kB ("VmRSS:", "VmHWM:").
inline long statusKb(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray k(key);
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(k)) return line.mid(k.size()).trimmed().split(' ').first().toLong();
    }
    return 0;
}

class RunMemory {
  public:
    RunMemory() {
        // "5" resets the high-water mark; where the kernel refuses, the peak
        // of the whole process stands in, which can only overstate.
        QFile f(QStringLiteral("/proc/self/clear_refs"));
        if (f.open(QIODevice::WriteOnly)) f.write("5");
        start_ = statusKb("VmRSS:");
    }
    double growthMb() const { return std::max(0L, statusKb("VmHWM:") - start_) / 1024.0; }

  private:
    long start_ = 0;
};

}  // namespace vuk::bench
