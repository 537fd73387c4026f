// The main window's net command: the net of the solid selected in the solid list, shown in the net
// window.
#pragma once

// The click handler of the main window's menu item "展開図を見る(&D)" (Form1.obj_ten).
void Form1_obj_ten_Click();
