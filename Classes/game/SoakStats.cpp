/*
 * Takes a snapshot of the process's resource counts and appends it as one CSV line to a file.
 * AppendSoakSample drives the rest: it samples first, then opens the file, adds the header if the
 * file is empty, and writes the line. The memory figures are read after free pages were handed
 * back, so that growth in them points to memory still held. The sample's fields, the header and
 * the line format must change together, as columns are matched by position alone.
 */
#include "game/SoakStats.h"

#include <dirent.h>
#include <malloc.h>
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's allocator interface (GCC ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
extern "C" void __sanitizer_purge_allocator();
#endif
#include <unistd.h>

#include <cstring>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "LuaInterface/ToLuaScript.h"
#include "LuaInterface/ToLuaScriptMgr.h"
#include "game/MemRecord.h"
#include "scene/Buffer.h"
#include "scene/Effect.h"
#include "scene/GameObject.h"
#include "scene/Shape.h"
#include "scene/Skill.h"
#include "shaders/ccGLStateCache.h"
#include "vxModel/vxModelManager.h"

namespace {

// Open descriptors of the process, sockets apart.
void CountDescriptors(int& nFiles, int& nSockets)
{
    // Both counts stay 0 when /proc cannot be opened.
    nFiles = nSockets = 0;
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) {
        return;
    }
    const int self = dirfd(dir);
    char target[64];
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        // Listing the directory needs a descriptor of its own, which would otherwise add one to
        // each sample.
        if (std::strtol(entry->d_name, nullptr, 10) == self) {
            continue;
        }
        const ssize_t n = readlinkat(self, entry->d_name, target, sizeof(target) - 1);
        // readlinkat writes no terminator, hence the byte kept free above. A failed read gives an
        // empty target, which counts as a file. A cut target does no harm, since only its first
        // seven characters are compared.
        target[n > 0 ? n : 0] = '\0';
        if (std::strncmp(target, "socket:", 7) == 0) {
            ++nSockets;
        } else {
            ++nFiles;
        }
    }
    closedir(dir);
}

int LoadedModels()
{
    vx::model::Manager* pManager = vx::model::Manager::GetInstance();
    int n = 0;
    // The walk includes kMaxModelID itself; without a manager it ends at once and gives 0.
    for (uint32_t id = 0; pManager && id <= vx::model::kMaxModelID; ++id) {
        n += pManager->GetLoadedModel(id) ? 1 : 0;
    }
    return n;
}

}  // namespace

SoakSample TakeSoakSample()
{
    SoakSample s;
    // The allocator's free pages go back to the system first: the resident set
    // then counts the memory held, not every free page the allocator ever
    // touched, which grew for an hour while the heap in use stayed flat.
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_purge_allocator();
#else
    malloc_trim(0);
#endif
    const double rss = GetCurMemoryUse();
    // A reading too large for a 32-bit long is recorded as -1 and not cast.
    s.rssKB = rss < 2147483647.0 ? static_cast<long>(rss) : -1;
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's allocator keeps its own count; glibc's reads 0 there.
    s.heapKB = static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    const struct mallinfo2 heap = mallinfo2();
    // glibc counts large blocks that it maps directly in hblkhd, apart from uordblks, so both are
    // needed for the total.
    s.heapKB = static_cast<long>((heap.uordblks + heap.hblkhd) / 1024);
#endif
    s.textures = cc::ccGLLiveTextureCount();
    s.glBuffers = cc::ccGLLiveBufferCount();
    s.models = LoadedModels();
    s.objects = g_curGameObjectNum;
    // With 12 shapes of which 5 are effects, 7 actors are recorded.
    s.actors = g_curShapeNum - g_curEffectNum;  // effects are shapes too
    s.effects = g_curEffectNum;
    s.buffs = g_curBufferNum;
    s.skills = g_curSkillNum;
    CToLuaScriptMgr* pScripts = CToLuaScriptMgr::GetInstance();
    s.luaKB = static_cast<long>(pScripts->CollectAndCountKB());
    s.luaHosts = static_cast<long>(pScripts->GetStateCount());
    s.coroutines = static_cast<long>(pScripts->GetWaitCount());
    // Without a director or scheduler, timers and updates keep their default of 0.
    if (cc::CCDirector* pDirector = cc::CCDirector::sharedDirector()) {
        if (const cc::CCScheduler* pScheduler = pDirector->getScheduler()) {
            s.timers = pScheduler->timerCount();
            s.updates = pScheduler->updateTargetCount();
        }
    }
    s.pooledObjects = static_cast<long>(g_listDeleteObject.size());
    s.pooledScripts = static_cast<long>(g_listDeleteLuaScript.size());
    CountDescriptors(s.files, s.sockets);
    return s;
}

std::string SoakCsvHeader()
{
    return "seconds,rss_kb,heap_kb,textures,gl_buffers,models,objects,actors,effects,buffs,skills,lua_kb,"
           "lua_hosts,coroutines,timers,updates,pooled_objects,pooled_scripts,files,sockets\n";
}

std::string SoakCsvLine(long nSeconds, const SoakSample& s)
{
    char line[512];
    // The 20 values follow the header's order, with %ld for the long fields and %d for the int
    // ones. Even at full length they take under 340 characters, so the buffer holds the whole line
    // and its newline.
    std::snprintf(line, sizeof(line), "%ld,%ld,%ld,%d,%d,%d,%d,%d,%d,%d,%d,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%d,%d\n",
                  nSeconds, s.rssKB, s.heapKB, s.textures, s.glBuffers, s.models, s.objects, s.actors, s.effects,
                  s.buffs, s.skills, s.luaKB, s.luaHosts, s.coroutines, s.timers, s.updates, s.pooledObjects,
                  s.pooledScripts, s.files, s.sockets);
    return line;
}

bool AppendSoakSample(const std::string& strPath, long nSeconds)
{
    // Sampled before the file is opened, so that its descriptor is not counted.
    const SoakSample sample = TakeSoakSample();
    FILE* pFile = std::fopen(strPath.c_str(), "a");
    if (!pFile) {
        return false;
    }
    // The position of a file opened for appending is not reliable before the first write, so it is
    // moved to the end before being read. If the seek fails, the file counts as not empty and gets
    // no header.
    const bool bEmpty = std::fseek(pFile, 0, SEEK_END) == 0 && std::ftell(pFile) == 0;
    bool bOk = !bEmpty || std::fputs(SoakCsvHeader().c_str(), pFile) >= 0;
    bOk = bOk && std::fputs(SoakCsvLine(nSeconds, sample).c_str(), pFile) >= 0;
    // fclose stands first so that the file is closed even after a failed write. Its result counts
    // too, as buffered text may reach the disk only here.
    return std::fclose(pFile) == 0 && bOk;
}
