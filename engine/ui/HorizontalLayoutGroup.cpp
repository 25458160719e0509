/*
 * Passes false to the shared base to lay children in a row.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

namespace engine {

HorizontalLayoutGroup::HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}

} // namespace engine
