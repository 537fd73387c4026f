// The two DXF exports of the main window.
#pragma once

// "展開図のエクスポート(2D DXF形式)": the nets of all parts, one DXF file per part.
void ExportNetsDxf();
// "モデルのエクスポート(3D DXF形式)": the model's faces as one 3-D DXF file.
void ExportModelDxf();
