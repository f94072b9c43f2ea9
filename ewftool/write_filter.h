#pragma once
// The write protection of the boat PC's system disk. On Windows it was the embedded write filter;
// here it is a read-only root under an overlay whose writes go to memory (Debian's overlayroot), or
// a simulation on machines without it. The maintenance tool and ewfmgr talk to it through this.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace ewftool {

// How much the running session has written into the overlay's upper layer.
struct ChangeSize {
    std::uint64_t entries = 0;
    std::uint64_t bytes = 0;
    bool complete = true; // false when parts of the layer could not be read (no right)
};

struct FilterStatus {
    std::string backend;       // "overlayroot" or "模拟" (simulation), as the report names it
    bool protectedNow = false; // writes to the root go to the upper layer, not to the disk
    std::filesystem::path lowerRoot; // the lasting root, where commits and the boot setting go
    bool lowerReadOnly = false;
    std::filesystem::path upperDir;
    ChangeSize changes;
    bool protectNextBoot = false;
    std::string nextBootValue; // the setting as stored
    std::string note;          // one more line for the report
};

struct Outcome {
    bool ok = false;
    std::string message; // what ewfmgr prints
};

class WriteFilter {
public:
    virtual ~WriteFilter() = default;
    virtual FilterStatus status() = 0;
    // The next boot protects the root.
    virtual Outcome enableOnNextBoot() = 0;
    // The session's changes go to the disk, and the next boot leaves the root unprotected.
    virtual Outcome commitAndDisable() = 0;
    // True when a change writes to the system, which only the administrator may do.
    virtual bool changesNeedAdministrator() const { return false; }
};

// Where the filter looks. Every path the filter uses lies under `root`, so tests run on scratch
// trees; the mount table speaks of real paths, as the kernel gives them.
struct FilterPaths {
    std::filesystem::path root = "/";
    std::filesystem::path mountInfo = "/proc/self/mountinfo";
    // The simulation's state; empty: a file in the user's configuration folder.
    std::filesystem::path simulationState;
};

// The overlay root when the root is an overlay now or overlayroot is installed, else the simulation.
std::unique_ptr<WriteFilter> makeWriteFilter(const FilterPaths& paths = {});

// The status as ewfmgr prints it: the state now and the state after the next boot.
std::string formatStatus(const FilterStatus& status);

// "12345 bytes" / "3.4 MiB": a size for people.
std::string formatSize(std::uint64_t bytes);

} // namespace ewftool
