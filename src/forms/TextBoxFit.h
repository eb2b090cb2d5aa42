#pragma once

class QLineEdit;

// A text box that shows its text whole, from its start: at least as wide as the
// text needs in the box's font (its window grows to make room, up to the screen's
// width), and scrolled to its first character, so a text longer than the box
// shows its beginning rather than its end.
void FitTextBoxToItsText(QLineEdit& box);
