// The pattern list: reading and writing pattern list files (.ttx), splitting one entry into its
// fields with the resolution of its picture path, opening a list and going back to the system
// list, and the page of ten entries the pattern window shows.
//
// A list file is Shift JIS text, one entry a line: the number (the slot 0..510), ",", the
// picture, ",", the name and optional further fields. Entries are kept exactly as read; the
// picture path of an entry is resolved only into PatternFields, never written back.
#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <optional>

#include "core/app_state.h"

// Fields 0..7 of the entry parsed last: the number as written, the picture (resolved), the
// name and five further fields that are kept but not interpreted.
inline constexpr int kPatternFieldCount = 8;
extern CheckedArray<QString, kPatternFieldCount> PatternFields;
// Set to 1 whenever ParsePatternEntry empties a slot whose picture is found nowhere.
extern int16_t MissingPatternFlag;
// The faces marked in the pattern window, faces 0..16.
inline constexpr int kMarkedFaceCount = 17;
extern CheckedArray<int16_t, kMarkedFaceCount> MarkedFaces;

// What the pattern window shows for the page PatternPage: one picture per thumbnail (null =
// blank) and the text of its name box.
inline constexpr int kThumbsPerPage = 10;
inline constexpr int kLastPatternPage = 50;
extern QImage PatternPageThumbs[kThumbsPerPage];
extern QString PatternPageInfo;
// The names of the entries of the page, as the name box shows them ("（未登録）" for a slot
// that holds none).
extern QString PatternPageNames[kThumbsPerPage];
extern int16_t SelectedThumb; // the selected thumbnail of the page, 0..9
// True while the pattern window is hidden and its page's pictures are still to be read and
// drawn: that is done when the window is next shown.
extern bool PatternThumbsDue;

// The name the program gives entries it makes for new pictures.
QString NewPatternEntryName();

// The slot a list line names when the line counts (a "," within its first 255 characters before
// any "//", "/*" or "'"), rounded halves to even; nothing for a line that does not count or
// whose number does not fit 16 bits.
std::optional<int> PatternLineNumber(const QString &line);
// Fields 0..7 of an entry as written (no path resolution); a "//" ends the entry.
void SplitPatternEntry(const QString &entry, QString fields[kPatternFieldCount]);
// Whether a picture field names an absolute path: a drive letter with ":", or a leading "\" or
// "/". Anything else lies in the installation's pattern folder.
bool IsAbsolutePicturePath(const QString &picture);
// The file a picture field names by an absolute path. A list line is the format's text, not a
// name the file system gave: in a path of the Windows form (a leading "\") every "\" separates
// folders. A drive-letter path and a "/" path are the field as written.
QString AbsolutePictureFile(const QString &picture);
// A file's name without its folder and its extension; a name without an extension (or one
// that starts with its only ".") is its own base.
QString PathBaseName(const QString &path);
// Appends `name` to `folder` with exactly one "/" between them (a doubled separator would end an
// entry written with the path); a "\" in either is a letter of a name.
QString JoinPatternPath(const QString &folder, const QString &name);
// The installation's pattern folder, with its separator.
QString PatternFolder();

// Empties every slot and reads PatternListPath into PatternList (lines ended by CR or CR LF).
// False when the file cannot be read; the list is then empty.
bool LoadPatternList();
// Splits the slot's entry into PatternFields and resolves its picture: 0 usable, -1 not (no
// picture field, or the picture found nowhere; then the slot is emptied and MissingPatternFlag
// set). A slot outside 0..510 is not usable.
int16_t ParsePatternEntry(int16_t &slot);
// Builds the slot numbered by field 0 from fields 0 and 1 and the default name.
void AddPatternEntry();
// Writes every non-empty slot to PatternListPath & ".ttx" (CR LF, replaced whole), then guide 47.
// False when the file could not be written (the old file stays).
bool SavePatternList();
// Mode 99 opens `path`; any other mode asks with the open dialog and returns the choice there.
void OpenPatternList(int16_t mode, QString &path);
// Back to the installation's system list.
void ResetPatternListToSystem();
// Validates the ten slots of page PatternPage and fills the thumbnails and the name box.
void ShowPatternPage();
