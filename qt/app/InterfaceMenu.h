#pragma once

class InterfaceChoice;
class QMenu;

// Fills `menu` each time it opens (cards come and go) with one checkable entry per card that can
// broadcast, checked unless excluded; toggling an entry excludes or includes that card.
void KeepInterfaceMenu(QMenu& menu, InterfaceChoice& choice);
