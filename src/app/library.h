// The model library browser: the folders of supplied, user's and new models shown as pages of 18
// thumbnails, filtered by genre; a click opens or deletes the model of a thumbnail.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>

#include "platform/forms.h"
#include "platform/picture_box.h"

// The model library window "Model View": 18 thumbnail boxes, the folder buttons, the genre list
// "すべて表示" (no filter) and the genres of the genre dialog, paging, the year and month lists of
// the new models.

inline constexpr int kLibraryPageSize = 18;

class VIEW : public platform::Form {
public:
  VIEW();
  std::array<std::unique_ptr<platform::PictureBox>, kLibraryPageSize> pr;
  platform::PictureBox P1{this};
  platform::CommandButton Command5{this};
  platform::ComboBox Combo3{this};
  platform::CommandButton Command7{this};
  platform::CommandButton Command6{this};
  platform::CommandButton Command4{this};
  platform::CommandButton Command3{this};
  platform::CommandButton Command1{this};
  platform::CommandButton Command2{this};
  platform::ScrollBar HScroll1{this, true};
  platform::ComboBox Combo1{this};
  platform::Label Label2{this};
  platform::ComboBox Combo2{this};
  platform::Label Label3{this};
  platform::Label Label1{this};
  platform::Label Label4{this};
  // The thumbnails from the keyboard: the boxes that hold one take the arrow keys' mark.
  std::unique_ptr<platform::PictureGroup> prKeys;
  int thumbnailsShown = 0; // boxes of the page drawn, from the first

  void Form_Load() override;
  void Form_Deactivate() override;
  void Combo1_Click();
  void Combo2_Click();
  void Combo3_Click();
  void Command1_Click();
  void Command2_Click();
  void HScroll1_Change();
  void Command3_Click();
  void Command4_Click();
  void Command6_Click();
  void Command7_Click();
  void Command5_Click();
  void pr_Click(int index);
  // Sets a combo box's drop-down so that n items show.
  void CMB3max(platform::ComboBox &combo, int n);
};

inline VIEW &TheVIEW() { return platform::The<VIEW>(); }

inline constexpr int kLibraryMaxNames = 19998; // names kept from one listing
inline constexpr int kThumbnailPixels = 93;    // a thumbnail fills this square of its box
inline constexpr int kThumbnailSourceWidth = 341, kThumbnailSourceHeight = 317;

extern QStringList ModelLibraryFiles; // the listed thumbnail names (no folder), listing order
extern QString LibraryFolder;         // the folder listed last (absolute)
extern int16_t LibraryLastPage;       // index of the last page
extern int16_t LibraryCancelled;      // 1 after the cancel button

// Lists the library folder chosen by the key ("" supplied models, "original" the user's) or, when
// both arguments are non-empty, the new-model folder. 0 when thumbnails were listed, -1 when none
// were found or the folder could not be listed.
int16_t ScanModelLibrary(const QString &key, const QString &second);
// Draws page n of the listing. 0 when the page was drawn, -1 when the listing holds nothing at the
// page's start or a thumbnail could not be loaded.
int16_t ShowLibraryPage(int16_t page);
// The main window's library button: shows the browser modally and shows the model taken.
void ShowModelLibrary();
