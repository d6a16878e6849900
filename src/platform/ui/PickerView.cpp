/*
 * Default bodies: each column is 50 wide, and selecting a row does nothing.
 */
#include "platform/ui/PickerView.h"

namespace dialbridge {

double PickerDataSource::widthForComponent(const PickerView&, int) const { return 50; }
void PickerDataSource::didSelectRow(PickerView&, int, int) {}

}  // namespace dialbridge
