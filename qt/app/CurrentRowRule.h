#pragma once

class QAbstractItemView;

// Keeps the view's current row and its selection in agreement: with no row selected there is no
// current row (so the first Down or Home selects the first row), and a row made current without
// being selected (as focusing the view does) stops being current.
void KeepCurrentRowSelected(QAbstractItemView& view);
