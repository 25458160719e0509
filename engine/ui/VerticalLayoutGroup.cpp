#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

VerticalLayoutGroup::VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}

} // namespace engine
