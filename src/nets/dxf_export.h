// The two DXF exports of the main window: the nets of all parts as 2-D DXF files, one per part at
// one common scale, and the whole model as one 3-D DXF file of faces. Neither can be read back.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

class DxfWriter;

// "展開図のエクスポート(2D DXF形式)": asks for a name and writes name1.dxf, name2.dxf, ... (the
// chosen name less its last four characters, then the number), one file per part with a net.
void ExportNetsDxf();
// "モデルのエクスポート(3D DXF形式)": asks for a name and writes the model's faces as seen in the
// model view.
void ExportModelDxf();

// The name of net file `counter` for the chosen name: the chosen name less its last four
// characters (never reaching into its folder), the counter's digits, ".dxf".
QString NetDxfFileName(const QString &chosen, int counter);

// The lines of a template file, without their line ends; false when it cannot be read.
bool ReadDxfTemplate(const QString &path, QList<QByteArray> &lines);

// The whole net file of `part` at the common scale: the template's lines, the glue tabs, the face
// outlines with their joint marks, the solid's name and the end of the file.
void BuildNetDxf(int16_t part, const QList<QByteArray> &templateLines, DxfWriter &out);

// The whole model file: the opening of the entities section, the faces of the model as the view
// shows them, the end of the file.
void BuildModelDxf(DxfWriter &out);
