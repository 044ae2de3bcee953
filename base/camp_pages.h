#pragma once
// The ways between the base's pages. A page never opens another page itself: the houses page's
// commands open the workshop, workers, formation and training pages through here, and those
// pages go back to the houses page through here, so each page knows only the camp.

// Opens the houses page on the house's commands (its row on screen): from the overview or the
// top bar the panels slide in first; the workers page and the sub-modes find them in place.
void open_houses_on(int id);
// The houses page's commands on the highlighted house (selected_house_id).
// Production: the family's page (sub-mode 2-5) on the workshop's recipe list (1-3).
void open_workshop_page(int sub_mode, int recipe_key);
// Workers: the houses page's workers state on the exit row of the idle residents.
void open_workers_page();
// Staff of a formation ground: sub-mode 6 on the exit row of its candidates.
void open_formation_page();
// Training or magic: sub-mode 7 on the master list, or on the magic page.
void open_training_page(bool magic);
