#include "tiles/GridView.h"

Block* GridView::tileAt(double column, double row) const {
    // Written so that NaN fails too.
    if (!(column >= 0 && column < columns && row >= 0 && row < rows)) {
        return nullptr;
    }
    return map[(int)column][(int)row];
}
