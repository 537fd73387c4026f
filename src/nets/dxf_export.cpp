#include "nets/dxf_export.h"

void ExportNetsDxf() {} // will ask for a name and write one net DXF file per part

void ExportModelDxf() {} // will ask for a name and write the model's faces as 3-D DXF
