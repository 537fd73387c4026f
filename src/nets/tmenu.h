// The print menu: browse the nets of the parts one at a time and print the shown one, print all
// nets, or set up the printer.
#pragma once

#include "platform/forms.h"

// The print menu window TMENU.

// Shows the print menu modally over `owner`, the window whose command opened it.
void ShowPrintMenu(platform::Form &owner);

class TMENU : public platform::Form {
public:
  TMENU();

  platform::CommandButton Command1{this}; // browse and print one net
  platform::CommandButton Command2{this}; // print all nets
  platform::CommandButton Command3{this}; // printer setup

  void Form_Load() override;
  void Form_QueryUnload(int &cancel, int unloadMode) override;
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
};

TMENU &TheTMENU();

// The browse loop: shows one net at a time in the net window until a close command.
void BrowseNets();
// Prints (or saves) the nets of all parts after the print-size dialog.
void PrintAllNets();
// The printer setup of the print menu.
void SetUpPrinter();
