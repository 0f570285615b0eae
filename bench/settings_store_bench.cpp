#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/store/settings_store.h"

namespace {

namespace fs = std::filesystem;

// A store on a real file in a directory of its own, removed afterwards.
class BenchStore {
public:
    BenchStore() {
        dir_ = fs::temp_directory_path() / ("haulage-store-bench-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        store.Open(dir_ / engine::SettingsStore::DefaultFileName);
        // A menu's worth of other keys, so lookups do not run on an empty table.
        for (int i = 0; i < 64; ++i)
            store.SetInt("Level" + std::to_string(i), i);
        store.SetInt("TotalMoney", 2500);
        store.Commit();
    }
    ~BenchStore() {
        store.Close();
        fs::remove_all(dir_);
    }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;

    engine::SettingsStore store;

private:
    fs::path dir_;
};

// The menu stores the balance every frame; unchanged, this must cost no disk work.
void BM_UnchangedWriteFrame(benchmark::State& state) {
    BenchStore bench;
    for (auto _ : state) {
        bench.store.SetInt("TotalMoney", 2500);
        bench.store.Commit();
    }
    if (bench.store.HasPendingChanges()) state.SkipWithError("an unchanged write left a change pending");
}
BENCHMARK(BM_UnchangedWriteFrame);

// A frame that really changes a value: one transaction written to the file.
void BM_ChangedWriteFrame(benchmark::State& state) {
    BenchStore bench;
    int money = 0;
    for (auto _ : state) {
        bench.store.SetInt("TotalMoney", ++money);
        bench.store.Commit();
    }
    if (bench.store.HasPendingChanges()) state.SkipWithError("a commit failed");
}
BENCHMARK(BM_ChangedWriteFrame);

}  // namespace
