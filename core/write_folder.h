#pragma once
// Where the files the game writes go (debug.txt, User.cfg, fame.dat, the saves, the
// screenshots): the game folder when it takes new files, else a folder of the user's own, one
// per game folder, so that a game installed where the player cannot write still plays whole.
#include <string>
#include <vector>

// The host folder the written files go to instead of the game folder; empty while they go to
// the game folder itself.
extern std::string write_folder;

// The user's folder for a game folder: <user data home>/qorv/<the game folder's last name>-
// <a hash of its whole path>; empty when the user has no data home.
std::string user_write_folder(const std::string& game_root);

// Chooses the folder for a game folder (host form) that is or is not writable, creates it
// when it is the user's, and redirects the files and folders of names there. Returns
// write_folder; empty also when the user's folder cannot be made (the writes then fail as
// they would in the game folder).
const std::string& choose_write_folder(const std::string& game_root, bool writable,
                                       const std::vector<std::string>& names);
