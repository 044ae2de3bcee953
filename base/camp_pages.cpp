// The ways between the base's pages.
#include "base/camp_pages.h"

#include "base/base_top_menu.h"
#include "base/camp_state.h"
#include "base/pages/formation_screen.h"
#include "base/pages/production_screen.h"
#include "base/pages/training_screen.h"
#include "base/pages/workers_screen.h"
#include "base/rules/house_table.h"

void open_houses_on(int id) {
  if (base_sub_mode < base_weapons && houses_state != houses_workers) {
    slide_panels_in();
    house_command = 1;
  }
  base_sub_mode = base_top_menu;
  top_menu_page = page_houses;
  houses_state = houses_commands;
  build_house_table();
  position_house_table(id);
}

void open_workshop_page(int sub_mode, int recipe_key) {
  open_production_screen(sub_mode);
  production_recipe_key = recipe_key;
}

void open_workers_page() {
  houses_state = houses_workers;
  reset_idle_list();
  // The card highlighted in another workshop is no worker of this one.
  worker_substate = workers_choose;
  worker_slot = 1;
}

void open_formation_page() {
  base_sub_mode = base_formation_screen;
  picked_house_id = selected_house_id;
  reset_formation_selection();
}

void open_training_page(bool magic) {
  base_sub_mode = base_training_screen;
  reset_training_screen();  // rows kept from a longer list would show an empty page
  training_page = magic ? training_magic : training_masters;
  picked_house_id = selected_house_id;
}
