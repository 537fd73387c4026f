// The list of program files in an update package's "up" folder.
//
// An update package names its program files as the product always has ("kirevo2.exe",
// "blank300.bmp", "freeimage.dll"); the files themselves carry this system's names. The file
// "up/manifest.txt" maps one to the other, one file a line: the product's name, blanks or tabs,
// and the name of the file here, in the package's "up" folder and in the installation:
//
//   # program files of this package
//   kirevo2.exe    kirevo2
//   blank300.bmp   blank300.bmp
//   freeimage.dll  libfreeimage.so.3
//
// Blank lines and lines starting with "#" are passed over; the file is UTF-8 and its lines may
// end in CR LF. Each of the three product names appears exactly once, each names a file of its
// own (names here are compared without regard to case), and a name here is a plain
// file name (no folder part, not "." or ".."), so a package can only ever replace those files
// in the installation folder itself.
#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace updater {

inline constexpr char kManifestName[] = "manifest.txt";

struct ProgramFile {
  QString productName; // "kirevo2.exe"
  QString localName;   // "kirevo2"
};

struct Manifest {
  // In the product's order: the main program first, then the blank drawing, then the library.
  std::vector<ProgramFile> files;
  // The name of the main program here: its presence marks an installation.
  QString MainProgram() const { return files.front().localName; }
};

// The product's names of the program files, in the order they are replaced.
const std::vector<QString> &ProductFileNames();

// Parses a manifest's text; nullopt when it is not one.
std::optional<Manifest> ParseManifest(const QString &text);
// Reads and parses the manifest file; nullopt when it cannot be read or is not one.
std::optional<Manifest> ReadManifest(const QString &path);

} // namespace updater
