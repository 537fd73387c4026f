// The models that ship in the installation's model folder: what the maker builds and what the
// tests expect of each package.
#pragma once

namespace supplied {

// Genre codes of the library (the genre dialog's item data).
inline constexpr int kGenreDinosaur = 1, kGenreVehicle = 2, kGenreAnimal = 3, kGenrePerson = 4,
                     kGenreFantasy = 5, kGenreMecha = 6, kGenreOther = 7, kGenreBuilding = 8;

struct SuppliedModel {
  const char *stem; // the package's name without "+", the genre and the ending
  int genre;
  int solids; // solids (and parts) in the model
  int joined; // parts glued onto another
};
inline constexpr SuppliedModel kSuppliedModels[] = {
    {"house", kGenreBuilding, 2, 0}, {"car", kGenreVehicle, 5, 0},   {"robot", kGenreMecha, 6, 5},
    {"tower", kGenreBuilding, 3, 0}, {"train", kGenreVehicle, 5, 0}, {"dog", kGenreAnimal, 9, 0},
};

} // namespace supplied
