#include <gtest/gtest.h>
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
int dummy_event_test = 0;
