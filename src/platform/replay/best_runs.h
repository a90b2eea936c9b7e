#pragma once
// Where the player's best runs are kept: one replay text for each level, beside the preference
// store. A text is written whole or not at all.
#include <map>
#include <optional>
#include <string>

namespace pd {

class BestRunStore {
public:
    virtual ~BestRunStore() = default;
    virtual std::optional<std::string> load(const std::string& level) = 0;
    virtual void save(const std::string& level, const std::string& replay) = 0;
    virtual void drop(const std::string& level) = 0;
};

// For tests, and for a store in memory.
class MemoryBestRunStore : public BestRunStore {
public:
    std::optional<std::string> load(const std::string& level) override;
    void save(const std::string& level, const std::string& replay) override { runs_[level] = replay; }
    void drop(const std::string& level) override { runs_.erase(level); }

private:
    std::map<std::string, std::string> runs_;
};

// One file per level in a folder: "best-run-Day.replay". A new text goes into a temporary
// file first and takes the old one's place only once it is complete.
class FileBestRunStore : public BestRunStore {
public:
    explicit FileBestRunStore(std::string folder) : folder_(std::move(folder)) {}
    std::optional<std::string> load(const std::string& level) override;
    void save(const std::string& level, const std::string& replay) override;
    void drop(const std::string& level) override;
    std::string pathOf(const std::string& level) const;

private:
    std::string folder_;
};

}  // namespace pd
