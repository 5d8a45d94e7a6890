#include "pd/pd_adapter.h"

// After m_pd.h, which it needs.
#include <g_canvas.h>

namespace kiv::pd {

bool inlet_connected(t_canvas* canvas, t_object* x, int inlet) {
  if (!canvas) return false;
  t_linetraverser t;
  linetraverser_start(&t, canvas);
  while (linetraverser_next(&t))
    if (t.tr_ob2 == x && t.tr_inno == inlet) return true;
  return false;
}

}  // namespace kiv::pd
