#pragma once
// The special effects reach the battle through two hooks: an effect's hit events and its
// arrival become its actor's action on its targets, and standing quads turn toward the battle
// camera. A battle installs them as it sets up and takes them away when it ends.
void install_fight_effect_hooks();
void remove_fight_effect_hooks();
