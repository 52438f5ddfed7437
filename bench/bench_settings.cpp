// The settings store's writes: a frame in which a script stores many values
// (each kept in memory, the file written once at the frame's end), and a
// frame with one small change.

#include "platform/linux/SettingsFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

using cc::platform::SettingsFile;

namespace {

// A store in a fresh folder, removed with it.
class Folder {
public:
    Folder()
    {
        char name[] = "/tmp/veil-bench-settings-XXXXXX";
        m_path = mkdtemp(name) ? name : "";
    }
    ~Folder()
    {
        unlink((m_path + "/UserDefault.settings").c_str());
        rmdir(m_path.c_str());
    }
    std::string File() const { return m_path + "/UserDefault.settings"; }

private:
    std::string m_path;
};

SettingsFile::Value Text(const std::string& text)
{
    SettingsFile::Value v;
    v.type = SettingsFile::kString;
    v.text = text;
    return v;
}

// One frame: n writes of a value of the given size, then the frame's save.
void BM_FrameOfWrites(benchmark::State& state)
{
    Folder folder;
    SettingsFile store(folder.File());
    const int n = static_cast<int>(state.range(0));
    std::string value(static_cast<size_t>(state.range(1)), 'v');
    unsigned int round = 0;
    for (auto _ : state) {
        value[0] = static_cast<char>('a' + round++ % 26);
        const SettingsFile::Value v = Text(value);
        for (int i = 0; i < n; ++i)
            store.Set("key" + std::to_string(i), v);
        benchmark::DoNotOptimize(store.Flush());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameOfWrites)->Args({600, 4096})->Args({15, 1 << 20})->Args({1, 16})->Unit(benchmark::kMillisecond);

// A frame without a change: nothing is written.
void BM_FrameWithoutChange(benchmark::State& state)
{
    Folder folder;
    SettingsFile store(folder.File());
    store.Set("zone", Text("12"));
    store.Flush();
    for (auto _ : state)
        benchmark::DoNotOptimize(store.Flush());
}
BENCHMARK(BM_FrameWithoutChange);

}  // namespace
