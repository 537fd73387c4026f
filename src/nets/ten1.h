// The net window: shows one net at a time on its page picture, keeps its proportions, and turns
// its buttons, keys and root-face list into commands for the print menu's browse loop.
#pragma once

#include <memory>

#include "platform/forms.h"
#include "platform/picture_box.h"

class NetSurface;

// A size of the net window in twips.
struct NetWindowSize {
  int Width = 0;
  int Height = 0;
  bool operator==(const NetWindowSize &) const = default;
};

// The size the net window settles on when it has been resized to (width, height) from
// `previous`, the size reached after the last resize: the height 1.61 times the width, the
// width between 1680 and 7000 twips (no upper limit while a print job runs); a change of 10
// twips or less snaps back.
NetWindowSize NetWindowResizeTarget(double width, double height, NetWindowSize previous,
                                    bool jobRunning);

class ten1 : public platform::Form {
public:
  ten1();
  ~ten1() override;

  platform::PictureBox TP1{this};
  platform::CommandButton Command1{this}; // previous net
  platform::CommandButton Command2{this}; // next net
  platform::CommandButton Command3{this}; // print (or save) the shown net
  platform::ComboBox Combo1{this};        // root face: "Auto", "1" .. "14"
  platform::Label Label1{this};

  void Form_Load() override;
  void Form_Resize() override;
  void Form_KeyPress(int &keyAscii) override;
  void Form_Deactivate() override;
  void Form_QueryUnload(int &cancel, int unloadMode) override;
  void Form_Unload(int &cancel) override;
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void Combo1_Click();

private:
  void PlaceControls();
  std::unique_ptr<NetSurface> surface_;
};

// The net window, loaded on first use.
ten1 &Theten1();
