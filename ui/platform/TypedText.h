#pragma once

class QKeyEvent;

// Whether a key's text is something to type, as a line edit decides it: not a control character, and not
// a Ctrl or Ctrl+Shift chord (AltGr, which is Ctrl+Alt, types). The edit box types such keys, and the list
// hands them to the edit box.
bool isTypedText(const QKeyEvent& event);
