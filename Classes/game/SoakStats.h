#pragma once
// Counts of what a long session could let grow: memory, GL names, models,
// scene objects, scripts, timers, pooled records and open descriptors. The
// owners keep their counts as they go; a sample only reads them, so taking
// one costs nothing until it is asked for (once a minute in a soak run).

#include <cstdio>
#include <string>

struct SoakSample {
    long rssKB = 0;    // resident memory
    long heapKB = 0;   // bytes in use according to the allocator
    int textures = 0;  // live GL texture names
    int glBuffers = 0; // live GL buffer names
    int models = 0;    // models loaded by the model manager
    int objects = 0;   // scene objects alive (parked ones included)
    int actors = 0;    // players, monsters and generals alive
    int effects = 0;
    int buffs = 0;     // status buffers on actors
    int skills = 0;
    long luaKB = 0;    // memory every script host still uses (its garbage collected)
    long luaHosts = 0;
    long coroutines = 0;  // scripts suspended in a wait
    long timers = 0;      // scheduler timers
    long updates = 0;     // scheduler update targets
    long pooledObjects = 0;  // parked scene objects
    long pooledScripts = 0;  // parked script hosts
    int files = 0;    // open descriptors that are not sockets
    int sockets = 0;
};

SoakSample TakeSoakSample();
// "seconds,rss_kb,...": the CSV header, and one line of a sample taken at
// that many seconds into the run (both end with a newline).
std::string SoakCsvHeader();
std::string SoakCsvLine(long nSeconds, const SoakSample& sample);
// Appends the line (and the header first when the file is new or empty);
// false when the file cannot be written.
bool AppendSoakSample(const std::string& strPath, long nSeconds);
