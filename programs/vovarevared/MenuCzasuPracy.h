#pragma once
// The working-time entries of the desk's menu "Słowniki": the working-time
// dictionaries, the standard schedules (hidden) and the working time of
// doctors and nurses, each a floating window kept after closing.
class QMenu;

namespace qel {

class TqelProg;

// Registers the windows the entries open, adds their actions to the
// window's action list and their items to its menu "Słowniki" (made when
// the window has none yet); returns that menu.
QMenu* DodajMenuCzasuPracy(TqelProg& okno);

} // namespace qel
