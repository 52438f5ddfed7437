/*
 * Loads comma-separated tables into named zConfigTable objects and serves their cells as text or
 * numbers. Cell text is copied into large shared blocks and rows hold bare pointers into them, so
 * a block must last as long as the rows that use it. ReadAllData drives a full load: it retires
 * the previous generation, reads the block size, loads the listed tables, refreshes the getters,
 * then starts the dependent loaders. Retired tables and their text stay readable until Destroy
 * frees everything.
 */
#include "data/zConfigDB.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/PropertyRecords.h"
#include "data/SkillSet.h"
#include "data/TowerConfig.h"
#include "platform/CCCommon.h"
#include "scene/CGoods.h"
#include "vxConsole.h"
#include "vxMath/vxMath.h"
#include "vxResource/vxResource.h"

// Points into the newest live block and owns nothing; null means no block is open, which is what
// LayzInitDbTable tests.
char* g_dbtableCharBuffer = nullptr;
int g_maxdbtableBufferSize = kDefaultDbBufferSize;
int g_curdbtableCharBufferOffset = 0;

namespace {

// Stands in for missing cells. It lies outside the blocks, so pointers to it survive Destroy.
const char kEmptyCell[] = "";

// Cell blocks of the live tables and of retired generations.
struct CellBlocks {
    // Growing these vectors moves just the owning pointers, so cell pointers into the character
    // arrays stay valid.
    std::vector<std::unique_ptr<char[]>> live;
    std::vector<std::unique_ptr<char[]>> retired;
    size_t curBlockSize = 0;
    size_t bytesUsed = 0;
};

CellBlocks& Blocks()
{
    static CellBlocks blocks;
    return blocks;
}

void NewBlock(size_t nSize)
{
    CellBlocks& b = Blocks();
    // The previous block stays in the list, unused tail included, since rows still point into it.
    b.live.emplace_back(new char[nSize]);
    b.curBlockSize = nSize;
    g_dbtableCharBuffer = b.live.back().get();
    g_curdbtableCharBufferOffset = 0;
}

// Appends a cell (cut to kMaxDbCellBytes) and its terminator to the current block.
const char* StoreCell(const char* p, size_t nLength)
{
    if (nLength > kMaxDbCellBytes) {
        vx::console::OutputEx(12, "dbtable cell of %zu bytes cut to %zu\n", nLength, kMaxDbCellBytes);
        nLength = kMaxDbCellBytes;
    }
    LayzInitDbTable();
    CellBlocks& b = Blocks();
    // In a block of 100 at offset 90, 8 characters fit (90 + 8 + 1 = 99) but 9 open a new block. A
    // fresh block has at least nLength + 2 bytes, so no second test is needed.
    if (static_cast<size_t>(g_curdbtableCharBufferOffset) + nLength + 1 >= b.curBlockSize) {
        const size_t size = std::max(static_cast<size_t>(g_maxdbtableBufferSize), nLength + 2);
        vx::console::OutputEx(12, "dbtable buffer full at %d bytes, new block of %zu bytes\n",
                              g_curdbtableCharBufferOffset, size);
        NewBlock(size);
    }
    char* pCell = g_dbtableCharBuffer + g_curdbtableCharBufferOffset;
    if (nLength) {
        std::memcpy(pCell, p, nLength);
    }
    pCell[nLength] = 0;
    g_curdbtableCharBufferOffset += static_cast<int>(nLength + 1);
    b.bytesUsed += nLength + 1;
    return pCell;
}

// Calls f(pointer, length) for every cell of the line: "," ends a cell; the
// text after the last comma is a cell only when it is not empty.
template <class F>
void ForEachCell(const char* pLine, size_t nLength, F f)
{
    size_t start = 0;
    for (size_t i = 0; i < nLength; ++i) {
        if (pLine[i] == ',') {
            f(pLine + start, i - start);
            start = i + 1;
        }
    }
    // "a,,b," yields "a", "" and "b"; nothing follows the last comma.
    if (start < nLength) {
        f(pLine + start, nLength - start);
    }
}

struct NumKey {
    char text[64];
    // Prints signed, so 4294967295 becomes "-1", which lets cellindex pass a negative int through
    // the unsigned key. Row names must have exactly this form: 7 does not find "07".
    explicit NumKey(uint32_t n) { std::snprintf(text, sizeof(text), "%d", static_cast<int>(n)); }
};

// The same table list is expanded here, in kTables and in the getter definitions, so one index
// selects a table's source entry and its getter slot.
enum TableIndex {
#define ZCONFIG_TABLE(name, file, getter) kTable_##getter,
#include "data/zConfigTableList.h"
#undef ZCONFIG_TABLE
    kTableCount
};

struct TableSource {
    const char* name;
    const char* file;
};

const TableSource kTables[kTableCount] = {
#define ZCONFIG_TABLE(name, file, getter) {name, file},
#include "data/zConfigTableList.h"
#undef ZCONFIG_TABLE
};

// Borrowed pointers: ReadAllData fills them, Destroy clears them, and loading a single table
// leaves them as they are.
zConfigTable* g_tableGetters[kTableCount] = {};

}  // namespace

// ---- zConfigTable ----

zConfigTable::zConfigTable(const char* pszName) : m_name(pszName ? pszName : "")
{
    // Numbers start at 1 and are not reused, so a new table at a freed one's address can still be
    // told apart.
    static uint64_t s_nextSerial = 0;
    m_serial = ++s_nextSerial;
}

const zConfigTable::Row* zConfigTable::findRow(const char* pszRow) const
{
    if (!pszRow) {
        return nullptr;
    }
    auto it = m_rows.find(std::string_view(pszRow));
    return it == m_rows.end() ? nullptr : &it->second;
}

const zConfigTable::Row* zConfigTable::findRow(uint32_t nRow) const
{
    const NumKey key(nRow);
    return findRow(key.text);
}

int zConfigTable::findColumn(const char* pszColumn) const
{
    if (!pszColumn) {
        return -1;
    }
    auto it = m_columns.find(std::string_view(pszColumn));
    return it == m_columns.end() ? -1 : it->second;
}

const char* zConfigTable::entry(const Row* pRow, int nColumn)
{
    if (!pRow || nColumn < 0 || static_cast<size_t>(nColumn) >= pRow->size()) {
        return kEmptyCell;
    }
    return (*pRow)[nColumn];
}

const char* zConfigTable::cellOf(const Row* pRow, const char* pszColumn) const
{
    return pRow ? entry(pRow, findColumn(pszColumn)) : kEmptyCell;
}

const char* zConfigTable::cell(const char* pszRow, const char* pszColumn) const
{
    return cellOf(findRow(pszRow), pszColumn);
}

const char* zConfigTable::cell(uint32_t nRow, const char* pszColumn) const
{
    return cellOf(findRow(nRow), pszColumn);
}

const char* zConfigTable::celln(const char* pszRow, int n) const
{
    const Row* pRow = findRow(pszRow);
    // n counts from 1, and a miss gives null, unlike cell, which gives "". The extra cell from
    // ParseLine counts too: a three-cell row in a three-column table answers n = 4 with "" and n =
    // 5 with null.
    if (!pRow || n < 1 || static_cast<size_t>(n) > pRow->size()) {
        return nullptr;
    }
    return (*pRow)[n - 1];
}

const char* zConfigTable::celln(uint32_t nRow, int n) const
{
    const NumKey key(nRow);
    return celln(key.text, n);
}

int32_t zConfigTable::cellToInt32(const char* pszRow, const char* pszColumn) const
{
    return vx::math::str2int32(cell(pszRow, pszColumn));
}

int32_t zConfigTable::cellToInt32(uint32_t nRow, const char* pszColumn) const
{
    return vx::math::str2int32(cell(nRow, pszColumn));
}

uint32_t zConfigTable::cellToUInt32(const char* pszRow, const char* pszColumn) const
{
    return vx::math::str2uint32(cell(pszRow, pszColumn));
}

uint32_t zConfigTable::cellToUInt32(uint32_t nRow, const char* pszColumn) const
{
    return vx::math::str2uint32(cell(nRow, pszColumn));
}

float zConfigTable::cellToFloat(const char* pszRow, const char* pszColumn) const
{
    return vx::math::str2float(cell(pszRow, pszColumn));
}

float zConfigTable::cellToFloat(uint32_t nRow, const char* pszColumn) const
{
    return vx::math::str2float(cell(nRow, pszColumn));
}

const char* zConfigTable::cellindex(const char* pszColumn, const char* pszValue) const
{
    const int col = findColumn(pszColumn);
    if (col < 0 || !pszValue) {
        return kEmptyCell;
    }
    // Scans row by row and compares text; the first match wins. The returned row name belongs to
    // the table and must not outlive it.
    for (const auto& entry : m_rows) {
        const Row& r = entry.second;
        if (static_cast<size_t>(col) < r.size() && std::strcmp(r[col], pszValue) == 0) {
            return entry.first.c_str();
        }
    }
    return kEmptyCell;
}

const char* zConfigTable::cellindex(const char* pszColumn, int nValue) const
{
    const NumKey key(static_cast<uint32_t>(nValue));
    return cellindex(pszColumn, key.text);
}

int zConfigTable::rowIndex(const char* pszColumn) const
{
    const int col = findColumn(pszColumn);
    // The result is a column position; an unknown name gives columnCount() rather than -1.
    return col < 0 ? columnCount() : col;
}

int zConfigTable::row(uint32_t nRow) const
{
    return findRow(nRow) ? 1 : 0;
}

int zConfigTable::row(const char* pszRow, std::vector<const char*>& out) const
{
    const Row* pRow = findRow(pszRow);
    if (!pRow) {
        return 0;
    }
    // Copies the pointers, not the text; out is left alone when the row is missing.
    out.assign(pRow->begin(), pRow->end());
    return 1;
}

// ---- zConfigDB ----

zConfigDB* zConfigDB::GetInstance()
{
    Blocks();  // built first so that it outlives the registry
    static zConfigDB instance;
    return &instance;
}

zConfigDB::~zConfigDB()
{
    Destroy();
}

void zConfigDB::RetireTable(std::unique_ptr<zConfigTable> pTable)
{
    if (pTable) {
        // Kept alive so that table pointers callers still hold remain valid until Destroy.
        m_retired.push_back(std::move(pTable));
    }
}

void zConfigDB::ParseLine(zConfigTable*& pTable, const char* pszName, const char* pszLine, size_t nLength, int nLine)
{
    if (nLine <= 1 || !pszName) {
        return;
    }
    if (nLine == 2) {
        auto pNew = std::make_unique<zConfigTable>(pszName);
        int index = 0;
        ForEachCell(pszLine, nLength, [&](const char* p, size_t n) {
            if (n > kMaxDbCellBytes) {
                vx::console::OutputEx(12, "dbtable[%s] column name of %zu bytes cut to %zu\n", pszName, n,
                                      kMaxDbCellBytes);
                n = kMaxDbCellBytes;
            }
            // A repeated column name keeps its last position.
            pNew->m_columns[std::string(p, n)] = index++;
        });
        pTable = pNew.get();
        auto it = m_tables.find(std::string_view(pszName));
        if (it != m_tables.end()) {
            RetireTable(std::move(it->second));
            it->second = std::move(pNew);
        } else {
            m_tables.emplace(pszName, std::move(pNew));
        }
        return;
    }
    if (!pTable) {
        return;
    }
    zConfigTable::Row cells;
    cells.reserve(pTable->m_columns.size() + 1);
    ForEachCell(pszLine, nLength, [&](const char* p, size_t n) { cells.push_back(StoreCell(p, n)); });
    const size_t columns = pTable->m_columns.size();
    // With three columns, "7,x" becomes "7", "x", "" and then the extra "" below. That last cell
    // also ensures cells[0] exists for an empty line.
    if (columns > cells.size()) {
        cells.resize(columns, kEmptyCell);
    }
    cells.push_back(kEmptyCell);
    // The key is copied from cells[0] before the row is moved in; a repeated key replaces the
    // earlier row.
    pTable->m_rows[std::string(cells[0])] = std::move(cells);
}

void zConfigDB::ParseLineString(const char* pszName, const char* pszLine, int nLine)
{
    if (!pszLine) {
        return;
    }
    // The caller numbers the lines: 2 starts a new table, higher numbers add rows to the one
    // registered under the name.
    zConfigTable* pTable = gettable(pszName);
    const size_t length = std::min(std::strlen(pszLine), kMaxDbLineBytes);
    ParseLine(pTable, pszName, pszLine, length, nLine);
}

int zConfigDB::loadtableFromMemory(const char* pszName, const char* pData, size_t nLength)
{
    LayzInitDbTable();
    zConfigTable* pTable = nullptr;
    int line = 0;
    size_t i = 0;
    while (i < nLength) {
        const size_t start = i;
        while (i < nLength && pData[i] != '\n' && pData[i] != '\r') {
            ++i;
        }
        if (i > start) {
            ParseLine(pTable, pszName, pData + start, std::min(i - start, kMaxDbLineBytes), ++line);
        }
        ++i;
    }
    return 1;
}

int zConfigDB::loadtable(const char* pszName, const char* pszPath)
{
    LayzInitDbTable();
    unsigned long size = 0;
    unsigned char* pData = vx::resource::OpenFile(pszPath, &size);
    if (!pData) {
        cc::CCLog("opentable[%s] Failed------", pszName ? pszName : "");
        return 0;
    }
    loadtableFromMemory(pszName, reinterpret_cast<const char*>(pData), size);
    // The file can be released here because cells and column names were copied while parsing.
    vx::resource::CloseFile(pData);
    return 1;
}

zConfigTable* zConfigDB::gettable(const char* pszName) const
{
    if (!pszName) {
        return nullptr;
    }
    auto it = m_tables.find(std::string_view(pszName));
    return it == m_tables.end() ? nullptr : it->second.get();
}

void zConfigDB::Retire()
{
    for (auto& entry : m_tables) {
        RetireTable(std::move(entry.second));
    }
    m_tables.clear();
    CellBlocks& b = Blocks();
    // Blocks retire together with their tables, whose rows still point into them.
    for (auto& block : b.live) {
        b.retired.push_back(std::move(block));
    }
    b.live.clear();
    b.curBlockSize = 0;
    b.bytesUsed = 0;
    g_dbtableCharBuffer = nullptr;
    g_curdbtableCharBufferOffset = 0;
}

void zConfigDB::Destroy()
{
    // The getters are cleared too, because their tables are about to be freed. Table and cell
    // pointers obtained earlier are invalid afterwards.
    std::fill(std::begin(g_tableGetters), std::end(g_tableGetters), nullptr);
    m_tables.clear();
    m_retired.clear();
    CellBlocks& b = Blocks();
    b.live.clear();
    b.retired.clear();
    b.curBlockSize = 0;
    b.bytesUsed = 0;
    g_dbtableCharBuffer = nullptr;
    g_curdbtableCharBufferOffset = 0;
}

// ---- Free functions ----

void LayzInitDbTable()
{
    if (!g_dbtableCharBuffer) {
        NewBlock(static_cast<size_t>(g_maxdbtableBufferSize));
    }
}

size_t GetDbTableBytesUsed()
{
    // Counts text plus terminators, so "50" adds 3; unused block tails are left out.
    return Blocks().bytesUsed;
}

size_t GetDbTableBlockCount()
{
    return Blocks().live.size();
}

void ReadMaxBufferSize()
{
    static const char* const kPath = "data/dbstringbuffer_maxsize.txt";
    unsigned long size = 0;
    unsigned char* pData = vx::resource::OpenFile(kPath, &size);
    if (!pData) {
        return;
    }
    const char* p = reinterpret_cast<const char*>(pData);
    size_t i = 0;
    while (i < size) {
        const size_t start = i;
        while (i < size && p[i] != '\n' && p[i] != '\r') {
            ++i;
        }
        if (i == start) {
            ++i;
            continue;
        }
        // The first non-empty line decides, and it must end in a line break: "\n2048\n" is read as
        // 2048, while "2048" alone changes nothing.
        if (i < size) {
            char text[64];
            const size_t n = std::min(i - start, sizeof(text) - 1);
            std::memcpy(text, p + start, n);
            text[n] = 0;
            const int value = vx::math::str2int32(text);
            if (value <= 0) {
                vx::console::OutputEx(12, "%s: \"%s\" is not a positive size, keeping %d\n", kPath, text,
                                      g_maxdbtableBufferSize);
            } else if (value > kMaxDbBufferSize) {
                vx::console::OutputEx(12, "%s: %d is above the limit, using %d\n", kPath, value, kMaxDbBufferSize);
                g_maxdbtableBufferSize = kMaxDbBufferSize;
            } else {
                g_maxdbtableBufferSize = value;
            }
        }
        break;
    }
    vx::resource::CloseFile(pData);
}

void ReadAllData()
{
    zConfigDB* db = zConfigDB::GetInstance();
    // Retiring first leaves no block open, so the size read next already applies to the first new
    // block.
    db->Retire();
    ReadMaxBufferSize();
    for (const TableSource& t : kTables) {
        db->loadtable(t.name, t.file);
    }
    // Getters are refreshed before the loaders below run, so a getter call made there sees the new
    // tables. A table whose file did not open yields null.
    for (int i = 0; i < kTableCount; ++i) {
        g_tableGetters[i] = db->gettable(kTables[i].name);
    }
    vx::console::OutputEx(9, "%d\n", static_cast<int>(GetDbTableBytesUsed()));
    CGoods::initnamedbtable();
    LoadPropertyRecords();
    if (LoadTowerConfig() == 0) {
        vx::console::OutputEx(12, "Read TowerConfig Error!\n");
    }
    CSkillSet::GetInstance()->Init();
    vx::console::OutputEx(10, "CSkillSet Load Finish!\n");
}

int ReLoadSkillTable()
{
    // The replaced table's text stays in the live blocks until the next Retire, so repeated
    // reloads add to the bytes used. If the file does not open, the current table stays
    // registered.
    return zConfigDB::GetInstance()->loadtable("skill", "data/skill.csv");
}

zConfigTable* celldb(const char* pszName)
{
    return zConfigDB::GetInstance()->gettable(pszName);
}

// Each getter is a plain array read, null before the first ReadAllData and after Destroy; celldb
// searches the registry by name instead.
#define ZCONFIG_TABLE(name, file, getter) \
    zConfigTable* getter() { return g_tableGetters[kTable_##getter]; }
#include "data/zConfigTableList.h"
#undef ZCONFIG_TABLE
