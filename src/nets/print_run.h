// The net print job that the print size dialog's OK starts.
#pragma once

// The net print job of the dialog's OK at the scale CommonNetScale: the finished-model picture,
// then the paper-saving job or one net per page.
void RunNetPrint();
