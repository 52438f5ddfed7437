/*
 * Collects one text line for each fact of a role, sorts the lines and joins them with a newline
 * after each. The small helpers format tasks and goods and append to the same vector, so the order
 * in which they are called does not affect the result.
 */
#include "scene/RoleRecord.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "scene/CGoods.h"
#include "scene/Player.h"

namespace {

void AddTask(std::vector<std::string>& lines, const char* pszKind, const taskItem& task)
{
    // snprintf cuts a line that is too long for the buffer and still terminates it.
    char line[128];
    std::snprintf(line, sizeof(line), "task %s %d process %d state %d", pszKind, task.id, task.process, task.state);
    lines.push_back(line);
}

void AddTasks(std::vector<std::string>& lines, const char* pszKind, const std::map<int, taskItem*>& tasks)
{
    for (const auto& entry : tasks) {
        // Map entries without a task are passed over, not printed as empty.
        if (entry.second) {
            AddTask(lines, pszKind, *entry.second);
        }
    }
}

void AddGoods(std::vector<std::string>& lines, const char* pszWhere, int nPos, const CGoods& goods)
{
    char line[256];
    std::snprintf(line, sizeof(line), "%s %d %s %s count %u", pszWhere, nPos, goods.GetUUID(), goods.GetOrigName(),
                  goods.getEGP(EGP_CURRENTACCOUNT));
    lines.push_back(line);
}

}  // namespace

std::string RoleRecordText(const CPlayer& player)
{
    std::vector<std::string> lines;
    char line[64];
    std::snprintf(line, sizeof(line), "money %u", player.GetMoney());
    lines.push_back(line);
    std::snprintf(line, sizeof(line), "gold %u", player.GetGold());
    lines.push_back(line);
    for (int slot = 0; slot < CPlayer::kBagSlots; ++slot) {
        // Empty slots give no line, so a missing slot number means an empty slot.
        if (const CGoods* pGoods = player.GetGoodsInBag(slot)) {
            AddGoods(lines, "bag", slot, *pGoods);
        }
    }
    for (int pos = 0; pos < CPlayer::kEquipSlots; ++pos) {
        if (const CGoods* pGoods = player.GetGoodsByPosInEquip(pos)) {
            AddGoods(lines, "equip", pos, *pGoods);
        }
    }
    if (player.IsHaveMainTask()) {
        AddTask(lines, "main", player.GetMainTask());
    }
    AddTasks(lines, "circle", player.GetCircleTasks());
    AddTasks(lines, "daily", player.GetDailyTasks());
    AddTasks(lines, "hunt", player.GetHuntTasks());
    // Sorted as text, not by number: the line of bag slot 10 comes before that of slot 2.
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& s : lines) {
        text += s;
        text += '\n';
    }
    return text;
}
