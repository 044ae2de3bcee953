// The action being prepared.
#include "battle/fight_action.h"

FightAction fight_action;
