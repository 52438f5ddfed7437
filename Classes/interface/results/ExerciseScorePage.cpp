#include "interface/results/ExerciseScorePage.h"

#include "game/GameManager.h"
#include "interface/framework/Interface.h"

void OpenExerciseOverPage(int nWon)
{
    CInterface* pPages = GameManager::GetInstance()->GetInterface();
    if (CExerciseScorePage* p = pPages ? pPages->GetExerciseScorePage() : nullptr) {
        p->m_nWon = nWon;
        p->Open();
    }
}
