#pragma once
// Opening the main window centred on the desktop, frame included.

class QWidget;

namespace shell {

// Moves the not yet shown `window` to rules::CentredPlace on Qt's screens,
// and once more when the window manager's frame becomes known, so that the
// frame ends up centred.
void PlaceCentred(QWidget& window);

}  // namespace shell
