/*
 * Lets pending Qt events run; the other window calls here do nothing.
 */
#include "app/window_links.h"

#include <QCoreApplication>

void ShowGuideLabelText(const QString &) {}

void FocusMainWindow() {}

void ApplyBusyToWindows(int, bool) {}

void LetEventsRun() { QCoreApplication::processEvents(); }
