#include "app/messages.h"

#include "platform/basic.h"
#include "platform/dialogs.h"

// Until the catalogue's texts are in place every message shows its number.
void ShowMessage(int code) {
  platform::MsgBox(QStringLiteral("メッセージ") + platform::NumText(code), platform::kExclamation);
}

void ShowGuide(int) {}
