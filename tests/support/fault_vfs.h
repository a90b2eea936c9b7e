#pragma once
// An SQLite VFS over the real one that fails chosen calls with chosen codes, so a store can
// meet a full disk, an I/O error, a lock held elsewhere or a file it cannot open, with no root
// and no real disk trouble. While a FaultVfs lives it is SQLite's default VFS.
#include <string>

namespace pd::testing {

class FaultVfs {
public:
    enum class Call { Open, Read, Write, Lock };
    FaultVfs();
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;
    // From the (after + 1)th call of this kind on, the call fails with `code`; calls on files
    // whose name does not end in `fileSuffix` pass.
    void failFrom(Call call, int after, int code, std::string fileSuffix = "");
    void heal();
    int failures() const;
};

}  // namespace pd::testing
