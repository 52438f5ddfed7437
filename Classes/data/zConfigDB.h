#pragma once
// The game's static data: 135 comma-separated tables under "data/" read into
// one registry of named tables. Cell texts live in shared cell blocks and are
// handed out as pointers; lookups allocate nothing. A reload retires the
// previous tables and blocks instead of freeing them, so pointers taken before
// it stay readable until Destroy (process exit).
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class zConfigTable {
public:
    using Row = std::vector<const char*>;

    explicit zConfigTable(const char* pszName);

    const std::string& name() const { return m_name; }
    // Unique per table object of the run, for caches derived from a table.
    uint64_t serial() const { return m_serial; }

    // The cell text; "" (never null) when the column, the row or the entry is missing.
    const char* cell(const char* pszRow, const char* pszColumn) const;
    const char* cell(uint32_t nRow, const char* pszColumn) const;
    // The row's n-th entry counted from 1; null when the row is missing or n is out of range.
    const char* celln(const char* pszRow, int n) const;
    const char* celln(uint32_t nRow, int n) const;
    // The cell through vx::math::str2int32 / str2uint32 / str2float; 0 when missing.
    int32_t cellToInt32(const char* pszRow, const char* pszColumn) const;
    int32_t cellToInt32(uint32_t nRow, const char* pszColumn) const;
    uint32_t cellToUInt32(const char* pszRow, const char* pszColumn) const;
    uint32_t cellToUInt32(uint32_t nRow, const char* pszColumn) const;
    float cellToFloat(const char* pszRow, const char* pszColumn) const;
    float cellToFloat(uint32_t nRow, const char* pszColumn) const;
    // Key of the first row (in key order) whose cell in the column equals the value; "" when none.
    const char* cellindex(const char* pszColumn, const char* pszValue) const;
    const char* cellindex(const char* pszColumn, int nValue) const;
    // The column's index; the column count when the column is missing.
    int rowIndex(const char* pszColumn) const;
    // 1 when the row exists.
    int row(uint32_t nRow) const;
    // Copies the row's entries into the list and returns 1; 0 (list untouched) when missing.
    int row(const char* pszRow, std::vector<const char*>& out) const;
    int rowcount() const { return static_cast<int>(m_rows.size()); }

    // Row access in key order, for loaders that walk a whole table.
    const std::map<std::string, Row, std::less<>>& rows() const { return m_rows; }
    const std::map<std::string, int, std::less<>>& columns() const { return m_columns; }
    int columnCount() const { return static_cast<int>(m_columns.size()); }

    // For loaders that read many cells: look each row and column up once.
    const Row* findRow(const char* pszRow) const;
    const Row* findRow(uint32_t nRow) const;
    int findColumn(const char* pszColumn) const;  // -1 when missing
    // The entry at a column index from findColumn; "" when the row or the entry is missing.
    static const char* entry(const Row* pRow, int nColumn);

private:
    friend class zConfigDB;

    const char* cellOf(const Row* pRow, const char* pszColumn) const;

    std::string m_name;
    uint64_t m_serial;
    std::map<std::string, int, std::less<>> m_columns;
    std::map<std::string, Row, std::less<>> m_rows;
};

class zConfigDB {
public:
    static zConfigDB* GetInstance();
    ~zConfigDB();

    // Reads the file through the resource layer and parses it into the table of that
    // name. 1 when the file was read (whatever its content); 0 with an
    // "opentable[%s] Failed------" line when it cannot be opened.
    int loadtable(const char* pszName, const char* pszPath);
    // The same over bytes already in memory (a file's content); always 1.
    int loadtableFromMemory(const char* pszName, const char* pData, size_t nLength);
    // Parses one line: 1 free text, 2 the header (registers a new table), 3 and later rows.
    void ParseLineString(const char* pszName, const char* pszLine, int nLine);
    zConfigTable* gettable(const char* pszName) const;
    // Frees every table and cell block, retired ones included.
    void Destroy();
    // Moves every table and cell block to the retired list: lookups find
    // nothing, but pointers handed out before stay valid until Destroy.
    void Retire();

    size_t tableCount() const { return m_tables.size(); }

private:
    zConfigDB() = default;
    void ParseLine(zConfigTable*& pTable, const char* pszName, const char* pszLine, size_t nLength, int nLine);
    void RetireTable(std::unique_ptr<zConfigTable> pTable);

    std::map<std::string, std::unique_ptr<zConfigTable>, std::less<>> m_tables;
    std::vector<std::unique_ptr<zConfigTable>> m_retired;
};

// ---- Shared cell buffer ----
// The current block, its size and the offset of its next free byte. A cell is
// stored while offset + length + 1 < size; when it is not, a further block of
// the configured size (larger when a single cell needs it) takes it.
extern char* g_dbtableCharBuffer;
extern int g_maxdbtableBufferSize;
extern int g_curdbtableCharBufferOffset;
constexpr int kDefaultDbBufferSize = 3145728;
constexpr int kMaxDbBufferSize = 64 * 1024 * 1024;
constexpr size_t kMaxDbLineBytes = 4096;
constexpr size_t kMaxDbCellBytes = 1023;

// Allocates the first block when none exists.
void LayzInitDbTable();
// Bytes stored in the blocks of the live tables.
size_t GetDbTableBytesUsed();
// Number of cell blocks of the live tables.
size_t GetDbTableBlockCount();
// Reads "data/dbstringbuffer_maxsize.txt" into g_maxdbtableBufferSize.
void ReadMaxBufferSize();
// Loads every table, then the records, tower, skill stages built on them.
void ReadAllData();
// Loads "data/skill.csv" again into the live registry; GetSkillTable keeps the
// table of the last ReadAllData.
int ReLoadSkillTable();
zConfigTable* celldb(const char* pszName);

#define ZCONFIG_TABLE(name, file, getter) zConfigTable* getter();
#include "zConfigTableList.h"
#undef ZCONFIG_TABLE
