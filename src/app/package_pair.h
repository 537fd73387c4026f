// Putting a package's two files in place together. A save writes the new archive and thumbnail
// whole under hidden names beside the files they replace (".NAME.part"), then makes a marker
// beside the archive that says the replacement has begun, whether a new thumbnail goes in, and
// what each new file holds (its size and SHA-256); it renames the new files over the old ones,
// removes the old thumbnail when no new one goes in and removes the marker last. Whatever stops
// it half-way, the next start, an open of that package or the next save of it finishes a
// replacement its marker tells of (every new file is whole by then) and removes what a save that
// never began replacing left, so the archive and the thumbnail always show the same model. What
// the repair moves or removes is only what the marker proves the replacement made: a marker
// whose archive is neither under its hidden name nor in place moved nothing in, and the pair
// stays as it is.
#pragma once

#include <QString>
#include <optional>
#include <string_view>

// The files of one package and the save's names beside them.
struct PackagePair {
  QString archive, thumbnail;         // as the save names them
  QString archiveReal, thumbnailReal; // the files their links finally name (WriteTarget)
  QString archivePart, thumbnailPart; // the new files, beside those files
  // The marker beside the archive: one name when a new thumbnail goes in, another when none does.
  QString Marker(bool withThumbnail) const;
};

// The pair of `archive` and `thumbnail` (absolute real paths). None when the links of one of them
// name no file that may be written.
std::optional<PackagePair> PairOf(const QString &archive, const QString &thumbnail);

// Marks the replacement as begun, once both new files are written whole and checked.
bool BeginReplacing(const PackagePair &pair, bool withThumbnail);
// Puts the new files in place (the thumbnail only when one goes in; otherwise the old one is
// removed) and removes the marker. False, with the old files in place and the marker removed, when
// no new file could be put in place.
bool ReplacePair(const PackagePair &pair, bool withThumbnail);

// What a save of the pair stopped half-way left: a replacement its marker tells of is finished
// (a new file goes in only when it holds what the marker tells, and the old thumbnail goes only
// when the archive in place is the told one); then the new files that were never put in place, the
// kept copies of the old files, the writers' temporaries and the marker are removed (only the
// user's own regular files of those exact names). False, with everything left as it was, when a
// begun replacement could not be finished.
bool PutPairRight(const PackagePair &pair);

// Does the same for every package of the library folders ("original", "newmodel", "model") of
// the installation `appPath` that such leftovers beside its files tell of.
void ClearModelFolderLeftovers(const QString &appPath);

// The save's own steps, for tests that stop it there (platform::ReachStep).
inline constexpr std::string_view kStepThumbnailWritten = "thumbnail written";
inline constexpr std::string_view kStepArchiveWritten = "archive written";
inline constexpr std::string_view kStepReplacing = "replacing";
inline constexpr std::string_view kStepPairReplaced = "pair replaced";
