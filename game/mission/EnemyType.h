#pragma once
// EnemyType: the kind of an NPC, set per NPC in the scene on its AI, damage and attack
// components. The kind selects what an NPC's death means for the mission (a training enemy, the
// villain holding the partner, the captain's guard) and whether the difficulty values apply
// (soldiers only). Scene files use the value names or the numbers, so the numbers stay fixed.
#include <cstdint>

enum class EnemyType : int32_t {
    Soldier = 0,
    Dog = 1,
    Sniper = 2,
    Practice = 3, // training-run enemy: its death counts towards the end of the training
    Villain = 4,  // holds the partner hostage: its death frees him
    Custom = 5,
    CaptainVillain = 6 // holds the captain hostage: its death frees him
};
