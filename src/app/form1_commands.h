// The main window's own commands: clearing the model, the print menu, the two DXF exports, the
// help videos, the logo, the model information, the model window, the pattern-list file commands
// and the About window.
#pragma once

#include <QString>

// Asks "画面のモデルを消しますか？" and, on Yes, empties the model, its pattern list and the
// animation. A refusal leaves ClearAnswer at 99; an empty model gets message 3 and no question.
void ClearModel();
// "全部消す(&N)" and "新規モデル作成": the undo snapshot, ClearModel, the editor back to idle.
void ClearModelCommand();
// "図面作成(図面を印刷しよう)": the print menu, shown modal while the model has a part.
void PrintMenuCommand();
// "展開図のエクスポート(2D DXF形式)": the nets' DXF export while the model has a part.
void NetsDxfCommand();
// The help videos 1..3 on the maker's web site.
void OpenHelpVideo(int video);
// The text "モデルの情報(&M)" puts in the guide line for the current model.
QString ModelInformationText();
// "モデルの情報(&M)": the model's name, part count and view angles in the guide line.
void ShowModelInformation();
// "モデルを見る(&M)": the model window, shown and redrawn.
void ShowModelWindowCommand();
// "模様リストを開く", "模様リストの保存", "システムの模様にリセット".
void OpenPatternListCommand();
void SavePatternListCommand();
void ResetPatternsCommand();
// "バージョンと公式サイト(&A)": the undo snapshot, then the About window (modeless).
void ShowAboutWindow();
