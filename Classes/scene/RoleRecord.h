#pragma once
// The part of a role that the server keeps and the client must agree with, as
// sorted text lines: money and gold, the goods in the bag and the equipment
// (uuid, goods key, count) and the quests (main, circle, daily and hunt tasks
// with their progress and state). roletool prints it for a role document and
// the client for its own role, so that the two can be compared line by line.

#include <string>

class CPlayer;

std::string RoleRecordText(const CPlayer& player);
