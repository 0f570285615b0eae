#pragma once

// The scene files read so far, for the scene loader. Private to engine/core.

#include <cstddef>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/scene_document.h"
#include "engine/core/world.h"

namespace engine {

// Each scene file read so far kept as its compact document while its text stays the same: a level
// loads the driving scene anew each time, and reading its text into a tree is most of a load. The
// few most recently used are kept.
class SceneDocumentCache {
public:
    // Far above any scene of ours (the driving scene is a few megabytes).
    static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

    struct Entry {
        std::string File;
        std::size_t Size = 0;
        std::size_t Hash = 0;
        std::shared_ptr<const SceneDocument> Doc;
        // The field overrides its templates were last checked with, when that check did not
        // depend on anything beyond the file (objects that another run may not have).
        std::optional<std::vector<FieldOverride>> TemplatesCheckedWith;
    };

    static SceneDocumentCache& Instance();

    // The file's document, parsed now when the text is new. A read-ahead of the file still under
    // way is waited for first: it is most of the way through the same parse.
    std::shared_ptr<Entry> For(const std::string& file, const std::string& text);
    // Reads and parses the file on a thread of its own, once per file. A file that cannot be read
    // or parsed is left for its load, which reports why.
    void ReadAhead(const std::string& file);

    bool TemplatesChecked(const Entry& entry, const std::vector<FieldOverride>& overrides);
    void SetTemplatesChecked(Entry& entry, const std::vector<FieldOverride>& overrides);

private:
    struct ReadingAhead {
        std::string File;
        std::future<void> Done;
    };

    std::shared_ptr<Entry> Find(const std::string& file, std::size_t size, std::size_t hash);
    std::shared_ptr<Entry> Take(const std::string& file, const std::string& text);
    void WaitForReadAhead(const std::string& file);

    static constexpr std::size_t kKept = 4;
    std::mutex mutex_;
    std::vector<std::shared_ptr<Entry>> entries_;
    // Last: destroyed first, each waiting for its thread, which still uses the entries above.
    std::vector<ReadingAhead> ahead_;
};

}  // namespace engine
