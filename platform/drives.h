#pragma once
// Drives. The game looks for its disc by volume label and then builds paths on the drive's
// letter; here a mounted CD-ROM volume with that label gets a letter, and paths on the letter resolve
// under its mount point.
#include <string>

namespace platform {

// The letter ('C'..'Z') now standing for the mounted CD-ROM volume whose label is exactly label,
// or 0. A disk or stick that carries the label is not the disc.
char find_cd_drive(const std::string& label);

// The mount point a drive letter stands for ("" when none); used by host_path.
std::string drive_mount_point(char letter);

}  // namespace platform
