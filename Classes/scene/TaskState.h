#pragma once
// Task states of the role's tasks and of the NPC task queries.

enum ETaskSTATE {
    ETASK_NOTAVAILABLE = 0,
    ETASK_RUNNING = 1,
    ETASK_FINISHED = 2,
    ETASK_CANACCEPT = 3,
    ETASK_SHELLOUT = 4,
};
